// The boosts panel's continue button starts the graphics measurement in the shipped world.
#include "engine/render/Camera.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Button.h"
#include "game/state/AutoGraphics.h"
#include "game/state/GameSaver.h"
#include "tests/game/missions/WorldFixture.h"

namespace {

class AutoGraphicsWorldTest : public WorldTest {
protected:
    // The settings outlive each world, so they are reset here and restored by the destructor. The
    // copy in saved_ is initialised before this body runs.
    AutoGraphicsWorldTest() { eng::QualitySettings::Get() = eng::QualitySettings{}; }
    ~AutoGraphicsWorldTest() override { eng::QualitySettings::Get() = saved_; }

    void Press(const std::string& path) {
        eng::Object* o = Find(path);
        // A fatal assertion leaves only this helper, which must therefore return void; the calling
        // test carries on after it.
        ASSERT_TRUE(o) << path;
        ASSERT_TRUE(o->GetComponent<eng::Button>()->Press()) << path;
    }
    // Briefing, then the boosts panel's continue.
    void StartMission() {
        world.Step(kFrame);
        Press("Canvas/PanelMission/BtnMStart");
        Run(0.3f);
        Press("Canvas/PanelStore/BtnStoreContinue");
    }
    bool Measuring() const { return world.Find("AutoGraphics") != nullptr; }

private:
    eng::QualitySettings saved_ = eng::QualitySettings::Get();
};

TEST_F(AutoGraphicsWorldTest, TheFirstMissionStartMeasuresAndALaterOneAppliesTheStoredLevel) {
    LoadWorldNew();
    StartMission();
    EXPECT_TRUE(Measuring());
    EXPECT_EQ(eng::QualitySettings::Get().targetFrameRate, 60);
    // This outlasts the three-second window. Steady 60 fps is above 45, so the stored level is 2.
    Run(3.2f);
    ASSERT_TRUE(GameSaver::autoGraphics());
    EXPECT_EQ(GameSaver::CShadows(), 2) << "the test steps at 60 fps";
    EXPECT_EQ(eng::QualitySettings::Get().targetFrameRate, 30);

    // Replacing the measured 2 with -1 shows where the second start gets its level: a far plane of
    // 125 belongs to -1. The store survives the reload, so the flag is still set.
    GameSaver::CShadows(-1);
    LoadWorldNew();
    StartMission();
    EXPECT_FALSE(Measuring());
    EXPECT_FLOAT_EQ(eng::Camera::Main(world)->farClipPlane, 125);
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
