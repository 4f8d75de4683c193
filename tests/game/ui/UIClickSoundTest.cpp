#include "engine/audio/AudioSource.h"
#include "game/ui/UIClickSound.h"
#include "game/ui/UiTypes.h"
#include "tests/game/state/SceneFixture.h"

namespace {

class UIClickSoundTest : public SceneTest {
protected:
    UIClickSoundTest() {
        RegisterGameUiTypes();
        UIClickSound::init = false;
        UIClickSound::clickSound.reset();
        clip = eng::AudioClips::Register("ui-test/click", 0.1f);
        Write("templates/ClickSound.json", R"({ "object": { "name": "ClickSound",
            "components": [ { "type": "UIClickSound", "fields": { "clickAudioClip": "ui-test/click" } } ] } })");
        WriteMarkerScene("MenuA");
        WriteMarkerScene("MenuB");
    }

    size_t ClicksPlaying() const {
        size_t n = 0;
        for (const eng::AudioSource* s : audio.sources())
            if (s->clip == clip && s->isPlaying()) ++n;
        return n;
    }

    eng::AudioClip clip;
};

TEST_F(UIClickSoundTest, FirstClickCreatesTheSharedInstanceThatLaterScenesReuse) {
    Load("MenuA");
    UIClickSound::Click();
    ASSERT_TRUE(UIClickSound::init);
    UIClickSound* first = UIClickSound::clickSound.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->clickAudioClip, clip);
    EXPECT_EQ(ClicksPlaying(), 1u);

    Load("MenuB");
    UIClickSound::Click();
    EXPECT_EQ(UIClickSound::clickSound.get(), first);
    EXPECT_EQ(CountRoots("ClickSound"), 1u);
    EXPECT_EQ(ClicksPlaying(), 1u);
    Run(0.2f);
    EXPECT_EQ(ClicksPlaying(), 0u);
}

TEST_F(UIClickSoundTest, ADestroyedInstanceIsMadeAgain) {
    Load("MenuA");
    UIClickSound::Click();
    world.Destroy(UIClickSound::clickSound->object());
    world.Step(kFrame);
    ASSERT_FALSE(UIClickSound::clickSound);

    UIClickSound::Click();
    EXPECT_TRUE(UIClickSound::init);
    EXPECT_TRUE(UIClickSound::clickSound);
    EXPECT_EQ(CountRoots("ClickSound"), 1u);
}

TEST_F(UIClickSoundTest, ATemplateWithoutTheComponentLeavesNothingBehind) {
    Write("templates/ClickSound.json", R"({ "object": { "name": "ClickSound" } })");
    Load("MenuA");
    UIClickSound::Click();
    world.Step(kFrame);
    EXPECT_FALSE(UIClickSound::init);
    EXPECT_EQ(CountRoots("ClickSound"), 0u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("has no UIClickSound"), std::string::npos);
}

}  // namespace
