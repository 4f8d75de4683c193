// The generated city (content/templates/world/City.json): loading it, stepping physics
// among its static colliders, drawing it, and routing on its roads. Drawing needs a
// display; without one the benchmark reports what the renderer would get (static batches
// and triangles of the whole city) instead of frame times.
#include "engine/content/ContentLoader.h"
#include "engine/core/World.h"
#include "engine/paths/PathTypes.h"
#include "engine/paths/RoadGraph.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/StaticBatch.h"
#include "game/world/CityTypes.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace eng;

namespace {

void RegisterCityTypes() {
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterPathTypes();
    RegisterGameCityTypes();
}

// The preview scene: the city, a sun, a camera.
struct CityScene {
    World world;
    PhysicsWorld physics{world};

    CityScene() {
        RegisterCityTypes();
        ContentLoader(ContentRoot()).Install(world);
        if (!world.LoadSceneNow("CityPreview")) throw std::runtime_error("CityPreview does not load");
        world.Step(0.02f);  // the first step builds the Bullet world
    }
};

// Content load and the first frame, as a world scene load pays it. Meshes are built on
// the first load only; later loads (the next mission reloads the world) reuse them.
void BM_CityLoad(benchmark::State& state) {
    for (auto _ : state) {
        auto scene = std::make_unique<CityScene>();
        benchmark::DoNotOptimize(scene.get());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CityLoad)->Unit(benchmark::kMillisecond)->Iterations(5);

// One fixed step with 20 boxes falling onto and sliding along the streets.
void BM_CityPhysicsStep20Boxes(benchmark::State& state) {
    CityScene scene;
    std::vector<Object*> boxes;
    for (int i = 0; i < 20; ++i) {
        Object* box = scene.world.CreateObject("Box");
        box->AddComponent<RigidBody>();
        box->AddComponent<BoxCollider>()->SetSize({1.2f, 1.2f, 1.2f});
        boxes.push_back(box);
    }
    auto drop = [&] {
        for (int i = 0; i < 20; ++i) {
            boxes[static_cast<size_t>(i)]->transform().SetPosition({-148.25f + 0.1f * static_cast<float>(i),
                                                                    3.0f + static_cast<float>(i % 4),
                                                                    -140.0f + 14.0f * static_cast<float>(i)});
            boxes[static_cast<size_t>(i)]->GetComponent<RigidBody>()->SetVelocity({0, 0, 6});
        }
    };
    drop();
    int steps = 0;
    for (auto _ : state) {
        if (++steps == 150) {
            drop();
            steps = 0;
        }
        scene.world.Step(0.02f);
    }
}
BENCHMARK(BM_CityPhysicsStep20Boxes)->Unit(benchmark::kMicrosecond);

// Routes between the far corners of the city, as the autopilot plans them.
void BM_CityRoute(benchmark::State& state) {
    CityScene scene;
    const RoadGraph* roads = scene.world.FindObjectOfType<RoadGraph>();
    size_t points = 0;
    for (auto _ : state) {
        const RoadRoute r = roads->FindRoute({-880, 0, -700}, {700, 24, 880});
        points = r.points.size();
        benchmark::DoNotOptimize(r.length);
    }
    state.counters["route_points"] = static_cast<double>(points);
}
BENCHMARK(BM_CityRoute)->Unit(benchmark::kMicrosecond);

// A frame of the city: from a chase camera 5 m above an avenue (arg 0) or from high above
// the whole city (arg 1), at the default quality.
void BM_CityRender(benchmark::State& state) {
    const bool overview = state.range(0) != 0;
    CityScene scene;
    Camera* camera = Camera::Main(scene.world);
    if (!overview) {
        camera->transform().SetPosition({-328.8f, 5, -331.2f});
        camera->transform().SetEulerAngles({7, 45, 0});
        camera->fieldOfView = 60;
        camera->nearClipPlane = 0.3f;
        camera->farClipPlane = 600;
    }
    std::string error;
    WindowOptions options;
    options.title = "city bench";
    options.resizable = false;
    options.highDpi = false;
    options.vsync = false;
    auto window = Window::Create(options, error);
    if (!window) {
        // No display: what a renderer would have to draw for the whole city.
        std::vector<const MeshRenderer*> statics;
        for (const MeshRenderer* r : scene.world.FindObjectsOfType<MeshRenderer>())
            if (r->isStatic) statics.push_back(r);
        int64_t triangles = 0;
        size_t batches = 0;
        for (auto _ : state) {
            const auto built = render::BuildStaticBatches(statics, 64);
            batches = built.size();
            triangles = 0;
            for (const auto& b : built) triangles += static_cast<int64_t>(b.indices.size() / 3);
        }
        state.counters["static_batches"] = static_cast<double>(batches);
        state.counters["triangles"] = static_cast<double>(triangles);
        state.SetLabel("no display (" + error + "): batching the whole city instead");
        return;
    }
    QualitySettings::Get() = QualitySettings{};
    auto renderer = RenderSystem::Create(scene.world, *window, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (int i = 0; i < 3; ++i) {  // uploads and batch building out of the way
        scene.world.Step(1.0f / 60);
        window->Swap();
    }
    for (auto _ : state) {
        scene.world.Step(1.0f / 60);
        glFinish();
        window->Swap();
    }
    const RenderStats& s = renderer->stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["static_batches"] = s.staticBatches;
    state.SetLabel(overview ? "whole city from above" : "chase camera on an avenue, far clip 600 m");
    renderer.reset();
}
BENCHMARK(BM_CityRender)->ArgName("overview")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
