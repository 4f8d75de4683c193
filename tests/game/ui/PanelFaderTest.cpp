#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/MyUIHelper.h"
#include "game/ui/PanelFader.h"
#include "game/ui/UiTypes.h"
#include "tests/game/state/SceneFixture.h"

namespace {

using eng::Object;

class PanelFaderTest : public SceneTest {
protected:
    PanelFaderTest() { RegisterGameUiTypes(); }

    Object* canvas = world.CreateObject("Canvas");

    Object* Panel(const char* name, bool active) {
        Object* p = world.CreateObject(name, canvas);
        p->SetActive(active);
        return p;
    }
    static float Alpha(const Object* o) { return o->GetComponent<eng::CanvasGroup>()->alpha; }
    static float Scale(const Object* o) { return o->transform().localScale().x; }
};

TEST_F(PanelFaderTest, ShowAddsAGroupOnceAndFadesInWhileSettling) {
    Object* panel = Panel("PanelMission", false);
    PanelFader::ShowPanel(nullptr);  // nothing to show: no effect

    PanelFader::ShowPanel(panel);
    EXPECT_TRUE(panel->activeInHierarchy());
    ASSERT_NE(panel->GetComponent<eng::CanvasGroup>(), nullptr);
    EXPECT_EQ(Alpha(panel), 0.0f);
    EXPECT_FLOAT_EQ(Scale(panel), 1.1f);

    Run(0.1f);
    EXPECT_GT(Alpha(panel), 0.0f);
    EXPECT_LT(Alpha(panel), 1.0f);
    EXPECT_GT(Scale(panel), 1.0f);
    EXPECT_LT(Scale(panel), 1.1f);

    Run(0.15f);
    EXPECT_FLOAT_EQ(Alpha(panel), 1.0f);
    EXPECT_FLOAT_EQ(Scale(panel), 1.0f);

    // The added group stays and is reused.
    PanelFader::HidePanel(panel);
    PanelFader::ShowPanel(panel);
    std::vector<eng::CanvasGroup*> groups;
    panel->GetComponents(groups);
    EXPECT_EQ(groups.size(), 1u);
}

TEST_F(PanelFaderTest, ShowingAVisiblePanelRestartsFromTransparentAndLarge) {
    Object* panel = Panel("PanelPause", false);
    PanelFader::ShowPanel(panel);
    Run(0.5f);
    ASSERT_FLOAT_EQ(Alpha(panel), 1.0f);

    PanelFader::ShowPanel(panel);
    EXPECT_EQ(Alpha(panel), 0.0f);
    EXPECT_FLOAT_EQ(Scale(panel), 1.1f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(Alpha(panel), 1.0f);
    EXPECT_FLOAT_EQ(Scale(panel), 1.0f);
}

TEST_F(PanelFaderTest, HideDeactivatesWhenTheFadeEndsAndLeavesTheScale) {
    Object* panel = Panel("PanelDone", true);
    panel->transform().SetLocalScale(eng::Vec3(1));
    PanelFader::HidePanel(panel);
    Run(0.2f);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_LT(Alpha(panel), 1.0f);
    Run(0.05f);
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_EQ(Alpha(panel), 0.0f);
    EXPECT_FLOAT_EQ(Scale(panel), 1.0f);

    // Already inactive: it stays so.
    PanelFader::HidePanel(panel);
    Run(0.5f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PanelFaderTest, WhilePausedEveryHelperEndsInAQuarterSecondOfRealTime) {
    Object* shown = Panel("PanelBoosts", false);
    Object* hidden = Panel("PanelMission", true);
    Object* faded = Panel("BtnBoost", true);
    world.SetTimeScale(0.0001f);

    PanelFader::ShowPanel(shown);
    PanelFader::HidePanel(hidden);
    MyUIHelper::Fade(faded, 0.25f);
    Run(0.2f);
    EXPECT_LT(Alpha(shown), 1.0f);
    EXPECT_TRUE(hidden->activeSelf());
    EXPECT_GT(Alpha(faded), 0.25f);

    Run(0.05f);
    EXPECT_FLOAT_EQ(Alpha(shown), 1.0f);
    EXPECT_FLOAT_EQ(Scale(shown), 1.0f);
    EXPECT_FALSE(hidden->activeSelf());
    // A fade leaves the control active, here at a quarter of its opacity.
    EXPECT_TRUE(faded->activeInHierarchy());
    EXPECT_FLOAT_EQ(Alpha(faded), 0.25f);
}

// Showing a panel whose hide is still fading must not let that hide switch it off.
TEST_F(PanelFaderTest, ShowStopsOnlyThePendingHideOfThatPanel) {
    Object* panel = Panel("PanelFailed", true);
    Object* other = Panel("PanelPause", true);
    PanelFader::HidePanel(panel);
    PanelFader::HidePanel(other);
    bool ownTweenDone = false;
    tweens.Value(panel, 0.0f, 1.0f, 0.3f, [](float) {}).SetUnscaled().OnComplete([&] { ownTweenDone = true; });
    Run(0.1f);

    PanelFader::ShowPanel(panel);
    Run(0.5f);
    EXPECT_TRUE(panel->activeInHierarchy());
    EXPECT_FLOAT_EQ(Alpha(panel), 1.0f);
    EXPECT_FLOAT_EQ(Scale(panel), 1.0f);
    EXPECT_FALSE(other->activeSelf());
    EXPECT_TRUE(ownTweenDone);

    // Hiding it later still works.
    PanelFader::HidePanel(panel);
    Run(0.3f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(PanelFaderTest, ScenarioOperationsNamePanelsByTheirPath) {
    Object* panel = Panel("PanelSettings", false);
    const auto& reg = eng::TypeRegistry::Get();
    (*reg.FindStaticOperation("PanelFader.ShowPanel"))(eng::Json::array({"Canvas/PanelSettings"}));
    EXPECT_TRUE(panel->activeInHierarchy());
    (*reg.FindStaticOperation("MyUIHelper.Fade"))(eng::Json::array({"Canvas/PanelSettings", 0.5}));
    Run(0.3f);
    EXPECT_FLOAT_EQ(Alpha(panel), 0.5f);
    EXPECT_THROW((*reg.FindStaticOperation("PanelFader.HidePanel"))(eng::Json::array({"PanelSettings"})), eng::FieldError);
    EXPECT_THROW((*reg.FindStaticOperation("MyUIHelper.Fade"))(eng::Json::array({"Canvas/PanelSettings"})), eng::FieldError);
}

}  // namespace
