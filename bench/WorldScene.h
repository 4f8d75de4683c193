#pragma once
// The world scene as the benchmarks assemble it: every game type, the shipped content, a
// memory save store on the first mission and, if asked, a window that draws it.
#include "app/Autopilot.h"
#include "app/GameRig.h"
#include "engine/core/World.h"
#include "engine/paths/RoadGraph.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui_render/UiRenderer.h"
#include "engine/vehicle/DriveValues.h"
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

// The game's rig on the world scene's content, a memory save store and, if asked, a window
// that draws it.
struct WorldScene : app::RigParts {
    explicit WorldScene(bool windowed) : RigParts(Settings(windowed)) {
        // The first mission, with the graphics choice already made: the levels are set here.
        GameSaver::CLevel(0);
        GameSaver::autoGraphics(true);
        if (!window) {
            error = rig.windowError();
            return;
        }
        // The marks bracket the render system, which draws the interface too.
        world.RemoveSystem(render);
        world.AddSystem(&drawStart);
        world.AddSystem(render);
        world.AddSystem(&drawEnd);
    }
    ~WorldScene() {
        world.RemoveSystem(&drawEnd);
        world.RemoveSystem(&drawStart);
    }
    static app::RigSettings Settings(bool windowed) {
        app::RigSettings s{.sounds = true};
        if (windowed) s.window = eng::WindowOptions{.title = "world bench", .resizable = false, .highDpi = false, .vsync = false};
        return s;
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
