/*
 * Turns code points and icon names into cached Glyph records whose bitmaps are packed into one
 * growing image. Get finds the face and glyph index, Rasterise renders that glyph, and Store
 * copies it to the spot Place picks; Icon computes its own distance bitmap and takes the same
 * Store path. A change of pixels widens the dirty row range and bumps the version, so a texture
 * can be brought up to date with few rows and then acknowledged with MarkClean. Failures are
 * cached like successes, so a glyph that found no room stays blank.
 */
#include "engine/ui_render/GlyphAtlas.h"

#include "engine/core/Log.h"
#include "engine/ui/Icons.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {
constexpr int kGutter = 1;  // empty pixels between glyphs, so filtering does not bleed
}

// Zero means far outside an outline, so unused pixels and gutters draw as nothing.
GlyphAtlas::GlyphAtlas() : pixels_(static_cast<size_t>(kWidth) * kInitialHeight, 0) {}
GlyphAtlas::~GlyphAtlas() = default;

GlyphAtlas& GlyphAtlas::Shared() {
    // The initialiser runs once, on the first call. Its result is not checked here: a failed load
    // leaves its text in fontsError_ and the atlas without faces.
    static GlyphAtlas* atlas = [] {
        auto* a = new GlyphAtlas();  // lives to the end of the process, like the fonts
        a->LoadStandardFonts();
        return a;
    }();
    return *atlas;
}

bool GlyphAtlas::LoadStandardFonts() {
    struct Wanted {
        const char* file;
        const char* package;
        const char* role;
        bool required;
    };
    // The order matters: the first face added gives the line metrics and the missing box, and wins
    // where both have a code point.
    for (const Wanted& w : {Wanted{"DejaVuSans.ttf", "fonts-dejavu-core", "Latin and Cyrillic", true},
                            Wanted{"wqy-microhei.ttc", "fonts-wqy-microhei", "Chinese", false}}) {
        const std::filesystem::path path = FindFontFile(w.file);
        std::string error;
        std::unique_ptr<FontFace> f = path.empty() ? nullptr : FontFace::Load(path, 0, error);
        if (!f) {
            const std::string why = path.empty() ? std::string(w.file) + " not found under /usr/share/fonts" : error;
            const std::string line = std::string("interface font for ") + w.role + " text: " + why +
                                     " (install the Debian package " + w.package + ")";
            if (w.required) {
                fontsError_ = line;
                LogError(line);
                return false;
            }
            LogWarning(line + "; such text shows as boxes");
            continue;
        }
        AddFace(std::move(f));
    }
    return true;
}

// Add faces before asking for glyphs: a code point already cached keeps the face it was resolved
// with.
void GlyphAtlas::AddFace(std::unique_ptr<FontFace> face) {
    if (face) faces_.push_back(std::move(face));
}

float GlyphAtlas::ascent() const { return faces_.empty() ? 0.8f : faces_[0]->ascent(); }
float GlyphAtlas::descent() const { return faces_.empty() ? -0.2f : faces_[0]->descent(); }
float GlyphAtlas::lineHeight() const {
    // The descent is negative, so subtracting it adds the depth below the baseline.
    return faces_.empty() ? 1.2f : faces_[0]->ascent() - faces_[0]->descent() + faces_[0]->lineGap();
}

// Two caches: one by code point, one by face and glyph index, so code points that map to the same
// glyph share one bitmap. The returned reference stays valid while more glyphs are added, since an
// unordered_map does not move its elements.
const Glyph& GlyphAtlas::Get(char32_t codePoint) {
    if (auto it = glyphs_.find(codePoint); it != glyphs_.end()) return it->second;
    int face = -1, index = 0;
    for (size_t i = 0; i < faces_.size() && face < 0; ++i)
        if (int g = faces_[i]->GlyphIndex(codePoint)) face = static_cast<int>(i), index = g;
    // Code points that no face has share the first face's missing box.
    const int drawFace = face < 0 ? 0 : face;
    // Face in the high half, glyph index in the low: face 1 with glyph 5 gives 0x100000005.
    const uint64_t key = (static_cast<uint64_t>(drawFace) << 32) | static_cast<uint32_t>(index);
    auto shared = byFaceGlyph_.find(key);
    if (shared == byFaceGlyph_.end()) shared = byFaceGlyph_.emplace(key, Rasterise(drawFace, index)).first;
    // A copy, because the face can differ per code point: the shared entry names the face that
    // drew it, while a code point no face has must report -1.
    Glyph g = shared->second;
    g.face = face;
    return glyphs_.emplace(codePoint, g).first->second;
}

float GlyphAtlas::Kerning(const Glyph& left, const Glyph& right) const {
    // Kerning tables belong to one face, so pairs across faces, and pairs with a missing box, get
    // none.
    if (left.face < 0 || left.face != right.face) return 0;
    // The font's tables are searched once per pair; labels repeat pairs every frame.
    const uint64_t key = (static_cast<uint64_t>(left.face) << 48) | (static_cast<uint64_t>(left.index & 0xFFFFFF) << 24) |
                         static_cast<uint64_t>(right.index & 0xFFFFFF);
    auto [it, added] = kerning_.try_emplace(key, 0.0f);
    if (added) it->second = faces_[left.face]->Kerning(left.index, right.index);
    return it->second;
}

Glyph GlyphAtlas::Rasterise(int face, int index) {
    Glyph g;
    g.face = face;
    g.index = index;
    // Without faces a glyph is an empty half em, so text still has a width.
    if (faces_.empty()) {
        g.advance = 0.5f;
        return g;
    }
    const FontFace& f = *faces_[face];
    g.advance = f.Advance(index);
    GlyphBitmap bmp;
    // A space ends here with its advance set and atlasSize 0, which tells users to move the pen
    // and draw nothing.
    if (!f.RenderSdf(index, kEmPixels, kPadding, bmp) || bmp.width <= 0 || bmp.height <= 0) return g;
    glm::ivec2 pos;
    if (!Store(bmp.pixels, bmp.width, bmp.height, pos)) return g;
    g.atlasPos = pos;
    g.atlasSize = {bmp.width, bmp.height};
    const float toEm = 1.0f / kEmPixels;
    // Bitmap offsets run y down and the box y up, so the signs flip and bottom and top trade
    // places. With yoff -27 and height 36 the box goes from -9/36 = -0.25 to 27/36 = 0.75 em.
    g.boxMin = Vec2(static_cast<float>(bmp.xoff), -static_cast<float>(bmp.yoff + bmp.height)) * toEm;
    g.boxMax = Vec2(static_cast<float>(bmp.xoff + bmp.width), -static_cast<float>(bmp.yoff)) * toEm;
    return g;
}

const Glyph& GlyphAtlas::Icon(std::string_view name) {
    if (auto it = icons_.find(std::string(name)); it != icons_.end()) return it->second;
    Glyph g;
    g.advance = 1;
    const IconShape* shape = FindIcon(name);
    if (!shape) LogWarning("interface: unknown icon \"" + std::string(name) + "\" drawn as nothing");
    constexpr int size = kIconPixels + 2 * kIconPadding;
    glm::ivec2 pos;
    if (shape) {
        // 128 on the outline, kIconPadding pixels away 0 (outside) or 255 (inside), as glyphs.
        std::vector<uint8_t> pixels(static_cast<size_t>(size) * size);
        const float unitsPerPixel = 2.0f / kIconPixels;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                // Samples at pixel centres, with row 0 at the top. The first column inside the
                // padding, x = 10, lies at 0.5 * 0.025 - 1 = -0.9875.
                const Vec2 p{(static_cast<float>(x - kIconPadding) + 0.5f) * unitsPerPixel - 1,
                             1 - (static_cast<float>(y - kIconPadding) + 0.5f) * unitsPerPixel};
                const float pixelsOut = shape->Distance(p) / unitsPerPixel;
                // 5 pixels outside gives 128 - 5 * 128 / 10 = 64.
                const float v = 128.0f - pixelsOut * 128.0f / kIconPadding;
                pixels[static_cast<size_t>(y) * size + static_cast<size_t>(x)] =
                    static_cast<uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
            }
        if (Store(pixels, size, size, pos)) {
            g.atlasPos = pos;
            g.atlasSize = {size, size};
            // The padding counts in icon units too: 1 + 20 / 80 = 1.25, so the quad covers the
            // whole 100 pixel bitmap.
            const float edge = 1.0f + 2.0f * kIconPadding / kIconPixels;
            g.boxMin = Vec2(-edge);
            g.boxMax = Vec2(edge);
        }
    }
    return icons_.emplace(std::string(name), g).first->second;
}

bool GlyphAtlas::Store(const std::vector<uint8_t>& pixels, int w, int h, glm::ivec2& pos) {
    if (!Place(w, h, pos)) {
        if (!fullWarned_) LogWarning("interface glyph atlas is full; new glyphs show as blanks");
        fullWarned_ = true;
        return false;
    }
    for (int y = 0; y < h; ++y)
        std::memcpy(&pixels_[static_cast<size_t>(pos.y + y) * kWidth + static_cast<size_t>(pos.x)],
                    &pixels[static_cast<size_t>(y) * static_cast<size_t>(w)], static_cast<size_t>(w));
    // Equal top and bottom mean nothing is dirty, so the range starts afresh; otherwise it grows
    // to take in the new rows. From clean, rows 30 to 50 and then 10 to 25 give 10 to 50.
    dirtyTop_ = dirtyTop_ == dirtyBottom_ ? pos.y : std::min(dirtyTop_, pos.y);
    dirtyBottom_ = std::max(dirtyBottom_, pos.y + h);
    ++version_;
    return true;
}

// Packs left to right on shelves. A shelf is as high as its tallest entry, and the next one starts
// below it.
bool GlyphAtlas::Place(int w, int h, glm::ivec2& pos) {
    if (w + kGutter > kWidth) return false;
    if (shelfX_ + w + kGutter > kWidth) {  // next shelf
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h + kGutter > height_) {
        if (height_ >= kMaxHeight) return false;
        height_ *= 2;
        // The width is fixed, so growing only appends rows: existing pixels and the positions
        // already handed out stay right.
        pixels_.resize(static_cast<size_t>(kWidth) * static_cast<size_t>(height_), 0);
        dirtyTop_ = 0;  // the whole image is new to the texture
        dirtyBottom_ = height_;
        ++version_;
    }
    pos = {shelfX_, shelfY_};
    shelfX_ += w + kGutter;
    shelfHeight_ = std::max(shelfHeight_, h + kGutter);
    return true;
}

// Both go to 0, not just to equal values: Store takes the maximum with the old bottom, which must
// not hold the range open.
void GlyphAtlas::MarkClean() { dirtyTop_ = dirtyBottom_ = 0; }

}  // namespace eng
