/*
 * Turns UTF-8 text into positioned glyphs in two stages. Build decodes the text, breaks it into
 * lines and gives each glyph a pen position relative to the block's top-left corner, with y going
 * negative downwards. Place then shifts those positions into a rectangle. It adds to the stored
 * values, so it is meant to run once after each Build.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace Engine {

std::vector<char32_t> TextLayout::Decode(std::string_view text) {
    std::vector<char32_t> out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // The lead byte's high bits give the number of continuation bytes, and each of those adds
        // six bits. For the bytes C3 A9, the lead leaves 3 and the next byte 0x29, so the code is
        // 3 * 64 + 0x29 = U+00E9.
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            code = lead;
        } else if ((lead & 0xe0) == 0xc0) {
            extra = 1;
            code = lead & 0x1f;
        } else if ((lead & 0xf0) == 0xe0) {
            extra = 2;
            code = lead & 0x0f;
        } else if ((lead & 0xf8) == 0xf0) {
            extra = 3;
            code = lead & 0x07;
        } else {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // The whole sequence must lie inside the text before any continuation byte is read.
        bool ok = i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xc0) != 0x80) {
                ok = false;
            } else {
                code = (code << 6) | (next & 0x3f);
            }
        }
        if (!ok) {
            out.push_back(0xfffd);
            // Skips just the lead byte, so a valid character after a cut sequence survives: C3 41
            // decodes to U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

TextLayout TextLayout::Build(const FontAtlas& atlas, std::string_view text, FontWeight weight, int pixelSize,
                             float maxWidth, bool wrap) {
    TextLayout layout;
    layout.weight = weight;
    layout.pixelSize = pixelSize;
    const FontAtlas::Metrics metrics = atlas.LineMetrics(weight, pixelSize);
    layout.lineHeight = metrics.lineHeight;
    const std::vector<char32_t> codes = Decode(text);

    // Greedy breaking: a line takes words while they fit; the spaces at a break are dropped.
    std::vector<std::vector<char32_t>> lines(1);
    std::vector<float> widths(1, 0.0f);
    auto measure = [&](const std::vector<char32_t>& line) {
        float w = 0;
        for (std::size_t k = 0; k < line.size(); ++k) {
            w += atlas.Advance(weight, pixelSize, line[k]);
            if (k + 1 < line.size()) {
                w += atlas.Kerning(weight, pixelSize, line[k], line[k + 1]);
            }
        }
        return w;
    };
    // Takes the line by value, since the trimming must not alter the caller's copy. Trailing
    // spaces therefore never cause a break.
    auto trimmedWidth = [&](std::vector<char32_t> line) {
        while (!line.empty() && line.back() == U' ') {
            line.pop_back();
        }
        return measure(line);
    };
    std::size_t i = 0;
    while (i < codes.size()) {
        if (codes[i] == U'\n') {
            lines.emplace_back();
            ++i;
            continue;
        }
        // The next word with the spaces before it.
        std::size_t end = i;
        while (end < codes.size() && codes[end] == U' ') {
            ++end;
        }
        while (end < codes.size() && codes[end] != U' ' && codes[end] != U'\n') {
            ++end;
        }
        std::vector<char32_t>& line = lines.back();
        std::vector<char32_t> candidate = line;
        candidate.insert(candidate.end(), codes.begin() + static_cast<std::ptrdiff_t>(i),
                         codes.begin() + static_cast<std::ptrdiff_t>(end));
        // An empty line accepts the word even when it is too wide, so that it can be split below;
        // otherwise the same word would be moved to a new line forever.
        if (!wrap || trimmedWidth(candidate) <= maxWidth || line.empty()) {
            if (wrap && line.empty() && trimmedWidth(candidate) > maxWidth) {
                // A word wider than the line: as many characters as fit, at least one.
                std::size_t start = i;
                while (start < end && codes[start] == U' ') {
                    ++start;
                }
                std::vector<char32_t> piece;
                std::size_t k = start;
                while (k < end) {
                    piece.push_back(codes[k]);
                    // The size test keeps the first character even if it alone is too wide, which
                    // guarantees progress.
                    if (piece.size() > 1 && measure(piece) > maxWidth) {
                        piece.pop_back();
                        break;
                    }
                    ++k;
                }
                // Stored before the next line is added, because growing the vector may invalidate
                // the reference. The rest of the word is handled by the next pass as a word of its
                // own.
                line = piece;
                if (k < end) {
                    lines.emplace_back();
                }
                i = k;
                continue;
            }
            line = std::move(candidate);
            i = end;
        } else {
            lines.emplace_back();
            // Skips only the spaces; the word itself is tried again on the new, empty line.
            while (i < codes.size() && codes[i] == U' ') {
                ++i;
            }
        }
    }

    // The block's top is y = 0, so the first baseline lies one ascent below it.
    float baseline = -metrics.ascent;
    for (std::vector<char32_t>& line : lines) {
        while (!line.empty() && line.back() == U' ') {
            line.pop_back();
        }
        Line placed;
        placed.firstGlyph = static_cast<int>(layout.glyphs.size());
        placed.glyphCount = static_cast<int>(line.size());
        float pen = 0;
        for (std::size_t k = 0; k < line.size(); ++k) {
            // Advances and kerning are summed in the same way as in measure, so the placed width
            // agrees with the width used for breaking.
            layout.glyphs.push_back({line[k], pen, baseline});
            pen += atlas.Advance(weight, pixelSize, line[k]);
            if (k + 1 < line.size()) {
                pen += atlas.Kerning(weight, pixelSize, line[k], line[k + 1]);
            }
        }
        placed.width = pen;
        layout.width = std::max(layout.width, pen);
        layout.lines.push_back(placed);
        baseline -= metrics.lineHeight;
    }
    const auto n = static_cast<float>(layout.lines.size());
    // Only the steps between baselines use lineHeight; the outer edges add one ascent and one
    // descent. Empty lines count too.
    layout.height = (n - 1) * metrics.lineHeight + metrics.ascent + metrics.descent;
    return layout;
}

void TextLayout::Place(const Rect& rect, TextAlignment alignment, TextVerticalAlignment verticalAlignment) {
    float top = rect.y + rect.height;
    if (verticalAlignment == TextVerticalAlignment::Middle) {
        // For a rect from y = 10 with height 100 and a block of height 40, top is 80 and the block
        // ends at 40, leaving 30 on both sides.
        top = rect.y + (rect.height + height) * 0.5f;
    } else if (verticalAlignment == TextVerticalAlignment::Bottom) {
        top = rect.y + height;
    }
    for (const Line& line : lines) {
        float left = rect.x;
        if (alignment == TextAlignment::Center) {
            left = rect.x + (rect.width - line.width) * 0.5f;
        } else if (alignment == TextAlignment::Right) {
            left = rect.x + rect.width - line.width;
        }
        const float dx = std::round(left);
        for (int k = 0; k < line.glyphCount; ++k) {
            PlacedGlyph& g = glyphs[static_cast<std::size_t>(line.firstGlyph + k)];
            // Pens may still be fractional after Build, so they are rounded again here although dx
            // is already whole.
            g.penX = std::round(g.penX + dx);
            g.baselineY = std::round(g.baselineY + top);
        }
    }
}

}  // namespace Engine
