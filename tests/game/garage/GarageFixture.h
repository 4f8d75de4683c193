/*
 * Gives garage tests a loaded scene to drive frame by frame. The rig base supplies the world and
 * audio; Open loads the scene, steps one frame and finds the UIGarage, after which tests press
 * buttons by path, run time forward and read labels, visibility and playing clips. Error lines
 * logged meanwhile gather in errors for the test to inspect.
 */
#pragma once
// The shipped garage scene in the game's rig: a fresh memory save store and the game's
// static state back to how a run starts.
#include "app/GameRig.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Device.h"
#include "engine/services/PrefsStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/garage/UIGarage.h"
#include "game/garage/UIGarageUpgrades.h"
#include "game/ui/UIClickSound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

class GarageTest : public ::testing::Test, protected app::RigParts {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    GarageTest() {
        repair = eng::AudioClips::Register("Repair", 1.45f);
        buy = eng::AudioClips::Register("Buy", 1.6f);
        // The sink captures this fixture, so the destructor must put the previous one back before
        // the fixture is gone. Lines below Error level are dropped.
        previousSink_ = eng::SetLogSink([this](eng::LogLevel level, std::string_view line) {
            if (level == eng::LogLevel::Error) errors.emplace_back(line);
        });
    }
    ~GarageTest() override { eng::SetLogSink(std::move(previousSink_)); }

    // Loads the garage and runs its first frame, where it wires itself up.
    void Open() {
        std::string err;
        ASSERT_TRUE(world.LoadSceneNow("GarageScene", &err)) << err;
        // The garage is looked up only after this frame, so tests start with its first-frame setup
        // done.
        world.Step(kFrame);
        garage = world.Find("Canvas")->GetComponent<UIGarage>();
        ASSERT_NE(garage, nullptr);
    }
    void Run(float seconds) {
        // Rounds to whole frames: 0.5 seconds is 30 steps. Plain truncation could lose a frame
        // when the float quotient falls just under the whole number.
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.Step(kFrame);
    }
    eng::Object* Obj(const std::string& path) const { return world.Find(path, true); }
    // A missing object and a hidden one both give false, and so does one whose parent is hidden.
    bool Active(const std::string& path) const {
        const eng::Object* o = Obj(path);
        return o && o->activeInHierarchy();
    }
    // A player's tap: only a button that takes input reacts.
    bool Press(const std::string& path) {
        eng::Object* o = Obj(path);
        if (!o) ADD_FAILURE() << "no object " << path;
        // A wrong path fails the test and returns false, so it is not mistaken for a button that
        // refused the tap. The object found must carry a Button.
        return o && o->GetComponent<eng::Button>()->Press();
    }
    std::string Label(const std::string& path) const { return Obj(path)->GetComponent<eng::Text>()->text; }
    bool Playing(const eng::AudioClip& clip) const {
        for (const eng::AudioSource* s : audio.sources())
            if (s->clip == clip && s->isPlaying()) return true;
        return false;
    }

    static constexpr const char* kMain = "Canvas/PanelMain";
    static constexpr const char* kUpgr = "Canvas/PanelUpgr";
    static constexpr const char* kColor = "Canvas/PanelUpgr/PanelColor";

    std::vector<std::string> errors;
    eng::AudioClip repair, buy;
    // Null until Open has found it in the loaded scene.
    UIGarage* garage = nullptr;

private:
    eng::LogSink previousSink_;
};
