/*
 * Checks that each icon the game needs has a shape, large enough to see and clear of the border of
 * its square. An icon is a distance function over a square from -1 to 1, negative inside the
 * shape, so both tests sample it at pixel centres. The second test draws the registered icons into
 * a PNG and is skipped unless an environment variable gives the path.
 */
#include "engine/render/PixelBuffer.h"
#include "engine/ui/Icons.h"
#include "game/ui/GameIcons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// What the HUD, the controls, the panels and the menus put on screen.
const char* const kNeeded[] = {
    "gas", "brake", "left", "right", "handbrake", "camera", "lights", "map", "pause", "fuel", "health", "cargo",
    "cargo_health", "timer", "money", "speed", "distance", "bomb", "boost_cargo", "boost_speed", "boost_repair", "video",
    "settings", "shop", "back", "arrow_left", "arrow_right", "repair", "paint", "check", "lock", "play", "close",
    "plus", "minus", "restart", "garage", "steering", "keyboard", "gamepad", "warning",
};

TEST(GameIcons, EveryIconHasAShapeThatStaysInsideItsSquare) {
    RegisterGameIcons();
    for (const char* name : kNeeded) {
        SCOPED_TRACE(name);
        const eng::IconShape* icon = eng::FindIcon(name);
        ASSERT_NE(icon, nullptr);
        // Solid enough to read (a sixteenth of the square at least) and clear of the edge,
        // where a grown shadow must still fit.
        int inside = 0;
        float edge = 1e9f;
        constexpr int n = 64;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Samples lie at cell centres, so x = 0 gives -0.984 and x = 63 gives 0.984.
                const eng::Vec2 p{(x + 0.5f) / n * 2 - 1, (y + 0.5f) / n * 2 - 1};
                if (icon->Distance(p) < 0) ++inside;
                if (x == 0 || y == 0 || x == n - 1 || y == n - 1)
                    edge = std::min(edge, icon->Distance(p * (1.0f / (1 - 0.5f / n))));
            }
        EXPECT_GT(inside, n * n / 16);
        EXPECT_GT(edge, 0.0f);
    }
}

// TRUCK_ICON_SHEET=file.png writes every icon, for a look at the set.
TEST(GameIcons, SheetForALook) {
    const char* path = std::getenv("TRUCK_ICON_SHEET");
    if (!path) GTEST_SKIP() << "set TRUCK_ICON_SHEET to write the sheet";
    RegisterGameIcons();
    const auto names = eng::IconNames();
    constexpr int cell = 96, cols = 8;
    eng::render::PixelBuffer sheet;
    sheet.width = cell * cols;
    // Rounds up so that a part-filled last row has room: 41 names give (41 + 7) / 8 = 6 rows.
    sheet.height = cell * static_cast<int>((names.size() + cols - 1) / cols);
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 60);
    for (size_t i = 0; i < names.size(); ++i) {
        const eng::IconShape& icon = *eng::FindIcon(names[i]);
        const int ox = static_cast<int>(i % cols) * cell, oy = static_cast<int>(i / cols) * cell;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                // A cell spans -1.2 to 1.2, which leaves a margin around the square. The y axis is
                // flipped because pixel rows run downwards.
                const eng::Vec2 p{(x + 0.5f) / cell * 2.4f - 1.2f, 1.2f - (y + 0.5f) / cell * 2.4f};
                // One pixel is 2.4 / 96 = 0.025 units. Cover is 0.5 on the outline, 1 from half a
                // pixel inside and 0 from half a pixel outside.
                const float cover = std::clamp(0.5f - icon.Distance(p) / (2.4f / cell), 0.0f, 1.0f);
                uint8_t* px = &sheet.rgba[(static_cast<size_t>(oy + y) * sheet.width + ox + x) * 4];
                for (int c = 0; c < 3; ++c) px[c] = static_cast<uint8_t>(60 + cover * 195);
                px[3] = 255;
            }
    }
    ASSERT_TRUE(sheet.WritePng(path));
}

}  // namespace
