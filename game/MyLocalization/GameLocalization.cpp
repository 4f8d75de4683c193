/*
 * Holds the table of translated texts and the chosen language, and looks up a text by its id. The
 * id is the row's index in clList, so the list codec fills gaps on reading and leaves blank rows
 * out on writing. GetCL creates the table from a resource on first use if no component has
 * registered itself in cl, then picks the column by cgl. The language comes from the saved
 * preference or, failing that, from the device.
 */
#include "game/MyLocalization/GameLocalization.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"
#include "game/MyLocalization/LoadingTips.h"
#include "game/MyLocalization/LocalizationText.h"

// -1 means not chosen yet; OnCreate or GetCL then fills it through LoadCGL.
int32_t GameLocalization::cgl = -1;

// A row without an id takes the one after the previous row. Rows with no id, id 5 and no id land
// at 0, 5 and 6, giving a list of 7 in which 1 to 4 are default rows. An error leaves the rows
// read so far in the list.
void eng::FieldCodec<std::vector<CLStruct>>::Read(std::vector<CLStruct>& v, const Json& j, RefResolver* res) {
    if (!j.is_array()) detail::Expected("list of text rows", j);
    v.clear();
    int64_t next = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& row = j[i];
        const std::string where = "[" + std::to_string(i) + "]";
        if (!row.is_object()) throw FieldError(where + ": expected a text row, got " + detail::JsonKind(row));
        Json texts = row;
        int64_t id = next;
        if (auto it = row.find("id"); it != row.end()) {
            if (!it->is_number_integer()) throw FieldError(where + ": id: expected int, got " + detail::JsonKind(*it));
            id = it->get<int64_t>();
            texts.erase("id");
            // Must come before the resize below, which would cut off rows already read if the id
            // went backwards. As next starts at 0, this also refuses negative ids.
            if (id < next)
                throw FieldError(where + ": id " + std::to_string(id) + " comes after id " + std::to_string(next - 1) +
                                 " (keep the rows in id order, each id once)");
            // Keeps one mistyped id from growing the list to a huge size.
            if (id > 100000) throw FieldError(where + ": id " + std::to_string(id) + " is past 100000");
        }
        v.resize(static_cast<size_t>(id) + 1);
        try {
            FieldCodec<CLStruct>::Read(v.back(), texts, res);
        } catch (const FieldError& e) {
            throw FieldError(where + " (id " + std::to_string(id) + "): " + e.what());
        }
        next = id + 1;
    }
}

eng::Json eng::FieldCodec<std::vector<CLStruct>>::Write(const std::vector<CLStruct>& v, const RefResolver* res) {
    Json a = Json::array();
    for (size_t i = 0; i < v.size(); ++i) {
        const CLStruct& row = v[i];
        // Skipping a blank row is harmless to the others, since each carries its index as id.
        // Blank rows at the end are not restored on reading, but GetCL gives "" for them either
        // way.
        if (row.lng1.empty() && row.lng2.empty() && row.lng3.empty() && row.lng4.empty()) continue;
        Json r = {{"id", i}};
        r.update(FieldCodec<CLStruct>::Write(row, res));
        a.push_back(std::move(r));
    }
    return a;
}

void GameLocalization::OnCreate() {
    cl = this;
    if (cgl == -1) cgl = LoadCGL();
}

std::string GameLocalization::GetCL(int32_t aa) {
    if (!cl) {
        eng::World* world = eng::World::Current();
        const eng::Object* table = world ? world->LoadResource(kResourceName) : nullptr;
        if (!table) return "";
        eng::Object* copy = world->Instantiate(table);
        // One table for the whole run, across scene loads.
        world->KeepAcrossScenes(copy);
        // The new component's OnCreate may already have set cl; the search covers the case where
        // it has not.
        if (!cl) cl = copy->GetComponent<GameLocalization>();
        if (!cl) {
            eng::LogError(std::string("GameLocalization: the \"") + kResourceName + "\" resource has no GameLocalization");
            world->Destroy(copy);
            return "";
        }
        if (cgl == -1) cgl = LoadCGL();
    }
    const auto& rows = cl->clList;
    // The sign is tested first, because a negative id cast to size_t would become a huge number.
    if (aa < 0 || static_cast<size_t>(aa) >= rows.size()) return "";
    const CLStruct& row = rows[static_cast<size_t>(aa)];
    switch (cgl) {
        case 0: return row.lng1;
        case 1: return row.lng2;
        case 2: return row.lng3;
        case 3: return row.lng4;
        default: return "";
    }
}

// A saved choice wins over the device language. On the first run a Russian device gives 1, so
// GetCL reads lng2; the result is saved, and a later change of device language has no effect.
// Detection gives only 0, 1 or 2.
int32_t GameLocalization::LoadCGL() {
    const int32_t v = eng::Services::prefs().GetInt("CGL", -1);
    if (v != -1) return v;
    int32_t choice = 0;
    switch (eng::Services::device().systemLanguage()) {
        case eng::SystemLanguage::Russian: choice = 1; break;
        case eng::SystemLanguage::Chinese:
        case eng::SystemLanguage::ChineseSimplified:
        case eng::SystemLanguage::ChineseTraditional: choice = 2; break;
        default: choice = 0; break;
    }
    SavedCGL(choice);
    return choice;
}

// Writes the preference alone; cgl in memory keeps its value until it is assigned.
void GameLocalization::SavedCGL(int32_t a) { eng::Services::prefs().SetInt("CGL", a); }

void RegisterGameLocalizationTypes() {
    eng::RegisterComponent<GameLocalization>("GameLocalization", [](eng::TypeBuilder<GameLocalization>& f) {
        // Goes through the list codec above, with its rules for ids.
        f.Field("clList", &GameLocalization::clList);
    });
    eng::RegisterComponent<LocalizationText>("LocalizationText", [](eng::TypeBuilder<LocalizationText>& f) {
        f.Field("cId", &LocalizationText::cId);
        f.Field("toUpper", &LocalizationText::toUpper);
    });
    eng::RegisterComponent<LoadingTips>("LoadingTips", [](eng::TypeBuilder<LoadingTips>& f) {
        f.Field("labelTips", &LoadingTips::labelTips);
        f.Field("tipsIdList", &LoadingTips::tipsIdList);
    });
}
