#pragma once
// The world scene as the benchmarks assemble it: every game type, the shipped content, a
// memory save store on the first mission and, if asked, a window that draws it.
#include "app/Autopilot.h"
#include "app/GameApp.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Device.h"
#include "engine/services/MemoryAnalytics.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui_render/UiRenderer.h"
#include "engine/vehicle/DriveValues.h"
#include "engine/paths/RoadGraph.h"
#include "engine/vehicle/VehicleController.h"
#include "game/missions/Mission.h"
#include "game/state/GameSaver.h"
#include "game/truck/DriveInput.h"
#include "game/truck/PlayerCar.h"
#include "game/ui/UIWorld.h"

#include <chrono>
#include <memory>
#include <string>

namespace bench {

constexpr float kFrame = 1.0f / 60;
constexpr float kCruise = 40;  // km/h
using Clock = std::chrono::steady_clock;

// Notes the time when the world's render pass reaches it; one goes before the render
// system and one after the interface drawing, so the two bracket every draw of a frame.
struct RenderMark : eng::System {
    Clock::time_point at;
    void Render() override { at = Clock::now(); }
};

// The world scene's systems, a memory save store and, if asked, a window that draws it.
struct WorldScene {
    explicit WorldScene(bool windowed) {
        app::RegisterAllTypes();
        eng::ContentLoader(eng::ContentRoot()).Install(world);
        // The first mission, with the graphics choice already made: the levels are set here.
        GameSaver::CLevel(0);
        GameSaver::autoGraphics(true);
        if (!windowed) return;
        eng::WindowOptions options;
        options.title = "world bench";
        options.resizable = false;
        options.highDpi = false;
        options.vsync = false;
        window = eng::Window::Create(options, error);
        world.AddSystem(&drawStart);
        if (window) render = eng::RenderSystem::Create(world, *window, error);
        if (render) ui = eng::UiRenderer::Create(world, *render, error);
        world.AddSystem(&drawEnd);
        if (!ui) {
            render.reset();
            window.reset();
        }
    }
    ~WorldScene() {
        world.RemoveSystem(&drawEnd);
        world.RemoveSystem(&drawStart);
        ui.reset();
        render.reset();
        eng::DriveValues::y = 0;
    }

    bool Load(const std::string& scene = "WorldNew") { return world.LoadSceneNow(scene, &error); }
    // Through the briefing and the boosts panel, as the player starts a mission.
    bool StartMission() {
        world.Step(kFrame);
        UIWorld* panels = UIWorld::uiWorld.get();
        if (!panels || !panels->btnMStart.get() || !panels->btnMStart->Press()) return Fail("no briefing start button");
        Steps(20);
        if (!panels->btnStoreContinue.get() || !panels->btnStoreContinue->Press()) return Fail("no boosts continue button");
        Steps(60);
        if (!PlayerCar::vehicleController) return Fail("no player truck");
        return true;
    }
    bool Fail(const char* why) {
        error = why;
        return false;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) world.Step(kFrame);
    }
    // A calm driver on the pedal, straight ahead; set before each frame as the controls do.
    static void Cruise() {
        const eng::VehicleController* v = PlayerCar::vehicleController.get();
        eng::DriveValues::x = 0;
        eng::DriveValues::y = v && v->Speed() < kCruise ? 0.6f : 0.0f;
        eng::DriveValues::h = 0;
    }

    eng::PrefsStore prefs;
    eng::Device device{eng::SystemLanguage::English};
    eng::MemoryAnalytics analytics;
    eng::ScopedServices services{&prefs, &device, &analytics};
    eng::World world;
    eng::PhysicsWorld physics{world};
    eng::TweenSystem tweens{world};
    eng::AudioSystem audio{world};
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::RenderSystem> render;
    std::unique_ptr<eng::UiRenderer> ui;
    RenderMark drawStart, drawEnd;
    std::string error;
};

// The autopilot at the truck's controls along the road graph to the mission's destination,
// as the autoplay drives.
inline bool DriveMissionRoute(WorldScene& ws, float speedLimit = 40) {
    eng::Object* truck = PlayerCar::playerCarGo.get();
    const Mission* m = Mission::cMission.get();
    const eng::Object* dest = m ? m->destinationPoint.get() : nullptr;
    if (!truck || !dest) return ws.Fail("no truck or no destination");
    if (auto* input = ws.world.FindObjectOfType<DriveInput>()) input->SetEnabled(false);
    auto* pilot = truck->AddComponent<app::Autopilot>();
    pilot->speedLimit = speedLimit;
    const eng::Vec3 to = dest->transform().position();
    std::vector<eng::Vec3> route;
    if (const auto* roads = ws.world.FindObjectOfType<eng::RoadGraph>()) {
        eng::RoadRoute r = roads->FindRoute(truck->transform().position(), to);
        if (r.found) route = std::move(r.points);
    }
    route.push_back(to);
    pilot->SetRoute(std::move(route));
    return true;
}

}  // namespace bench
