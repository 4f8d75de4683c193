#include "game/MyLocalization/GameLocalization.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Services.h"

int32_t GameLocalization::cgl = -1;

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
        if (!cl) cl = copy->GetComponent<GameLocalization>();
        if (!cl) {
            eng::LogError(std::string("GameLocalization: the \"") + kResourceName + "\" resource has no GameLocalization");
            world->Destroy(copy);
            return "";
        }
        if (cgl == -1) cgl = LoadCGL();
    }
    const auto& rows = cl->clList;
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

void GameLocalization::SavedCGL(int32_t a) { eng::Services::prefs().SetInt("CGL", a); }

void RegisterGameLocalizationTypes() {
    eng::RegisterComponent<GameLocalization>("GameLocalization", [](eng::TypeBuilder<GameLocalization>& f) {
        f.Field("clList", &GameLocalization::clList);
    });
}
