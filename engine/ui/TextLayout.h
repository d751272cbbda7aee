#pragma once

#include <string_view>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Text.h"

namespace Engine {

// Lines and glyph positions of a text at one pixel size: wrapping at spaces to a width, then placing
// the block in a rect by alignment. Pixels, y up (the screen's space); a glyph's pen position is on
// its line's baseline.
class TextLayout {
public:
    struct PlacedGlyph {
        char32_t codePoint = 0;
        float penX = 0;
        float baselineY = 0;
    };
    struct Line {
        int firstGlyph = 0;
        int glyphCount = 0;
        float width = 0;  ///< pixels, without trailing spaces
    };

    FontWeight weight = FontWeight::Regular;
    int pixelSize = 0;
    std::vector<Line> lines;
    std::vector<PlacedGlyph> glyphs;
    float lineHeight = 0;  ///< pixels, baseline to baseline
    float width = 0;       ///< widest line, pixels
    float height = 0;      ///< lines × lineHeight, pixels

    // Breaks `text` (UTF-8) into lines no wider than maxWidth when `wrap` (a word wider than that
    // breaks at a character; a line always holds at least one), at '\n' in any case. Glyph positions
    // are relative to the block's top-left corner until Place.
    static TextLayout Build(const FontAtlas& atlas, std::string_view text, FontWeight weight, int pixelSize,
                            float maxWidth, bool wrap);
    // Moves the glyphs so the block sits in `rect` (pixels) by the alignments; lines are aligned one by
    // one. Pen positions are rounded to whole pixels, so glyphs land on the texel grid.
    void Place(const Rect& rect, TextAlignment alignment, TextVerticalAlignment verticalAlignment);

    // UTF-8 to code points; a malformed byte becomes U+FFFD.
    static std::vector<char32_t> Decode(std::string_view text);
};

}  // namespace Engine
