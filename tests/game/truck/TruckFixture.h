#pragma once
// A world with the systems the world scene uses (physics, tweens, audio), a fresh memory
// save store and the game's shared state as a run starts. Tests build small trucks in code
// (Bench) or load the shipped test ground (LoadGround), where the chosen truck starts at
// the chosen mission with that mission's cargo and is driven through eng::DriveValues.
#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/RenderTypes.h"
#include "engine/services/Device.h"
#include "engine/services/MemoryAnalytics.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/UiTypes.h"
#include "engine/vehicle/DriveValues.h"
#include "engine/vehicle/VehicleController.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/missions/Mission.h"
#include "game/missions/MissionsTypes.h"
#include "game/state/GameSaver.h"
#include "game/truck/PlayerCar.h"
#include "game/truck/TruckTypes.h"
#include "game/ui/HintBubbles.h"
#include "game/ui/UIWorld.h"
#include "game/ui/UiTypes.h"
#include "game/ui/WorldUiTypes.h"
#include "game/world/WorldTypes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

class TruckTest : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;  // one frame is one physics step

    TruckTest() {
        RegisterTypesOnce();
        ResetShared();
        previousSink_ = eng::SetLogSink([this](eng::LogLevel level, std::string_view line) {
            if (level == eng::LogLevel::Error) errors.emplace_back(line);
            lines.emplace_back(line);
        });
    }
    ~TruckTest() override {
        ResetShared();
        eng::SetLogSink(std::move(previousSink_));
    }

    static void RegisterTypesOnce() {
        static bool done = false;
        if (done) return;
        done = true;
        eng::RegisterPhysicsTypes();
        eng::RegisterAudioTypes();
        eng::RegisterUiTypes();
        eng::RegisterRenderTypes();
        RegisterGameLocalizationTypes();
        RegisterGameTruckTypes();
        RegisterGameUiTypes();
        RegisterGameWorldTypes();
        RegisterGameMissionsTypes();
        RegisterGameWorldUiTypes();
    }
    static void ResetShared() {
        eng::DriveValues::x = eng::DriveValues::y = eng::DriveValues::h = 0;
        HintBubbles::hitC = 0;
        UIWorld::aus.clear();
    }

    // The test ground with truck `truck` at the start of mission `level`, its cargo loaded
    // (fixed to the truck with `attach`, the cargo boost) and settled for a second.
    void LoadGround(int32_t truck, int32_t level, bool attach = false) {
        eng::ContentLoader(eng::ContentRoot()).Install(world);
        GameSaver::PlayerCCar(truck);
        GameSaver::CLevel(level);
        std::string err;
        ASSERT_TRUE(world.LoadSceneNow("TestGround", &err)) << err;
        Steps(1);
        UIWorld::PauseGame(false);  // the briefing would pause the world
        ASSERT_TRUE(Mission::cMission && PlayerCar::playerCar);
        Mission::cMission->attachCargo = attach;
        Mission::cMission->StartMission();
        Seconds(1);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kStep);
    }
    void Seconds(float s) { Steps(static_cast<int>(std::lround(s / kStep))); }
    // Steps until `done` holds; the seconds it took, or a negative value after `limit`.
    float Until(const std::function<bool()>& done, float limit) {
        for (int i = 1; i <= static_cast<int>(limit / kStep); ++i) {
            world.Step(kStep);
            if (done()) return static_cast<float>(i) * kStep;
        }
        return -1;
    }

    PlayerCar& Car() const { return *PlayerCar::playerCar; }
    eng::VehicleController& Vehicle() const { return *PlayerCar::vehicleController; }
    Mission& CurrentMission() const { return *Mission::cMission; }
    float Speed() const { return Vehicle().Speed(); }
    size_t LogCount(const std::string& line) const {
        size_t n = 0;
        for (auto& l : lines) n += l == line;
        return n;
    }

    std::vector<std::string> errors;
    std::vector<std::string> lines;
    eng::PrefsStore prefs;
    eng::Device device{eng::SystemLanguage::English};
    eng::MemoryAnalytics analytics;
    eng::ScopedServices services{&prefs, &device, &analytics};
    eng::World world;
    eng::PhysicsWorld physics{world};
    eng::TweenSystem tweens{world};
    eng::AudioSystem audio{world};

private:
    eng::LogSink previousSink_;
};
