// The interface's per-frame work on the CPU for a busy screen: 300 controls (buttons with
// labels, gauges with fills, sliders, a steering wheel) laid out and turned into one
// vertex list, as the renderer does every frame, and a pointer hit test on the result.
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/input/UiHitTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/SteeringWheel.h"
#include "engine/ui/Text.h"
#include "engine/ui_render/GlyphAtlas.h"
#include "engine/ui_render/UiDrawList.h"
#include "engine/ui_render/UiLayout.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace eng;

namespace {

// A fixed screen built once in the constructor: a canvas, panels under it, controls under the
// panels and a label under each button. Both benchmarks create it before their timed loop and give
// its world to UiLayout::Build; the world is never stepped, so every iteration sees the same tree.
struct BusyScreen {
    World world;

    BusyScreen() {
        Object* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        // Twelve panels of 25 controls, as the world's HUD and its open panels would hold.
        for (int p = 0; p < 12; ++p) {
            // The integer remainder and quotient of p give a grid of four columns and three rows
            // around the middle: p = 5 is column 1, row 1, so x = 320 - 480 = -160 and y = 240 -
            // 240 = 0.
            Object* panel = Add(canvas, "Panel", {(p % 4) * 320.0f - 480, (p / 4) * 240.0f - 240}, {300, 220});
            panel->AddComponent<CanvasGroup>()->alpha = 0.9f;
            panel->AddComponent<Image>()->sprite = "Round";
            for (int i = 0; i < 25; ++i) {
                // i % 5 picks both the column and the kind of control below, so each column holds
                // one kind. Cells are 56 by 40 apart for controls of 52 by 36, which leaves a gap
                // of 4.
                Object* o = Add(panel, "Control", {(i % 5) * 56.0f - 112, (i / 5) * 40.0f - 80}, {52, 36});
                switch (i % 5) {
                    case 0:
                    case 1: {
                        o->AddComponent<Image>()->color = {0.2f, 0.6f, 0.3f, 1};
                        o->AddComponent<Button>();
                        auto* t = Add(o, "Label", {0, 0}, {52, 36})->AddComponent<Text>();
                        // Rows are five long, so the parity flips from row to row and both button
                        // columns mix Latin and Cyrillic labels.
                        t->text = i % 2 ? "Go" : "Пуск";
                        t->fontSize = 16;
                        t->alignment = TextAlignment::MiddleCenter;
                        break;
                    }
                    case 2: {
                        auto* fill = o->AddComponent<Image>();
                        fill->sprite = "Pill";
                        fill->fillAmount = 0.6f;
                        break;
                    }
                    case 3: o->AddComponent<Slider>()->value = 0.3f; break;
                    default: {
                        auto* t = o->AddComponent<Text>();
                        t->text = "T$5,000\n运送";
                        t->fontSize = 12;
                        break;
                    }
                }
            }
        }
        // Comes last among the canvas's children and overlaps panel 0, centred at (-480, -240).
        Add(canvas, "Wheel", {-460, -200}, {240, 240})->AddComponent<SteeringWheel>();
    }
    // Attaches the RectTransform first; the caller adds the visible component to the returned
    // object.
    Object* Add(Object* parent, const char* name, Vec2 pos, Vec2 size) {
        Object* o = world.CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        return o;
    }
};

void BM_UiLayoutAndDrawList(benchmark::State& state) {
    BusyScreen screen;
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    // Without fonts the text work would be missing from the timing, so the run is skipped instead.
    if (!atlas.hasFonts()) {
        state.SkipWithError(atlas.standardFontsError().c_str());
        return;
    }
    // Kept across iterations, so constructing them is not timed and the counters can read the last
    // result.
    UiLayout layout;
    UiDrawList list;
    UiDrawOptions options;
    for (auto _ : state) {
        layout.Build(screen.world, {1920, 1080});
        BuildDrawList(layout, atlas, options, list);
        benchmark::DoNotOptimize(list.vertices.data());
    }
    state.counters["elements"] = static_cast<double>(layout.elements().size());
    state.counters["quads"] = list.quadCount();
    state.counters["batches"] = static_cast<double>(list.batches.size());
}
BENCHMARK(BM_UiLayoutAndDrawList)->Unit(benchmark::kMicrosecond);

// The layout is built once, outside the loop, so only the hit test is timed.
void BM_UiHitTest(benchmark::State& state) {
    BusyScreen screen;
    UiLayout layout;
    layout.Build(screen.world, {1920, 1080});
    int i = 0;
    for (auto _ : state) {
        // Unequal strides scatter the points: i = 52 gives x = 1924 % 1920 = 4 and y = 2756 % 1080
        // = 596.
        const Vec2 p{static_cast<float>((i * 37) % 1920), static_cast<float>((i * 53) % 1080)};
        benchmark::DoNotOptimize(HitTest(layout, p));
        ++i;
    }
}
BENCHMARK(BM_UiHitTest)->Unit(benchmark::kNanosecond);

}  // namespace
