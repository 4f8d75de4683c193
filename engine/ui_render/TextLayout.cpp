/*
 * Turns UTF-8 text into positioned glyph quads inside a rectangle. PlaceLines decodes the text and
 * runs a pen along each line from x = 0, wrapping where asked; LayoutText then moves each line's
 * glyphs to their aligned place. The two steps are separate because centring and right alignment
 * need a line's final width, and vertical alignment needs the number of lines. MeasureText runs
 * the same layout and keeps just the size.
 */
#include "engine/ui_render/TextLayout.h"

#include "engine/ui_render/Utf8.h"

#include <algorithm>

namespace eng {

namespace {

// A tab is four spaces wide wherever it stands; there are no tab stops.
constexpr int kTabSpaces = 4;

enum class HAlign { Left, Center, Right };
enum class VAlign { Upper, Middle, Lower };

HAlign Horizontal(TextAlignment a) {
    switch (a) {
        case TextAlignment::UpperCenter:
        case TextAlignment::MiddleCenter:
        case TextAlignment::LowerCenter: return HAlign::Center;
        case TextAlignment::UpperRight:
        case TextAlignment::MiddleRight:
        case TextAlignment::LowerRight: return HAlign::Right;
        default: return HAlign::Left;
    }
}

VAlign Vertical(TextAlignment a) {
    switch (a) {
        case TextAlignment::MiddleLeft:
        case TextAlignment::MiddleCenter:
        case TextAlignment::MiddleRight: return VAlign::Middle;
        case TextAlignment::LowerLeft:
        case TextAlignment::LowerCenter:
        case TextAlignment::LowerRight: return VAlign::Lower;
        default: return VAlign::Upper;
    }
}

struct Line {
    size_t first = 0, count = 0;  // placed glyphs
    float width = 0;
};

// A line may break before an ideograph as well as after a space (Chinese has no spaces).
bool BreaksBefore(char32_t cp) { return (cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF); }

// Glyphs of every line with the pen starting at x = 0 on a baseline at y = 0; with a
// `wrapWidth` over 0, a line that would grow past it breaks at its last chance to.
void PlaceLines(GlyphAtlas& atlas, std::string_view utf8, float fontSize, float wrapWidth,
                std::vector<PlacedGlyph>& glyphs, std::vector<Line>& lines) {
    // Kept between calls, so laying out labels again need not allocate a new buffer.
    thread_local std::vector<char32_t> codes;
    DecodeUtf8(utf8, codes);
    glyphs.clear();
    lines.assign(1, Line{});
    float x = 0;
    // Points into the atlas's cache, whose entries stay put while later Get calls add more.
    const Glyph* previous = nullptr;
    // The last place the current line may break: its width there, and where the rest starts.
    struct Break {
        // First placed glyph of the part that would move down.
        size_t glyph = 0;
        // Width leaves out the space at the break; restX is the pen after it, which becomes x = 0
        // on the new line.
        float width = 0, restX = 0;
        bool any = false;
    } chance;
    auto wrap = [&] {
        // With no chance on the line, a word that is too wide runs on.
        if (wrapWidth <= 0 || x <= wrapWidth || !chance.any) return;
        lines.back().width = chance.width;
        lines.back().count = chance.glyph - lines.back().first;
        lines.push_back({chance.glyph, 0, 0});
        // With advances of 1 and a wrap width of 10, "aaaa bbbbbb" breaks when x reaches 11: the
        // first line keeps width 4, the b glyphs move left by 5 and the pen goes on from 6.
        for (size_t i = chance.glyph; i < glyphs.size(); ++i) glyphs[i].min.x -= chance.restX, glyphs[i].max.x -= chance.restX;
        x -= chance.restX;
        // The moved part holds no later chance, or that one would have been used.
        chance = {};
    };
    auto advance = [&](char32_t cp) {
        const Glyph& g = atlas.Get(cp);
        if (previous) x += atlas.Kerning(*previous, g) * fontSize;
        if (g.atlasSize.x > 0)
            glyphs.push_back({Vec2(x, 0) + g.boxMin * fontSize, Vec2(x, 0) + g.boxMax * fontSize, g.atlasPos, g.atlasSize});
        x += g.advance * fontSize;
        previous = &g;
    };
    for (char32_t cp : codes) {
        // Dropped, so "\r\n" counts as one line break.
        if (cp == '\r') continue;
        if (cp == '\n') {
            lines.back().width = x;
            lines.back().count = glyphs.size() - lines.back().first;
            lines.push_back({glyphs.size(), 0, 0});
            x = 0;
            // No kerning across a line break.
            previous = nullptr;
            chance = {};
            continue;
        }
        if (cp == ' ' || cp == '\t') {
            const float before = x;
            for (int i = 0, n = cp == ' ' ? 1 : kTabSpaces; i < n; ++i) advance(' ');
            // Spaces record a chance but do not wrap themselves, so trailing ones may pass the
            // edge without opening a line.
            chance = {glyphs.size(), before, x, true};
            continue;
        }
        // Set before the ideograph is placed, so one that overflows moves down itself. At x = 0 a
        // break would only leave an empty line.
        if (BreaksBefore(cp) && x > 0) chance = {glyphs.size(), x, x, true};
        advance(cp);
        wrap();
    }
    // The last line has no '\n' to close it. Empty text thus still counts as one line, of width 0.
    lines.back().width = x;
    lines.back().count = glyphs.size() - lines.back().first;
}

}  // namespace

void LayoutText(GlyphAtlas& atlas, std::string_view utf8, float fontSize, TextAlignment alignment, Vec2 rectMin,
                Vec2 rectMax, TextShape& out, bool wrap) {
    thread_local std::vector<Line> lines;
    // A wrap width of 0 turns wrapping off, so a rectangle without width does not wrap either.
    PlaceLines(atlas, utf8, fontSize, wrap ? rectMax.x - rectMin.x : 0.0f, out.glyphs, lines);
    const float lineHeight = atlas.lineHeight() * fontSize;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    float top = rectMax.y;
    switch (Vertical(alignment)) {
        case VAlign::Upper: break;
        // A block 40 high in a rectangle from 0 to 100 gets its top at 70 and its bottom at 30.
        case VAlign::Middle: top = (rectMin.y + rectMax.y + blockHeight) * 0.5f; break;
        case VAlign::Lower: top = rectMin.y + blockHeight; break;
    }
    float widest = 0;
    float baseline = top - atlas.ascent() * fontSize;
    const HAlign h = Horizontal(alignment);
    for (const Line& line : lines) {
        widest = std::max(widest, line.width);
        float left = rectMin.x;
        // A line of 120 in a rectangle from 0 to 100 starts at -10 and runs over by 10 on both
        // sides.
        if (h == HAlign::Center) left = (rectMin.x + rectMax.x - line.width) * 0.5f;
        if (h == HAlign::Right) left = rectMax.x - line.width;
        for (size_t i = line.first; i < line.first + line.count; ++i) {
            out.glyphs[i].min += Vec2(left, baseline);
            out.glyphs[i].max += Vec2(left, baseline);
        }
        baseline -= lineHeight;
    }
    out.size = {widest, blockHeight};
    out.lineCount = static_cast<int>(lines.size());
}

Vec2 MeasureText(GlyphAtlas& atlas, std::string_view utf8, float fontSize) {
    TextShape shape;
    // An empty rectangle will do: the size depends on the lines alone, not on where they are put.
    LayoutText(atlas, utf8, fontSize, TextAlignment::UpperLeft, Vec2(0), Vec2(0), shape);
    return shape.size;
}

}  // namespace eng
