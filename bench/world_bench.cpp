// The shipped world scene "WorldNew" with every game type: how long the scene takes to
// load, how many frames a second the whole world runs headless with the truck driving,
// and, where a window opens (skipped otherwise), the frame at 1280 x 720 for each
// graphics level: frame time with the driver's work, the CPU part of the frame (the
// world's step, without waiting for the GPU) split into the game's part and the part spent
// submitting draws (render system and driver), draw calls and triangles.
#include "app/GameApp.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Window.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/Device.h"
#include "engine/services/MemoryAnalytics.h"
#include "engine/services/PrefsStore.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui_render/UiRenderer.h"
#include "engine/vehicle/DriveValues.h"
#include "engine/vehicle/VehicleController.h"
#include "game/state/GameSaver.h"
#include "game/truck/PlayerCar.h"
#include "game/ui/UIWorld.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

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

    bool Load() { return world.LoadSceneNow("WorldNew", &error); }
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

void BM_WorldSceneLoad(benchmark::State& state) {
    WorldScene scene(false);
    for (auto _ : state) {
        if (!scene.Load()) {
            state.SkipWithError(scene.error.c_str());
            return;
        }
        scene.world.Step(kFrame);  // the world start: mission, truck, cargo
    }
    state.counters["objects"] = static_cast<double>(scene.world.objectCount());
}
BENCHMARK(BM_WorldSceneLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WorldFrameHeadless(benchmark::State& state) {
    WorldScene scene(false);
    if (!scene.Load() || !scene.StartMission()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    for (auto _ : state) {
        WorldScene::Cruise();
        scene.world.Step(kFrame);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["km/h"] = PlayerCar::vehicleController ? PlayerCar::vehicleController->Speed() : 0;
    state.counters["objects"] = static_cast<double>(scene.world.objectCount());
}
BENCHMARK(BM_WorldFrameHeadless)->Unit(benchmark::kMillisecond)->Iterations(600);

// Argument: the graphics level, -1 to 3, applied by the mission start as in the game.
void BM_WorldFrameWindowed(benchmark::State& state) {
    const int32_t level = static_cast<int32_t>(state.range(0));
    const eng::QualitySettings saved = eng::QualitySettings::Get();
    WorldScene scene(true);
    if (!scene.window) {
        state.SkipWithError(("no window: " + scene.error).c_str());
        return;
    }
    GameSaver::CShadows(level);
    if (!scene.Load() || !scene.StartMission()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    double cpuSeconds = 0, drawSeconds = 0;
    for (auto _ : state) {
        WorldScene::Cruise();
        const auto start = Clock::now();
        scene.world.Step(kFrame);
        cpuSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        drawSeconds += std::chrono::duration<double>(scene.drawEnd.at - scene.drawStart.at).count();
        glFinish();  // the driver's work belongs to the frame time, not to the CPU part
        scene.window->Swap();
    }
    const eng::RenderStats& s = scene.render->stats();
    const double frames = static_cast<double>(state.iterations());
    const auto perFrameMs = [frames](double seconds) { return frames > 0 ? seconds * 1000 / frames : 0; };
    state.counters["cpu_ms"] = perFrameMs(cpuSeconds);              // the step, without glFinish
    state.counters["draw_ms"] = perFrameMs(drawSeconds);            // submitting the draws
    state.counters["game_ms"] = perFrameMs(cpuSeconds - drawSeconds);  // outside the GL driver
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    eng::QualitySettings::Get() = saved;
}
BENCHMARK(BM_WorldFrameWindowed)
    ->ArgName("level")
    ->DenseRange(-1, 3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(300)
    ->UseRealTime();

}  // namespace
