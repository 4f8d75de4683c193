#pragma once
// One TrueType face (a .ttf file, or one face of a .ttc collection), read with
// stb_truetype. Metrics are in em units (1 = the font size), y up from the baseline.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// A glyph as a signed-distance bitmap: 128 on the outline, rising to 255 `padding`
// pixels inside it and falling to 0 as far outside. The offsets place the bitmap's top
// left relative to the pen position, in pixels, y down.
struct GlyphBitmap {
    int width = 0, height = 0;
    int xoff = 0, yoff = 0;
    std::vector<uint8_t> pixels;
};

class FontFace {
public:
    // Null with `error` set when the file cannot be read or is no font.
    static std::unique_ptr<FontFace> Load(const std::filesystem::path& file, int faceIndex, std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // The face's glyph for a code point; 0 (the "missing" glyph) if it has none.
    int GlyphIndex(char32_t codePoint) const;
    float Advance(int glyph) const;
    float Kerning(int left, int right) const;
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }  // below the baseline: negative
    float lineGap() const { return lineGap_; }
    // False for glyphs with no outline (spaces).
    bool RenderSdf(int glyph, float emPixels, int padding, GlyphBitmap& out) const;

private:
    struct Impl;
    FontFace();
    std::unique_ptr<Impl> impl_;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
};

// The path of a font file by its file name: first in the folders where Debian and
// other distributions put it, then anywhere under the usual font roots (and the folder
// in TRUCK_FONT_DIR, searched first). Empty if it is nowhere.
std::filesystem::path FindFontFile(const std::string& fileName);

}  // namespace eng
