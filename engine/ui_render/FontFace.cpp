/*
 * Loads one face of a TrueType file through stb_truetype and answers glyph, metric and bitmap
 * queries on it. Load reads the file into memory, lets stb parse it and stores the vertical
 * metrics; the const queries then read that parsed state and scale font units to em. A caller
 * turns a code point into a glyph index with GlyphIndex and hands that index to the other queries.
 * FindFontFile stands apart: it locates a file by name, and its result can go to Load.
 */
#include "engine/ui_render/FontFace.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace eng {

struct FontFace::Impl {
    // stb's font info keeps a pointer into these bytes, so they must stay in place and unresized
    // for as long as the face is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    // One font unit in em: 1/2048 for a face with 2048 units per em, so an advance of 1024 units
    // becomes 0.5.
    float unitsToEm = 0;
};

FontFace::FontFace() : impl_(std::make_unique<Impl>()) {}
FontFace::~FontFace() = default;

std::unique_ptr<FontFace> FontFace::Load(const std::filesystem::path& file, int faceIndex, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read font file " + file.string();
        return nullptr;
    }
    std::unique_ptr<FontFace> f(new FontFace());
    // Read at its size: a font file is megabytes, kept for the whole run.
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (!ec) {
        f->impl_->data.resize(static_cast<size_t>(size));
        in.read(reinterpret_cast<char*>(f->impl_->data.data()), static_cast<std::streamsize>(size));
    }
    // A read that comes up short sets the stream's fail state, so it is refused here as well.
    if (ec || !in) {
        error = "cannot read font file " + file.string();
        return nullptr;
    }
    const unsigned char* bytes = f->impl_->data.data();
    // A plain font file has only face 0, at offset 0. In a collection the index picks an entry,
    // and one out of range gives a negative offset.
    const int offset = stbtt_GetFontOffsetForIndex(bytes, faceIndex);
    if (offset < 0 || !stbtt_InitFont(&f->impl_->info, bytes, offset)) {
        error = file.string() + " is no TrueType font (or has no face " + std::to_string(faceIndex) + ")";
        return nullptr;
    }
    f->impl_->unitsToEm = stbtt_ScaleForMappingEmToPixels(&f->impl_->info, 1.0f);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&f->impl_->info, &ascent, &descent, &gap);
    f->ascent_ = static_cast<float>(ascent) * f->impl_->unitsToEm;
    f->descent_ = static_cast<float>(descent) * f->impl_->unitsToEm;
    f->lineGap_ = static_cast<float>(gap) * f->impl_->unitsToEm;
    return f;
}

int FontFace::GlyphIndex(char32_t codePoint) const {
    return stbtt_FindGlyphIndex(&impl_->info, static_cast<int>(codePoint));
}

float FontFace::Advance(int glyph) const {
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&impl_->info, glyph, &advance, &bearing);
    return static_cast<float>(advance) * impl_->unitsToEm;
}

float FontFace::Kerning(int left, int right) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&impl_->info, left, right)) * impl_->unitsToEm;
}

bool FontFace::RenderSdf(int glyph, float emPixels, int padding, GlyphBitmap& out) const {
    // Cleared first, so a glyph without an outline leaves an empty bitmap and nothing of the last
    // one.
    out = {};
    const float scale = impl_->unitsToEm * emPixels;
    // 128 on the outline; `padding` pixels away reaches 0 (outside) or 255 (inside).
    const float perPixel = 128.0f / static_cast<float>(padding);
    // With a padding of 4 the value changes by 32 per pixel: 2 pixels inside the outline gives
    // 192, 2 outside gives 64. The padding must be above 0, as it is the divisor.
    unsigned char* sdf = stbtt_GetGlyphSDF(&impl_->info, scale, glyph, padding, 128, perPixel, &out.width, &out.height,
                                           &out.xoff, &out.yoff);
    if (!sdf) return false;
    out.pixels.assign(sdf, sdf + static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    // The bitmap is stb's allocation, so stb frees it once its pixels are copied.
    stbtt_FreeSDF(sdf, nullptr);
    return true;
}

std::filesystem::path FindFontFile(const std::string& fileName) {
    namespace fs = std::filesystem;
    std::vector<fs::path> roots;
    if (const char* dir = std::getenv("TRUCK_FONT_DIR"); dir && *dir) roots.emplace_back(dir);
    roots.emplace_back("/usr/share/fonts");
    roots.emplace_back("/usr/local/share/fonts");
    if (const char* home = std::getenv("HOME"); home && *home) roots.push_back(fs::path(home) / ".local/share/fonts");
    std::error_code ec;
    // Where the packages put them (Debian first), so the usual case needs no search.
    for (const char* sub : {"truetype/dejavu", "TTF", "dejavu", "truetype/wqy", "wenquanyi/wqy-microhei", "wqy-microhei", ""})
        for (const fs::path& root : roots)
            if (fs::path p = root / sub / fileName; fs::is_regular_file(p, ec)) return p;
    // Slow fallback: walk the tree under each root in turn and take the first regular file of that
    // name.
    for (const fs::path& root : roots) {
        if (!fs::is_directory(root, ec)) continue;
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec))
            if (it->path().filename() == fileName && it->is_regular_file(ec)) return it->path();
    }
    return {};
}

}  // namespace eng
