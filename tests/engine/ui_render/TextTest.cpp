// Text shaping and measuring on the system's interface fonts (installed by
// scripts/deps.sh), without a window.
#include "engine/ui_render/GlyphAtlas.h"
#include "engine/ui_render/TextLayout.h"
#include "engine/ui_render/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace eng;

namespace {

TEST(Utf8, DecodesEveryLengthAndMarksBadBytes) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<char32_t> codes;
    };
    // Each byte that cannot be decoded gives its own replacement character, and decoding resumes
    // at the next byte. The three-byte surrogate therefore gives three marks, and the two bytes
    // left of a cut sequence give two.
    const Case cases[] = {
        {"ascii", "T$5", {'T', '$', '5'}},
        {"Cyrillic", "Гр", {0x0413, 0x0440}},
        {"Chinese", "货物", {0x8D27, 0x7269}},
        {"four bytes", "\xF0\x9F\x9A\x9A", {0x1F69A}},
        {"stray continuation", "a\x80z", {'a', kReplacementChar, 'z'}},
        {"overlong slash", "\xC0\xAF", {kReplacementChar, kReplacementChar}},
        {"surrogate", "\xED\xA0\x80", {kReplacementChar, kReplacementChar, kReplacementChar}},
        {"cut short", "ok\xE8\xB4", {'o', 'k', kReplacementChar, kReplacementChar}},
    };
    // The vector is shared by the cases, so DecodeUtf8 has to replace its contents; appending
    // would fail from the second case on.
    std::vector<char32_t> out;
    for (const Case& c : cases) {
        DecodeUtf8(c.bytes, out);
        EXPECT_EQ(out, c.codes) << c.what;
    }
}

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test measures with
        // an atlas that has no fonts.
        if (!atlas.hasFonts()) FAIL() << atlas.standardFontsError();
    }
    // The shared atlas may already hold glyphs from other tests, so tests on this fixture must not
    // assume an empty image or fixed glyph positions.
    GlyphAtlas& atlas = GlyphAtlas::Shared();
};

TEST_F(TextTest, LatinCyrillicAndChineseComeFromTheirFaces) {
    EXPECT_EQ(atlas.Get('A').face, 0);
    EXPECT_EQ(atlas.Get(0x0416).face, 0) << "Cyrillic Zhe from DejaVu";
    ASSERT_NE(atlas.face(1), nullptr) << "the Chinese face (fonts-wqy-microhei) is missing";
    const Glyph& zh = atlas.Get(0x8D27);
    EXPECT_EQ(zh.face, 1);
    EXPECT_GT(zh.atlasSize.x, 0);
    // A code point no face has draws the first face's box, rasterised once for all.
    const Glyph& none1 = atlas.Get(0xE012);
    // The first reference is still read after this second Get, so adding a glyph must not move
    // those already handed out.
    const Glyph& none2 = atlas.Get(0xE013);
    // Face -1 records that no face has the character, although the glyph still has an image to
    // draw.
    EXPECT_EQ(none1.face, -1);
    EXPECT_GT(none1.atlasSize.x, 0);
    EXPECT_EQ(none1.atlasPos, none2.atlasPos);
    EXPECT_EQ(atlas.Get(' ').atlasSize, glm::ivec2(0)) << "spaces only move the pen";
}

TEST_F(TextTest, MeasuringAddsAdvancesAndKerningAndStacksLines) {
    const float size = 40;
    const Glyph& a = atlas.Get('A');
    const Glyph& v = atlas.Get('V');
    const Vec2 av = MeasureText(atlas, "AV", size);
    // Advances and kerning are stored per em and become lengths when multiplied by the size. The
    // last glyph's full advance counts too, not just its visible box.
    EXPECT_NEAR(av.x, (a.advance + atlas.Kerning(a, v) + v.advance) * size, 1e-3);
    EXPECT_LT(atlas.Kerning(a, v), 0) << "DejaVu pulls A and V together";
    EXPECT_NEAR(av.y, atlas.lineHeight() * size, 1e-3);
    EXPECT_NEAR(MeasureText(atlas, "AV", 2 * size).x, 2 * av.x, 1e-3) << "the em scales";
    const Vec2 two = MeasureText(atlas, "AV\nA", size);
    EXPECT_NEAR(two.x, av.x, 1e-3) << "the widest line";
    EXPECT_NEAR(two.y, 2 * av.y, 1e-3);
    // Empty text is zero wide but still one line high, so a layout keeps room for it.
    EXPECT_EQ(MeasureText(atlas, "", size), Vec2(0, atlas.lineHeight() * size));
    EXPECT_GT(MeasureText(atlas, "груз", size).x, 2 * size);
    // Four glyphs at size 40 come to about 160 units, with 4 units of tolerance.
    EXPECT_NEAR(MeasureText(atlas, "运送货物", size).x, 4 * size, 0.1f * size) << "Chinese glyphs are an em wide";
}

TEST_F(TextTest, AlignmentPlacesLinesInTheRectangle) {
    const Vec2 lo{0, 0}, hi{400, 200};
    const float size = 30, line = atlas.lineHeight() * size;
    struct Case {
        TextAlignment alignment;
        float left;  // where the line "HH" starts, given its width w
        float leftPerWidth;
        float top;  // the block's top
    };
    // One line is measured because each line is aligned by its own width; the block's height is
    // counted separately, as two lines.
    const Vec2 m = MeasureText(atlas, "HH", size);
    // Y grows upwards, so the top of the rectangle is 200. A centred block two lines high reaches
    // one line above the middle, 100 + line, and each line starts half its width left of 200. At
    // the lower right the block stands on 0, so its top is 2 * line.
    const Case cases[] = {
        {TextAlignment::UpperLeft, 0, 0, 200},
        {TextAlignment::MiddleCenter, 200, -0.5f, 100 + line},  // two lines
        {TextAlignment::LowerRight, 400, -1, 2 * line},
    };
    TextShape shape;
    for (const Case& c : cases) {
        LayoutText(atlas, "HH\nHH", size, c.alignment, lo, hi, shape);
        // The line break places no glyph, so glyphs 0 and 1 are the first line and glyph 2 starts
        // the second.
        ASSERT_EQ(shape.glyphs.size(), 4u);
        EXPECT_EQ(shape.lineCount, 2);
        // The baseline lies one ascent under the block's top; boxMin then leads from the pen on
        // the baseline to the corner of the glyph's box.
        const float baseline = c.top - atlas.ascent() * size;
        const Glyph& h = atlas.Get('H');
        EXPECT_NEAR(shape.glyphs[0].min.x, c.left + c.leftPerWidth * m.x + h.boxMin.x * size, 1e-3);
        EXPECT_NEAR(shape.glyphs[0].min.y, baseline + h.boxMin.y * size, 1e-3);
        EXPECT_NEAR(shape.glyphs[2].min.y, baseline - line + h.boxMin.y * size, 1e-3) << "second line below";
    }
}

TEST_F(TextTest, WrappedLinesBreakAtSpacesOrIdeographsAndStayInsideTheWidth) {
    const float size = 20;
    struct Case {
        const char* what;
        std::string text;
        float width;
        bool wrap;
        int lines;
        bool fits = true;  // every line inside the width
    };
    // Widths are given in measured words, so the cases hold whatever the font's exact advances:
    // 1.5 words has room for one, and 2.6 has room for two with their space but not for three.
    const float word = MeasureText(atlas, "cargo", size).x;
    // Text without spaces can break between ideographs: 4.5 ems hold four of them, so eight make
    // two lines. A Latin word wider than the line is left whole and runs over, which is why that
    // case does not claim to fit.
    const Case cases[] = {
        {"unwrapped", "cargo cargo cargo", word * 1.5f, false, 1, false},
        {"a word a line", "cargo cargo cargo", word * 1.5f, true, 3},
        {"two words fit", "cargo cargo cargo", word * 2.6f, true, 2},
        {"breaks kept", "cargo\ncargo cargo", word * 2.6f, true, 2},
        {"a long word runs over", "cargocargo cargo", word * 1.5f, true, 2, false},
        {"Chinese", "运送货物运送货物", size * 4.5f, true, 2},
        {"Cyrillic", "груз груз груз груз", MeasureText(atlas, "груз груз", size).x + 1, true, 2},
    };
    TextShape shape;
    for (const Case& c : cases) {
        LayoutText(atlas, c.text, size, TextAlignment::UpperLeft, Vec2(0), Vec2(c.width, 100), shape, c.wrap);
        EXPECT_EQ(shape.lineCount, c.lines) << c.what;
        if (c.fits) {
            EXPECT_LE(shape.size.x, c.width) << c.what;
        }
        // A glyph's box may reach slightly left of its pen, so 2 units are allowed at size 20; a
        // space carried over to a new line would not show up here.
        for (const PlacedGlyph& g : shape.glyphs) EXPECT_GE(g.min.x, -0.1f * size) << c.what << ": every line starts at the left";
    }
}

TEST(GlyphAtlasGrowth, GrowsTallerOnDemandAndReportsWhatChanged) {
    GlyphAtlas atlas;  // its own image, so other tests' glyphs do not count
    const auto path = FindFontFile("wqy-microhei.ttc");
    ASSERT_FALSE(path.empty()) << "install fonts-wqy-microhei";
    std::string error;
    atlas.AddFace(FontFace::Load(path, 0, error));
    ASSERT_TRUE(atlas.hasFonts()) << error;
    EXPECT_EQ(atlas.height(), GlyphAtlas::kInitialHeight);
    // The version is taken before the first glyph is added, so the increase comes from rasterising
    // it.
    const uint64_t v0 = atlas.version();
    atlas.Get(0x4E00);
    EXPECT_GT(atlas.version(), v0);
    EXPECT_EQ(atlas.dirtyTop(), 0);
    EXPECT_GT(atlas.dirtyBottom(), 0);
    // Clearing the changed rows here makes the range checked below come from the later glyphs and
    // the growth alone.
    atlas.MarkClean();
    // A hundred and fifty Chinese glyphs fill more than the first image.
    for (char32_t cp = 0x4E01; cp < 0x4E01 + 150; ++cp) atlas.Get(cp);
    EXPECT_GT(atlas.height(), GlyphAtlas::kInitialHeight);
    // The image holds one element per pixel, and the buffer has to grow together with the height.
    EXPECT_EQ(atlas.pixels().size(), static_cast<size_t>(atlas.width()) * static_cast<size_t>(atlas.height()));
    EXPECT_EQ(atlas.dirtyTop(), 0) << "a taller image is new from the top";
    EXPECT_EQ(atlas.dirtyBottom(), atlas.height());
    // Placed glyphs never overlap.
    std::vector<const Glyph*> placed;
    // These calls find the 151 glyphs again after the image grew, and the kept pointers must stay
    // valid while the rest are fetched.
    for (char32_t cp = 0x4E00; cp < 0x4E01 + 150; ++cp) placed.push_back(&atlas.Get(cp));
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const Glyph& a = *placed[i];
            const Glyph& b = *placed[j];
            // Two boxes are apart when one ends where the other begins, or before, on either axis;
            // touching edges are allowed.
            const bool apart = a.atlasPos.x + a.atlasSize.x <= b.atlasPos.x || b.atlasPos.x + b.atlasSize.x <= a.atlasPos.x ||
                               a.atlasPos.y + a.atlasSize.y <= b.atlasPos.y || b.atlasPos.y + b.atlasSize.y <= a.atlasPos.y;
            // Stopping at the first overlap avoids a flood of messages from the 11325 pairs.
            ASSERT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
        }
}

TEST(FontFiles, AMissingFontIsAnEmptyPathAndAClearError) {
    EXPECT_TRUE(FindFontFile("NoSuchFont-Regular.ttf").empty());
    std::string error;
    // A failed load returns null and names the path in the error text, so the message tells which
    // file to look for.
    EXPECT_EQ(FontFace::Load("/nonexistent/font.ttf", 0, error), nullptr);
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos) << error;
}

}  // namespace
