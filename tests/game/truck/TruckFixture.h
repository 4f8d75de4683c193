#pragma once
// The game's rig (every system and type, a fresh memory save store, the game's shared
// state as a run starts) with no content until the ground is loaded. Tests build small
// trucks in code (Bench) or load the shipped test ground (LoadGround), where the chosen
// truck starts at the chosen mission with that mission's cargo and is driven through
// eng::DriveValues.
#include "app/GameRig.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/services/Device.h"
#include "engine/services/MemoryAnalytics.h"
#include "engine/services/PrefsStore.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/DriveValues.h"
#include "engine/vehicle/VehicleController.h"
#include "game/MyLocalization/GameLocalization.h"
#include "game/missions/Mission.h"
#include "game/missions/MyGameManager.h"
#include "game/state/GameSaver.h"
#include "game/truck/CameraModeSwitch.h"
#include "game/truck/CarUpgrades.h"
#include "game/truck/PlayerCar.h"
#include "game/ui/CarHud.h"
#include "game/ui/HintBubbles.h"
#include "game/ui/UIWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

class TruckTest : public ::testing::Test, protected app::RigParts {
protected:
    static constexpr float kStep = 0.02f;  // one frame is one physics step

    TruckTest() : RigParts(app::WithoutContent()) {
        previousSink_ = eng::SetLogSink([this](eng::LogLevel level, std::string_view line) {
            if (level == eng::LogLevel::Error) errors.emplace_back(line);
            lines.emplace_back(line);
        });
    }
    ~TruckTest() override { eng::SetLogSink(std::move(previousSink_)); }

    // The shared state between runs of one test (the language chosen stays).
    static void ResetShared() {
        eng::DriveValues::x = eng::DriveValues::y = eng::DriveValues::h = 0;
        HintBubbles::hitC = 0;
        UIWorld::aus.clear();
    }

    // The test ground with truck `truck` at the start of mission `level`, its cargo loaded
    // (fixed to the truck with `attach`, the cargo boost) and settled for a second.
    // Loading again replaces the scene, so one test may compare runs.
    void LoadGround(int32_t truck, int32_t level, bool attach = false) {
        ResetShared();
        world.SetTimeScale(1);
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
        lines.clear();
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

    // The pedals of a driver who holds lane x = `laneX` heading +z at `kmh`, for this step.
    void Hold(float laneX, float kmh) {
        const eng::Transform& t = Vehicle().transform();
        const float want = eng::math::kRad2Deg * std::atan2(laneX - t.position().x, 15.0f);
        const float have = eng::math::SignedAngle180(t.eulerAngles().y);
        eng::DriveValues::x = std::clamp((want - have) / 15, -1.0f, 1.0f);
        eng::DriveValues::y = std::clamp((kmh - Speed()) * 0.2f, 0.0f, 1.0f);
        eng::DriveValues::h = 0;
    }
    // Holds the lane at `kmh` until `done`; the seconds it took, negative after `limit`.
    float DriveUntil(float laneX, float kmh, const std::function<bool()>& done, float limit) {
        return Until([&] {
            Hold(laneX, kmh);
            return done();
        }, limit);
    }

    // A truck built in code, floating with gravity off (so tests set its motion directly),
    // with the world interface and its HUD texts, a Damage mission and a camera switch.
    struct Bench {
        eng::Object* truck = nullptr;
        PlayerCar* car = nullptr;
        eng::VehicleController* vehicle = nullptr;
        CarUpgrades* upgrades = nullptr;
        eng::RigidBody* body = nullptr;
        Mission* mission = nullptr;
        CameraModeSwitch* cameras = nullptr;
        eng::Text* textSpeed = nullptr;
        eng::Text* textFuel = nullptr;
        eng::Text* textHp = nullptr;
        eng::Text* textCargo = nullptr;
        eng::Object* bubble = nullptr;
        eng::Object* part(const std::string& name) const { return truck->FindChild(name); }
    };
    eng::Text* HudText(eng::Object* hud, const std::string& name) {
        return world.CreateObject(name, hud)->AddComponent<eng::Text>();
    }
    // Before the first frame, so tests can still change the fields start-up reads.
    Bench BuildTruck(float torque = 400, float maxSpeed = 140) {
        physics.SetGravity(eng::Vec3(0));
        Bench b;
        eng::Object* ui = world.CreateObject("UI");
        auto* uiWorld = ui->AddComponent<UIWorld>();
        b.bubble = world.CreateObject("Bubble", ui);
        b.bubble->AddComponent<eng::CanvasGroup>();
        b.bubble->SetActive(false);
        uiWorld->bubbleGo = b.bubble;
        uiWorld->bubbleText = world.CreateObject("BubbleText", b.bubble)->AddComponent<eng::Text>();
        eng::Object* hud = world.CreateObject("Hud", world.CreateObject("HudRig"));
        auto* carHud = hud->AddComponent<CarHud>();
        carHud->textSpeed = b.textSpeed = HudText(hud, "TextSpeed");
        carHud->textfuel = b.textFuel = HudText(hud, "TextFuel");
        carHud->textHp = b.textHp = HudText(hud, "TextHp");
        carHud->textCargo = b.textCargo = HudText(hud, "TextCargo");
        b.mission = world.CreateObject("Mission")->AddComponent<Mission>();
        b.mission->missionType = MissionType::Damage;
        b.mission->cargoHealth = 100;
        b.cameras = world.CreateObject("Main Camera")->AddComponent<CameraModeSwitch>();

        b.truck = world.CreateObject("Truck");
        b.truck->SetTag("Player");
        b.truck->SetActive(false);  // the parts first, as a template copy would have them
        b.body = b.truck->AddComponent<eng::RigidBody>();
        b.body->SetMass(1500);
        b.upgrades = b.truck->AddComponent<CarUpgrades>();
        b.car = b.truck->AddComponent<PlayerCar>();
        b.vehicle = b.truck->AddComponent<eng::VehicleController>();
        b.vehicle->inputSource = eng::VehicleInputSource::None;
        b.vehicle->engineTorque = torque;
        b.vehicle->maxSpeed = maxSpeed;
        world.CreateObject("Body", b.truck)->AddComponent<eng::BoxCollider>()->SetSize({2, 1, 5});
        auto off = [&](const char* name) {
            eng::Object* o = world.CreateObject(name, b.truck);
            o->SetActive(false);
            return o;
        };
        b.car->frontLights = off("FrontLights");
        b.car->backLights = off("BackLights");
        b.car->stopLights = off("StopLights");
        b.car->smokeObject = off("Smoke");
        b.car->bagageModel = world.CreateObject("Bagage", b.truck);
        b.car->carUiTransform = world.CreateObject("CarUi", b.truck);
        b.car->rulCamPosition = world.CreateObject("RulCam", b.truck);
        b.car->bumperCamera = world.CreateObject("BumperCam", b.truck);
        b.car->cargoSpawnPoint = world.CreateObject("CargoSpawn", b.truck);
        b.car->cargoSpawnPoint->transform().SetLocalPosition({0, 1, -1.5f});
        b.car->cargoSpawnPoint->transform().SetLocalEulerAngles({0, 10, 0});
        b.car->cargoCP = world.CreateObject("CargoCP", b.truck);
        b.car->cargoCP->transform().SetLocalPosition({0, 1.3f, -1.5f});
        b.truck->SetActive(true);
        return b;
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

private:
    eng::LogSink previousSink_;
};
