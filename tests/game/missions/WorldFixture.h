#pragma once
// The game's rig (every system and type, a fresh memory save store and event log, the
// game's static state as a run starts) with no content until asked for. Tests either
// build small scenes in code or load the shipped content (LoadWorldNew).
#include "app/GameRig.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/services/Device.h"
#include "engine/services/MemoryAnalytics.h"
#include "engine/services/PrefsStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Text.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/missions/Mission.h"
#include "game/ui/HintBubbles.h"
#include "game/ui/UIClickSound.h"
#include "game/ui/UIWorld.h"
#include "tests/game/Ads/AdsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

class WorldTest : public ::testing::Test, protected app::RigParts {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    WorldTest() : RigParts(app::WithoutContent()) {
        ResetAds();
        previousSink_ = eng::SetLogSink([this](eng::LogLevel level, std::string_view line) {
            if (level == eng::LogLevel::Error) errors.emplace_back(line);
            lines.emplace_back(line);
        });
    }
    ~WorldTest() override { eng::SetLogSink(std::move(previousSink_)); }

    // The shipped content: scenes, templates and the text table.
    void UseShippedContent() { eng::ContentLoader(eng::ContentRoot()).Install(world); }
    void LoadWorldNew() {
        UseShippedContent();
        std::string err;
        ASSERT_TRUE(world.LoadSceneNow("WorldNew", &err)) << err;
    }

    // Real time at the game's frame step.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.Step(kFrame);
    }
    // Steps until `done` holds, at most `seconds` of real time; whether it held.
    template <class F>
    bool RunUntil(float seconds, F done) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n && !done(); ++i) world.Step(kFrame);
        return done();
    }

    eng::Object* Find(const std::string& path) const { return world.Find(path, true); }
    bool Active(const std::string& path) const {
        const eng::Object* o = Find(path);
        return o && o->activeInHierarchy();
    }
    std::string TextOf(const std::string& path) const {
        const eng::Object* o = Find(path);
        const eng::Text* t = o ? o->GetComponent<eng::Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    size_t EventCount(const std::string& name) const {
        size_t n = 0;
        for (auto& e : analytics.events) n += e.name == name;
        return n;
    }

    std::vector<std::string> errors;
    std::vector<std::string> lines;

private:
    eng::LogSink previousSink_;
};
