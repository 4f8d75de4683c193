#pragma once
// Glyphs of the interface's fonts in one single-channel texture image, as signed
// distances, so one rasterisation serves every font size, scale tween and world-space
// label. A glyph is rasterised the first time it is asked for; the image grows (taller)
// when it is full. Faces are tried in order: the first that has a code point draws it,
// the first face's "missing" box draws what none has.
#include "engine/math/Math.h"
#include "engine/ui_render/FontFace.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

struct Glyph {
    float advance = 0;           // em
    Vec2 boxMin{0}, boxMax{0};   // the bitmap's quad around the pen, em, y up
    glm::ivec2 atlasPos{0};      // pixels from the image's top left
    glm::ivec2 atlasSize{0};     // 0 for glyphs with nothing to draw
    int face = -1;               // -1: no face had it (the missing box)
    int index = 0;               // glyph index in its face
};

class GlyphAtlas {
public:
    static constexpr float kEmPixels = 36;  // rasterisation size
    static constexpr int kPadding = 4;      // distance range around each outline, pixels
    static constexpr int kWidth = 1024;
    static constexpr int kInitialHeight = 256;
    static constexpr int kMaxHeight = 4096;
    // Icons: the -1..1 square of an icon shape, and the distance range around it (wide,
    // so a shadow or outline can grow the shape).
    static constexpr int kIconPixels = 80;
    static constexpr int kIconPadding = 10;

    // The standard interface fonts: DejaVu Sans (Latin, Cyrillic), then WenQuanYi Micro
    // Hei (Chinese), found under the system's font folders on first use. A missing Latin
    // font is an error (see standardFontsError); a missing Chinese one a warning.
    static GlyphAtlas& Shared();
    const std::string& standardFontsError() const { return fontsError_; }

    GlyphAtlas();
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    void AddFace(std::unique_ptr<FontFace> face);
    bool hasFonts() const { return !faces_.empty(); }
    const FontFace* face(int i) const { return i >= 0 && i < static_cast<int>(faces_.size()) ? faces_[i].get() : nullptr; }

    const Glyph& Get(char32_t codePoint);
    float Kerning(const Glyph& left, const Glyph& right) const;
    // A registered icon (engine/ui/Icons.h), rasterised on first use; its box is in icon
    // units (the shape's -1..1 square plus the padding). Unknown names give an empty glyph
    // (warned once).
    const Glyph& Icon(std::string_view name);
    // Of the first face, em.
    float ascent() const;
    float descent() const;
    float lineHeight() const;

    int width() const { return kWidth; }
    int height() const { return height_; }
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Bumped whenever pixels change; rows [dirtyTop, dirtyBottom) changed since MarkClean.
    uint64_t version() const { return version_; }
    int dirtyTop() const { return dirtyTop_; }
    int dirtyBottom() const { return dirtyBottom_; }
    void MarkClean();

private:
    bool LoadStandardFonts();
    Glyph Rasterise(int face, int index);
    bool Store(const std::vector<uint8_t>& pixels, int w, int h, glm::ivec2& pos);
    bool Place(int w, int h, glm::ivec2& pos);

    std::vector<std::unique_ptr<FontFace>> faces_;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, Glyph> byFaceGlyph_;
    std::unordered_map<std::string, Glyph> icons_;  // glyphs shared by code points (the missing box)
    mutable std::unordered_map<uint64_t, float> kerning_;
    std::vector<uint8_t> pixels_;
    int height_ = kInitialHeight;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    uint64_t version_ = 1;
    int dirtyTop_ = 0, dirtyBottom_ = 0;
    bool fullWarned_ = false;
    std::string fontsError_;
};

}  // namespace eng
