/*
 * Checks how text is broken into lines, placed in a rectangle and decoded from UTF-8. The wrapping
 * tests first measure a sample string unwrapped and use that width as the limit for the real
 * layout, so the expected lines follow from the font and not from fixed pixel numbers. Lines are
 * then read back as strings from the layout's flat glyph array.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/FontAtlas.h"
#include "engine/ui/TextLayout.h"

namespace Engine {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also skips the test body, so even the decoding test, which measures
        // nothing, does not run without the font.
        if (!fonts.HasFont(FontWeight::Regular)) {
            GTEST_SKIP() << "DejaVu Sans is not installed";
        }
    }

    // With wrapping off and a huge limit this is the natural width of the text on one line, at the
    // size the layouts under test use.
    float Width(const std::string& text) const {
        return TextLayout::Build(fonts, text, FontWeight::Regular, kSize, 1e9f, false).width;
    }
    // A line is a range in the shared glyph array, given by firstGlyph and glyphCount. The cast to
    // char suits ASCII text only, and the line index must be below lines.size().
    std::string LineText(const TextLayout& layout, std::size_t line) const {
        std::string out;
        const TextLayout::Line& l = layout.lines[line];
        for (int i = 0; i < l.glyphCount; ++i) {
            out += static_cast<char>(layout.glyphs[static_cast<std::size_t>(l.firstGlyph + i)].codePoint);
        }
        return out;
    }

    static constexpr int kSize = 32;
    FontAtlas fonts;
};

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheWidth) {
    struct Case {
        const char* text;
        const char* fitsOn;  ///< the first line the width is made for
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"aaa bbb ccc", "aaa bbb", {"aaa bbb", "ccc"}},
        {"aaa bbb ccc", "bbb", {"aaa", "bbb", "ccc"}},  // "b" is the widest of the three
        {"aaa   bbb", "bbb", {"aaa", "bbb"}},           // the spaces at a break are dropped
        {"one\ntwo three", "two three", {"one", "two three"}},
        {"Sapphire (buy this in shop)", "Sapphire (buy", {"Sapphire (buy", "this in shop)"}},
    };
    for (const Case& c : cases) {
        // Half a pixel of slack keeps rounding from pushing the sample itself over the limit, yet
        // leaves no room for another character.
        const float width = Width(c.fitsOn) + 0.5f;
        const TextLayout layout = TextLayout::Build(fonts, c.text, FontWeight::Regular, kSize, width, true);
        // A wrong count has to end the test here, before the loop indexes a line that does not
        // exist.
        ASSERT_EQ(layout.lines.size(), c.lines.size()) << c.text;
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            EXPECT_EQ(LineText(layout, i), c.lines[i]) << c.text;
            EXPECT_LE(layout.lines[i].width, width) << c.text;
        }
        // Line height counts only from baseline to baseline: three lines take 2 line heights plus
        // one ascent and one descent. Descent is a positive depth, so it is added.
        EXPECT_NEAR(layout.height,
                    static_cast<float>(c.lines.size() - 1) * layout.lineHeight +
                        fonts.LineMetrics(FontWeight::Regular, kSize).ascent +
                        fonts.LineMetrics(FontWeight::Regular, kSize).descent,
                    1e-3f);
    }
}

TEST_F(TextLayoutTest, AWordWiderThanTheLineBreaksBetweenCharacters) {
    // Ten characters with room for four give 4 + 4 + 2.
    const float width = Width("abcd") + 0.5f;
    const TextLayout layout = TextLayout::Build(fonts, "abcdefghij", FontWeight::Regular, kSize, width, true);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_EQ(LineText(layout, 0), "abcd");
    EXPECT_EQ(LineText(layout, 1), "efgh");
    EXPECT_EQ(LineText(layout, 2), "ij");
    // Narrower than one character still places one per line.
    const TextLayout narrow = TextLayout::Build(fonts, "abc", FontWeight::Regular, kSize, 1, true);
    EXPECT_EQ(narrow.lines.size(), 3u);
    EXPECT_EQ(narrow.glyphs.size(), 3u);
}

TEST_F(TextLayoutTest, WithoutWrapOnlyNewlinesBreak) {
    const TextLayout layout =
        TextLayout::Build(fonts, "a long line\nnext", FontWeight::Regular, kSize, 10, false);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(LineText(layout, 0), "a long line");
    EXPECT_GT(layout.width, 10);
}

TEST_F(TextLayoutTest, PlacesEachLineByItsAlignment) {
    // With y growing upwards, the top edge is at 200 + 300 = 500 and the centre at (300, 350).
    const Rect rect(100, 200, 400, 300);
    const FontAtlas::Metrics metrics = fonts.LineMetrics(FontWeight::Regular, kSize);
    struct Case {
        TextAlignment horizontal;
        TextVerticalAlignment vertical;
    };
    const Case cases[] = {
        {TextAlignment::Left, TextVerticalAlignment::Top},
        {TextAlignment::Center, TextVerticalAlignment::Middle},
        {TextAlignment::Right, TextVerticalAlignment::Bottom},
        {TextAlignment::Left, TextVerticalAlignment::Bottom},
        {TextAlignment::Right, TextVerticalAlignment::Top},
    };
    for (const Case& c : cases) {
        // Place changes the layout, so each case starts from a newly built one.
        TextLayout layout =
            TextLayout::Build(fonts, "Order\n3 / 8", FontWeight::Regular, kSize, rect.width, true);
        layout.Place(rect, c.horizontal, c.vertical);
        for (const TextLayout::Line& line : layout.lines) {
            const float left = layout.glyphs[static_cast<std::size_t>(line.firstGlyph)].penX;
            const float right = left + line.width;
            switch (c.horizontal) {
                case TextAlignment::Left:
                    EXPECT_NEAR(left, rect.x, 1.0f);
                    break;
                case TextAlignment::Center:
                    EXPECT_NEAR((left + right) / 2, rect.Center().x, 1.0f);
                    break;
                case TextAlignment::Right:
                    EXPECT_NEAR(right, rect.x + rect.width, 1.0f);
                    break;
            }
        }
        // The first glyph sits on the top line and the last on the bottom line, so their baselines
        // give the edges of the whole block.
        const float top = layout.glyphs.front().baselineY + metrics.ascent;
        const float bottom = layout.glyphs.back().baselineY - metrics.descent;
        EXPECT_NEAR(top - bottom, layout.height, 1.0f);
        switch (c.vertical) {
            case TextVerticalAlignment::Top:
                EXPECT_NEAR(top, rect.y + rect.height, 1.0f);
                break;
            case TextVerticalAlignment::Middle:
                EXPECT_NEAR((top + bottom) / 2, rect.Center().y, 1.0f);
                break;
            case TextVerticalAlignment::Bottom:
                EXPECT_NEAR(bottom, rect.y, 1.0f);
                break;
        }
        for (const TextLayout::PlacedGlyph& g : layout.glyphs) {
            EXPECT_EQ(g.penX, std::round(g.penX)) << "pens on whole pixels";
        }
    }
}

TEST_F(TextLayoutTest, DecodesUtf8AndReplacesMalformedBytes) {
    EXPECT_EQ(TextLayout::Decode("a\xc3\xa9\xe2\x82\xac"), (std::vector<char32_t>{U'a', 0xe9, 0x20ac}));
    // The literal is split because a hex escape swallows every hex digit after it, and b is one.
    EXPECT_EQ(TextLayout::Decode("\xff"
                                 "b"),
              (std::vector<char32_t>{0xfffd, U'b'}));
    // A three-byte sequence cut short after two bytes yields one replacement per byte, not one for
    // the pair.
    EXPECT_EQ(TextLayout::Decode("\xe2\x82"), (std::vector<char32_t>{0xfffd, 0xfffd}));
}

}  // namespace
}  // namespace Engine
