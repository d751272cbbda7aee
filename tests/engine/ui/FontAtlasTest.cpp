/*
 * Takes one glyph atlas from its first bake through growth, a full texture and a trim, comparing
 * copied texels rather than coordinates after the growth and after the restart. One reference to
 * the texture is held throughout, so its height and revision show what each step changed. The
 * second case gives the atlas a path without fonts and expects empty answers, with the solid
 * corner still in place.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/ui/FontAtlas.h"

namespace Engine {
namespace {

// Copies the glyph's box out row by row, so the result holds its pixels and not their place in the
// texture. That lets a glyph baked again after Trim() be compared with the first.
std::vector<std::uint8_t> Texels(const FontAtlas& atlas, const FontAtlas::Glyph& g) {
    std::vector<std::uint8_t> out;
    const UiTexture& t = atlas.texture();
    for (int y = g.atlasY; y < g.atlasY + (g.y1 - g.y0); ++y) {
        for (int x = g.atlasX; x < g.atlasX + (g.x1 - g.x0); ++x) {
            out.push_back(t.pixels[static_cast<std::size_t>(y) * t.width + x]);
        }
    }
    return out;
}

TEST(FontAtlasTest, GrowsKeepingItsGlyphsAndStartsAfreshOnceFull) {
    FontAtlas atlas;
    if (!atlas.HasFont(FontWeight::Regular)) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    const UiTexture& texture = atlas.texture();
    EXPECT_EQ(texture.pixels[2 * texture.width + 2], 255) << "the solid corner";
    const FontAtlas::Glyph first = *atlas.Bake(FontWeight::Regular, 40, U'g');
    const std::vector<std::uint8_t> firstTexels = Texels(atlas, first);
    const int startHeight = texture.height;
    const std::uint64_t startRevision = texture.revision;
    EXPECT_EQ(atlas.Bake(FontWeight::Regular, 40, U'g')->atlasX, first.atlasX) << "baked once";
    EXPECT_EQ(texture.revision, startRevision);

    // Ever larger sizes until the texture is at its largest and full.
    int size = 41;
    for (; size <= FontAtlas::kMaxPixelSize && texture.height < 4096; size += 3) {
        atlas.Bake(FontWeight::Bold, size, U'W');
    }
    EXPECT_GT(texture.height, startHeight);
    EXPECT_EQ(texture.pixels.size(), static_cast<std::size_t>(texture.width) * texture.height);
    EXPECT_EQ(Texels(atlas, first), firstTexels) << "growing keeps the glyphs where they were";
    EXPECT_GT(texture.revision, startRevision);

    // Carries on from the size the loop above stopped at, using up the remaining room; the
    // returned glyphs are ignored because only the space they take matters.
    for (; size <= FontAtlas::kMaxPixelSize; ++size) {
        atlas.Bake(FontWeight::Bold, size, U'M');
    }
    const std::uint64_t fullRevision = texture.revision;
    atlas.Trim();
    EXPECT_EQ(texture.height, startHeight) << "a full texture starts again";
    EXPECT_GT(texture.revision, fullRevision);
    const FontAtlas::Glyph again = *atlas.Bake(FontWeight::Regular, 40, U'g');
    EXPECT_EQ(Texels(atlas, again), firstTexels);
}

TEST(FontAtlasTest, AMissingFontMeasuresNothingAndBakesNothing) {
    FontAtlas atlas("/nonexistent");
    EXPECT_FALSE(atlas.HasFont(FontWeight::Regular));
    EXPECT_EQ(atlas.Bake(FontWeight::Regular, 20, U'a'), nullptr);
    EXPECT_EQ(atlas.Advance(FontWeight::Regular, 20, U'a'), 0);
    EXPECT_EQ(atlas.texture().pixels[2 * atlas.texture().width + 2], 255) << "shapes still draw";
}

}  // namespace
}  // namespace Engine
