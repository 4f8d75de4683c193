// Frame time under the machine's GL driver: a small city of ~2000 static boxes and 50
// moving ones at 1280 x 720, at the lowest and the default quality, with the draw calls
// and triangles of a frame. Skipped when no window can be opened (no display).
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/StaticBatch.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace eng;

namespace {

// Builds one repeatable scene, City, and measures two things on it. BM_RenderCity opens a window,
// sets the global quality settings, then creates the city and a renderer on its world; each timed
// iteration moves the cars, steps the world, waits for the driver and swaps. BM_BuildStaticBatches
// needs no window and hands the buildings straight to the batch builder. The lists of cars and
// buildings hold plain pointers into the city's world, so they are usable only while that City
// exists.
constexpr Color kPalette[] = {
    {0.85f, 0.80f, 0.72f, 1}, {0.72f, 0.45f, 0.38f, 1}, {0.55f, 0.62f, 0.70f, 1},
    {0.90f, 0.88f, 0.84f, 1}, {0.60f, 0.55f, 0.48f, 1},
};

// Blocks of buildings on a street grid, traffic driving round the blocks.
struct City {
    World world;
    std::vector<Object*> cars;
    std::vector<MeshRenderer*> buildings;

    explicit City(bool withPost) {
        // The fixed seed gives both quality levels and both benchmarks the same buildings. Adding,
        // removing or reordering draws from it changes the scene and makes figures incomparable
        // with earlier ones.
        Random random(42);
        world.CreateObject("Environment")->AddComponent<RenderSettings>();
        if (withPost) world.CreateObject("Post")->AddComponent<PostProcessVolume>();
        Object* sun = world.CreateObject("Directional Light");
        sun->transform().SetEulerAngles({50, -30, 0});
        sun->AddComponent<Light>();
        Object* cam = world.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({-10, 28, -40});
        cam->transform().LookAt({60, 0, 60});
        cam->AddComponent<Camera>()->farClipPlane = 350;

        // The ground is static too but stays out of the buildings list, so BM_BuildStaticBatches
        // merges 10 * 10 * 20 = 2000 renderers without it.
        Add(nullptr, "Plane", {90, 0, 90}, {420, 1, 420}, {0.42f, 0.44f, 0.42f, 1}, true);
        // 10 x 10 blocks of 20 buildings, 18 m apart.
        for (int bx = 0; bx < 10; ++bx)
            for (int bz = 0; bz < 10; ++bz)
                for (int i = 0; i < 20; ++i) {
                    const float h = random.Range(3.0f, 18.0f);
                    // Five columns by four rows per block: i = 7 is column 2, row 1, offset by 5.2
                    // and 3.2. Half the height as y rests a mesh centred on its origin on the
                    // ground.
                    const Vec3 pos{bx * 18.0f + (i % 5) * 2.6f, h / 2, bz * 18.0f + (i / 5) * 3.2f};
                    buildings.push_back(
                        Add(nullptr, i % 7 == 0 ? "Wedge" : "Box", pos, {2.2f, h, 2.8f}, kPalette[random.Range(0, 5)], true));
                }
        for (int i = 0; i < 50; ++i) {
            // The car object has no mesh itself; body and cabin are its children, so moving the
            // parent carries both.
            Object* car = world.CreateObject("Car");
            Add(car, "Box", {0, 0.7f, 0}, {1.8f, 1.0f, 4.2f}, kPalette[i % 5], false);
            Add(car, "Box", {0, 1.5f, -0.3f}, {1.6f, 0.7f, 2.0f}, {0.2f, 0.25f, 0.3f, 1}, false);
            cars.push_back(car);
        }
    }

    MeshRenderer* Add(Object* parent, const char* mesh, const Vec3& pos, const Vec3& scale, Color c, bool isStatic) {
        Object* o = world.CreateObject(mesh, parent);
        o->transform().SetLocalPosition(pos);
        o->transform().SetLocalScale(scale);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->color = c;
        r->isStatic = isStatic;
        return r;
    }

    // Places every car from t alone, on one of five circles around (90, 90). Car 6 has phase 4.2
    // and radius 20 + 14 = 34. All turn at 0.3 radians per second, so the outer circles are
    // faster.
    void MoveCars(float t) {
        for (size_t i = 0; i < cars.size(); ++i) {
            const float a = t * 0.3f + static_cast<float>(i) * 0.7f;
            const float radius = 20.0f + static_cast<float>(i % 5) * 14.0f;
            cars[i]->transform().SetPosition({90 + radius * std::cos(a), 0, 90 + radius * std::sin(a)});
            // Keeps the car along its circle: at a = 0 it sits at x = 90 + radius, moves towards
            // +z, and yaw 0 leaves its 4.2 long side on z.
            cars[i]->transform().SetEulerAngles({0, -a * math::kRad2Deg, 0});
        }
    }
};

void BM_RenderCity(benchmark::State& state) {
    const bool high = state.range(0) != 0;
    std::string error;
    WindowOptions options;
    options.title = "render bench";
    options.resizable = false;
    options.highDpi = false;
    // With vsync on, the swap would wait for the display and hide the frame's real cost.
    options.vsync = false;
    auto window = Window::Create(options, error);
    if (!window) {
        state.SkipWithError(("no window: " + error).c_str());
        return;
    }
    QualitySettings& q = QualitySettings::Get();
    // Start from defaults, since the settings are shared by the whole process; only the two fields
    // below then differ.
    q = QualitySettings{};
    q.antiAliasing = high ? 2 : 0;
    q.shadows = high ? ShadowQuality::HardOnly : ShadowQuality::Disable;
    City city(high);
    auto renderer = RenderSystem::Create(city.world, *window, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    float t = 0;
    for (int i = 0; i < 3; ++i) {  // uploads and batch building out of the way
        city.world.Step(1.0f / 60);
        window->Swap();
    }
    for (auto _ : state) {
        // A fixed time step makes iteration n show the same car positions however fast the machine
        // is.
        t += 1.0f / 60;
        city.MoveCars(t);
        city.world.Step(1.0f / 60);
        glFinish();  // the driver's work belongs to the frame
        window->Swap();
    }
    // To look at what was measured: TRUCK_BENCH_SCREENSHOT=dir writes one PNG per quality.
    if (const char* dir = std::getenv("TRUCK_BENCH_SCREENSHOT"))
        renderer->Screenshot(std::string(dir) + "/render_city_" + (high ? "high" : "low") + ".png");
    // A reference into the renderer, so the counters must be copied before the reset below.
    const RenderStats& s = renderer->stats();
    state.counters["draw_calls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["shadow_draws"] = s.shadowDrawCalls;
    state.counters["static_batches"] = s.staticBatches;
    state.SetLabel(high ? "2x MSAA, hard shadows 2048, post" : "no AA, no shadows, no post");
    renderer.reset();
    q = QualitySettings{};
}
// Wall time, because CPU time would leave out waiting for the GPU.
BENCHMARK(BM_RenderCity)->ArgName("quality")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Merging the city's static renderers, as after every scene load.
void BM_BuildStaticBatches(benchmark::State& state) {
    City city(false);
    std::vector<const MeshRenderer*> statics(city.buildings.begin(), city.buildings.end());
    size_t batches = 0;
    for (auto _ : state) {
        // The result is destroyed within the iteration, so freeing the batches is timed as well.
        auto b = render::BuildStaticBatches(statics, 64);
        batches = b.size();
        benchmark::DoNotOptimize(b.data());
    }
    state.counters["renderers"] = static_cast<double>(statics.size());
    state.counters["batches"] = static_cast<double>(batches);
}
BENCHMARK(BM_BuildStaticBatches)->Unit(benchmark::kMillisecond);

}  // namespace
