#pragma once
// Places a label's glyphs in its rectangle: UTF-8, '\n' breaks lines. Without `wrap` a line
// longer than the rectangle runs over its sides (evenly for centred text); with it, the
// line breaks after its last space (or before an ideograph) that fits, and only a word
// wider than the rectangle runs over. The font size is the em size in the rectangle's
// units. Everything is y up.
#include "engine/math/Math.h"
#include "engine/ui/Text.h"
#include "engine/ui_render/GlyphAtlas.h"

#include <string_view>
#include <vector>

namespace eng {

struct PlacedGlyph {
    Vec2 min{0}, max{0};  // the glyph's quad, units
    glm::ivec2 atlasPos{0}, atlasSize{0};
};

struct TextShape {
    std::vector<PlacedGlyph> glyphs;  // drawable glyphs only (no spaces)
    Vec2 size{0};                     // widest line x all lines' height
    int lineCount = 0;
};

void LayoutText(GlyphAtlas& atlas, std::string_view utf8, float fontSize, TextAlignment alignment, Vec2 rectMin,
                Vec2 rectMax, TextShape& out, bool wrap = false);
// The size the text takes: its widest line, and its lines' height.
Vec2 MeasureText(GlyphAtlas& atlas, std::string_view utf8, float fontSize);

}  // namespace eng
