/*
 * Measures labels of the garage and main menu scenes against their rectangles at 1280 by 720 in
 * language columns 0 to 3, and checks that garage siblings keep clear of each other. The tests
 * load a scene through the fixture, switch on the objects they measure, and compare sizes with the
 * rectangles RectOnScreen gives. Each closes with a lower bound on its number of checks, so a
 * scene that yields nothing to measure cannot pass.
 */
#include "engine/ui_render/GlyphAtlas.h"
#include "engine/ui_render/TextLayout.h"
#include "engine/ui_render/UiLayout.h"
#include "game/MyLocalization/LocalizationText.h"
#include "game/garage/GarageSettings.h"
#include "tests/game/garage/GarageFixture.h"
#include "game/ui/UIWorld.h"

#include <map>

namespace {

// Every label of the garage, in every language, with every text it can show, fits in its
// rectangle at the reference size (the interface only scales from there).
TEST_F(GarageTest, EveryLabelFitsInEveryLanguage) {
    Open();
    const GarageSettings& gs = *GarageSettings::garageSceneSettings;
    // The highest price has the most digits, so if it fits the repair label, the lower ones can be
    // expected to fit too.
    const int32_t dearest = *std::max_element(gs.carRepairPriceList.begin(), gs.carRepairPriceList.end());
    eng::GlyphAtlas& atlas = eng::GlyphAtlas::Shared();
    const glm::ivec2 screen(1280, 720);
    int checked = 0;
    for (int32_t lang = 0; lang < 4; ++lang) {
        // Set before the lists below are filled, because GetCL answers in the current language.
        GameLocalization::cgl = lang;
        // What code writes, by label path.
        std::map<std::string, std::vector<std::string>> written = {
            {"Canvas/Money/Label", {"T$9,999,999"}},
            {"Canvas/PanelMain/BtnRepair/Price", {UIWorld::FormatMoney(dearest * 100)}},
            {"Canvas/PanelUpgr/PanelColor/BtnUColor/Price", {"T$0", GameLocalization::GetCL(127)}},
        };
        for (int n = 1; n <= 3; ++n) {
            const std::string row = "Canvas/PanelUpgr/BtnU" + std::to_string(n);
            written[row + "/Price"] = {GameLocalization::GetCL(126), GameLocalization::GetCL(127)};
            for (const CStruct& tab : gs.cList) {
                // Row n shows the level n description of whichever tab is open, so its label is
                // measured with one text per entry of cList: row 2, for example, collects each
                // uLevel2DescrId.
                const int32_t id = n == 1 ? tab.uLevel1DescrId : n == 2 ? tab.uLevel2DescrId : tab.uLevel3DescrId;
                written[row + "/Descr"].push_back(GameLocalization::GetCL(id));
            }
        }
        for (eng::Text* label : world.Find("Canvas")->GetComponentsInChildren<eng::Text>(true)) {
            const eng::Object* o = label->object();
            // Three sources in rising order of precedence: the text placed in the scene, the
            // translation if the label has one, and what code writes at this path. Only the
            // strongest one is measured.
            std::vector<std::string> texts = {label->text};
            if (const auto* loc = o->GetComponent<LocalizationText>()) {
                const std::string s = GameLocalization::GetCL(loc->cId);
                EXPECT_FALSE(s.empty()) << o->Path() << " has no text " << loc->cId << " in language " << lang;
                // Shown applies the line breaks and capitals of the real label. Both change the
                // measured size, so the raw table text would not do.
                texts = {LocalizationText::Shown(s, loc->toUpper)};
            }
            if (auto it = written.find(o->Path()); it != written.end()) texts = it->second;
            // Laid out as when shown.
            for (eng::Object* up = label->object(); up; up = up->parent()) up->SetActive(true);
            // Taken after the label and its parents are switched on, so the rectangle is the one
            // it has while visible.
            const auto rect = eng::RectOnScreen(o, screen);
            ASSERT_TRUE(rect) << o->Path();
            for (const std::string& t : texts) {
                const eng::Vec2 size = eng::MeasureText(atlas, t, static_cast<float>(label->fontSize));
                // Half a unit of slack keeps rounding in the measurements from counting as
                // overflow.
                EXPECT_LE(size.x, rect->size().x + 0.5f) << o->Path() << ": \"" << t << "\"";
                EXPECT_LE(size.y, rect->size().y + 0.5f) << o->Path() << ": \"" << t << "\"";
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 100);
}

// Siblings meant to share a place: a colour button's ring and chosen mark are drawn one over
// the other, the level rows and the paint panel are shown in turn.
bool Layered(const std::string& a, const std::string& b) {
    // Compares the starts of the names, in either order, so BtnU1, BtnU2 and BtnU3 each pair with
    // PanelColor. BtnU1 and BtnU2 do not pair with each other and must stay apart.
    auto pair = [&](const std::string& x, const std::string& y) {
        return (a.rfind(x, 0) == 0 && b.rfind(y, 0) == 0) || (a.rfind(y, 0) == 0 && b.rfind(x, 0) == 0);
    };
    return pair("Ring", "Mark") || pair("BtnU", "PanelColor");
}

// Nothing placed side by side covers its neighbour: siblings keep apart, except a panel's
// backdrop that fills it.
TEST_F(GarageTest, SiblingsDoNotOverlap) {
    Open();
    const glm::ivec2 screen(1280, 720);
    std::vector<eng::Object*> all = {world.Find("Canvas")};
    // Walks the tree level by level while the list grows. It goes by index because push_back may
    // move the elements and would invalidate an iterator.
    for (size_t i = 0; i < all.size(); ++i)
        for (eng::Object* c : all[i]->children()) all.push_back(c);
    // Panels normally shown in turn are all on at once here, which is why Layered has to excuse
    // some pairs.
    for (eng::Object* o : all) o->SetActive(true);
    int pairs = 0;
    for (eng::Object* parent : all) {
        const auto& kids = parent->children();
        const auto whole = eng::RectOnScreen(parent, screen);
        for (size_t a = 0; a < kids.size(); ++a) {
            for (size_t b = a + 1; b < kids.size(); ++b) {
                const auto ra = eng::RectOnScreen(kids[a], screen), rb = eng::RectOnScreen(kids[b], screen);
                if (!ra || !rb || !whole) continue;
                // A backdrop must match its parent exactly in size and corner; one that is merely
                // close is still compared with its siblings.
                auto fills = [&](const eng::UiRect& r) { return r.size() == whole->size() && r.min == whole->min; };
                if (fills(*ra) || fills(*rb) || Layered(kids[a]->name(), kids[b]->name())) continue;
                // Being separate along one axis is enough. With a right edge at 100, a neighbour
                // starting at 99.6 passes (100 <= 100.1), while one starting at 99 fails unless
                // the two are apart vertically.
                const bool apart = ra->max.x <= rb->min.x + 0.5f || rb->max.x <= ra->min.x + 0.5f ||
                                   ra->max.y <= rb->min.y + 0.5f || rb->max.y <= ra->min.y + 0.5f;
                EXPECT_TRUE(apart) << kids[a]->Path() << " and " << kids[b]->Path();
                // Counts only the pairs really compared, not those skipped above.
                ++pairs;
            }
        }
    }
    EXPECT_GT(pairs, 50);
}

}  // namespace

namespace {

// Every label of the main menu and its settings pages, in every language, fits in its
// rectangle (wrapped where it wraps) at the reference size.
TEST_F(GarageTest, EveryMenuLabelFitsInEveryLanguage) {
    eng::GlyphAtlas& atlas = eng::GlyphAtlas::Shared();
    const glm::ivec2 screen(1280, 720);
    int checked = 0;
    for (int32_t lang = 0; lang < 4; ++lang) {
        GameLocalization::cgl = lang;
        std::string err;
        // Loaded anew for each language, so the objects switched on in the previous round do not
        // carry over.
        ASSERT_TRUE(world.LoadSceneNow("MainMenuScene", &err)) << err;
        world.Step(kFrame);
        for (eng::Text* label : world.Find("Canvas")->GetComponentsInChildren<eng::Text>(true)) {
            const auto* loc = label->object()->GetComponent<LocalizationText>();
            // Only translated labels are measured here; text placed in the scene without a
            // translation is passed over.
            if (!loc) continue;
            const std::string text = LocalizationText::Shown(GameLocalization::GetCL(loc->cId), loc->toUpper);
            for (eng::Object* up = label->object(); up; up = up->parent()) up->SetActive(true);
            const auto rect = eng::RectOnScreen(label->object(), screen);
            ASSERT_TRUE(rect) << label->object()->Path();
            eng::TextShape shape;
            // A full layout rather than MeasureText, because the wrap flag and the rectangle's
            // bounds decide where lines break, and so how tall the text becomes.
            eng::LayoutText(atlas, text, static_cast<float>(label->fontSize), label->alignment, rect->min, rect->max, shape,
                            label->wrap);
            EXPECT_LE(shape.size.x, rect->size().x + 0.5f) << label->object()->Path() << ": \"" << text << "\"";
            EXPECT_LE(shape.size.y, rect->size().y + 0.5f) << label->object()->Path() << ": \"" << text << "\"";
            ++checked;
        }
    }
    // The loop leaves the static language at 3; this returns it to not chosen.
    GameLocalization::cgl = -1;
    EXPECT_GT(checked, 100);
}

}  // namespace
