#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace Engine {

enum class FontWeight { Regular, Bold };

// DejaVu Sans (regular and bold, from the system's font folder) rasterised with stb_truetype into one
// coverage texture. Glyphs are baked on first use at the exact pixel size they are drawn at, so text
// stays crisp at every canvas scale. The texture's top-left 4 x 4 texels are opaque: shapes sample
// them, so shapes and text share one texture (and one draw call).
class FontAtlas {
public:
    // A baked glyph: its bitmap's box relative to the pen on the baseline (pixels, y down) and its
    // place in the texture (texels).
    struct Glyph {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;
        int y1 = 0;
        int atlasX = 0;
        int atlasY = 0;
        float advance = 0;  ///< pixels
    };
    // Vertical metrics at one pixel size, pixels: ascent above and descent below the baseline (both
    // positive), lineHeight from baseline to baseline.
    struct Metrics {
        float ascent = 0;
        float descent = 0;
        float lineHeight = 0;
    };

    // Loads the two fonts from `directory` (DejaVuSans.ttf, DejaVuSans-Bold.ttf); a missing file logs
    // once and leaves that weight without glyphs (texts in it draw nothing and measure 0 wide).
    explicit FontAtlas(const std::string& directory = kDefaultDirectory);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    static constexpr const char* kDefaultDirectory = "/usr/share/fonts/truetype/dejavu";
    static constexpr int kMaxPixelSize = 512;  ///< Larger sizes are baked at this one.

    bool HasFont(FontWeight weight) const;
    Metrics LineMetrics(FontWeight weight, int pixelSize) const;
    // Advance of the code point in pixels at the size, without baking it.
    float Advance(FontWeight weight, int pixelSize, char32_t codePoint) const;
    float Kerning(FontWeight weight, int pixelSize, char32_t left, char32_t right) const;
    // The glyph baked at the size (baking it now if needed); nullptr without the font.
    const Glyph* Bake(FontWeight weight, int pixelSize, char32_t codePoint);

    // Drops every baked glyph once the texture has filled up: call between frames, never while
    // glyph pointers of the current frame are held.
    void Trim();

    const UiTexture& texture() const { return _texture; }
    // Texel coordinates of the middle of the opaque corner (for untextured shapes).
    static constexpr float kSolidTexel = 2.0f;

private:
    struct Face;

    const Face* FaceOf(FontWeight weight) const;
    bool Reserve(int width, int height, int& x, int& y);
    void Reset();

    std::vector<std::unique_ptr<Face>> _faces;  // indexed by FontWeight
    std::map<std::uint64_t, Glyph> _glyphs;
    UiTexture _texture;
    int _shelfX = 0;
    int _shelfY = 0;
    int _shelfHeight = 0;
    bool _full = false;
};

}  // namespace Engine
