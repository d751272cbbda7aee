/*
 * Loads the font faces, measures text in them and rasterises glyphs on demand into one coverage
 * texture packed in rows called shelves. Bake looks a glyph up in the map, asks Reserve for room
 * when it is new, writes its bitmap there and gives the texture a new revision. When Reserve finds
 * no room, Bake stores a blank glyph and sets _full, and the next Trim wipes everything through
 * Reset. The measuring methods read only the faces and leave the texture alone.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include "engine/platform/Log.h"

namespace Engine {

namespace {
// Revisions are unique across every atlas of the process: a renderer that draws the text of two
// contexts' atlases in turn (a replay watched in place) uploads each time the atlas changes.
std::uint64_t NextRevision() {
    // The increment comes first, so the first revision handed out is 1 and 0 can stand for no
    // upload yet.
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}

constexpr int kAtlasWidth = 1024;
constexpr int kStartHeight = 512;
constexpr int kMaxHeight = 4096;
constexpr int kPadding = 1;  ///< Empty texels around every glyph, so bilinear sampling stays inside.

// Packs the weight from bit 48, the size into bits 32 to 47 and the glyph index into the low 32
// bits. Bake caps the size at 512 first, so it cannot spill into the weight.
std::uint64_t Key(FontWeight weight, int pixelSize, int glyphIndex) {
    return (static_cast<std::uint64_t>(weight) << 48) | (static_cast<std::uint64_t>(pixelSize) << 32) |
           static_cast<std::uint32_t>(glyphIndex);
}
}  // namespace

struct FontAtlas::Face {
    // The stb info keeps a pointer into these bytes, so they must stay in place as long as it is
    // used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    // Font units, not pixels: callers multiply by Scale. The descent is normally negative, being
    // below the baseline.
    int ascent = 0;
    int descent = 0;
    int lineGap = 0;

    float Scale(int pixelSize) const {
        return stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize));
    }
};

FontAtlas::FontAtlas(const std::string& directory) {
    // Order must match FontWeight, because FaceOf uses the enum value as the index.
    const char* files[] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"};
    for (const char* file : files) {
        const std::string path = directory + "/" + file;
        std::ifstream in(path, std::ios::binary);
        auto face = std::make_unique<Face>();
        face->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        const int offset = face->data.empty() ? -1 : stbtt_GetFontOffsetForIndex(face->data.data(), 0);
        if (offset < 0 || stbtt_InitFont(&face->info, face->data.data(), offset) == 0) {
            Log::Warning("Font " + path + " could not be read: its texts are not drawn");
            // The null entry holds the slot, so Bold stays at index 1 even when the regular font
            // failed to load.
            _faces.push_back(nullptr);
            continue;
        }
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        _faces.push_back(std::move(face));
    }
    Reset();
}

// Defined here because destroying the unique_ptrs needs the complete Face, which the header only
// declares.
FontAtlas::~FontAtlas() = default;

// Clearing the map invalidates every Glyph pointer that Bake returned earlier.
void FontAtlas::Reset() {
    _glyphs.clear();
    _texture.width = kAtlasWidth;
    _texture.height = kStartHeight;
    _texture.pixels.assign(static_cast<std::size_t>(kAtlasWidth) * kStartHeight, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            _texture.pixels[static_cast<std::size_t>(y) * kAtlasWidth + x] = 255;
        }
    }
    // The first shelf starts beside the opaque corner, at x = 5, and counts as 4 high so that the
    // next shelf clears the corner too.
    _shelfX = 4 + kPadding;
    _shelfY = 0;
    _shelfHeight = 4;
    _full = false;
    _texture.revision = NextRevision();
}

void FontAtlas::Trim() {
    if (_full) {
        Reset();
    }
}

const FontAtlas::Face* FontAtlas::FaceOf(FontWeight weight) const {
    const auto index = static_cast<std::size_t>(weight);
    return index < _faces.size() ? _faces[index].get() : nullptr;
}

bool FontAtlas::HasFont(FontWeight weight) const {
    return FaceOf(weight) != nullptr;
}

FontAtlas::Metrics FontAtlas::LineMetrics(FontWeight weight, int pixelSize) const {
    const Face* face = FaceOf(weight);
    if (face == nullptr || pixelSize <= 0) {
        return {};
    }
    const float scale = face->Scale(pixelSize);
    Metrics m;
    m.ascent = static_cast<float>(face->ascent) * scale;
    m.descent = static_cast<float>(-face->descent) * scale;
    m.lineHeight = static_cast<float>(face->ascent - face->descent + face->lineGap) * scale;
    return m;
}

float FontAtlas::Advance(FontWeight weight, int pixelSize, char32_t codePoint) const {
    const Face* face = FaceOf(weight);
    if (face == nullptr || pixelSize <= 0) {
        return 0;
    }
    int advance = 0;
    int bearing = 0;
    stbtt_GetCodepointHMetrics(&face->info, static_cast<int>(codePoint), &advance, &bearing);
    return static_cast<float>(advance) * face->Scale(pixelSize);
}

float FontAtlas::Kerning(FontWeight weight, int pixelSize, char32_t left, char32_t right) const {
    const Face* face = FaceOf(weight);
    if (face == nullptr || pixelSize <= 0) {
        return 0;
    }
    const int kern =
        stbtt_GetCodepointKernAdvance(&face->info, static_cast<int>(left), static_cast<int>(right));
    return static_cast<float>(kern) * face->Scale(pixelSize);
}

// Places boxes left to right on the current shelf. After a reset a 20 x 30 glyph lands at (5, 0),
// moves _shelfX to 26 and raises the shelf to 30, so the next shelf starts at y = 31.
bool FontAtlas::Reserve(int width, int height, int& x, int& y) {
    if (width + kPadding > kAtlasWidth) {
        return false;
    }
    if (_shelfX + width + kPadding > kAtlasWidth) {
        _shelfY += _shelfHeight + kPadding;
        _shelfX = 0;
        _shelfHeight = 0;
    }
    // Doubles the height from 512 up to 4096 at most; beyond that the request fails.
    while (_shelfY + height + kPadding > _texture.height) {
        if (_texture.height * 2 > kMaxHeight) {
            return false;
        }
        // Rows run from the top, so growing keeps every texel where it was.
        _texture.height *= 2;
        _texture.pixels.resize(static_cast<std::size_t>(_texture.width) * _texture.height, 0);
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += width + kPadding;
    _shelfHeight = std::max(_shelfHeight, height);
    return true;
}

const FontAtlas::Glyph* FontAtlas::Bake(FontWeight weight, int pixelSize, char32_t codePoint) {
    const Face* face = FaceOf(weight);
    if (face == nullptr || pixelSize <= 0) {
        return nullptr;
    }
    // Clamped before the key is built, so all larger sizes share one entry.
    pixelSize = std::min(pixelSize, kMaxPixelSize);
    // A code point the font lacks gives index 0, so all such characters share the font's
    // missing-glyph entry.
    const int index = stbtt_FindGlyphIndex(&face->info, static_cast<int>(codePoint));
    const std::uint64_t key = Key(weight, pixelSize, index);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) {
        // Map nodes do not move on insertion, so this pointer survives later bakes until Reset.
        return &it->second;
    }
    const float scale = face->Scale(pixelSize);
    Glyph glyph;
    int advance = 0;
    int bearing = 0;
    stbtt_GetGlyphHMetrics(&face->info, index, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * scale;
    stbtt_GetGlyphBitmapBox(&face->info, index, scale, scale, &glyph.x0, &glyph.y0, &glyph.x1, &glyph.y1);
    const int width = glyph.x1 - glyph.x0;
    const int height = glyph.y1 - glyph.y0;
    // A glyph without ink, such as a space, takes no texture room and is stored for its advance
    // alone.
    if (width > 0 && height > 0) {
        if (!Reserve(width, height, glyph.atlasX, glyph.atlasY)) {
            // Full: this frame draws the glyph as blank; the next frame starts a fresh texture.
            _full = true;
            // The collapsed box draws nothing while the advance stays, and storing it spares
            // further attempts until the reset.
            glyph.x1 = glyph.x0;
            glyph.y1 = glyph.y0;
            return &_glyphs.emplace(key, glyph).first->second;
        }
        // The stride is the whole texture's width, so each bitmap row lands directly below the one
        // before.
        stbtt_MakeGlyphBitmap(
            &face->info,
            _texture.pixels.data() + static_cast<std::size_t>(glyph.atlasY) * _texture.width + glyph.atlasX,
            width, height, _texture.width, scale, scale, index);
        _texture.revision = NextRevision();
    }
    return &_glyphs.emplace(key, glyph).first->second;
}

}  // namespace Engine
