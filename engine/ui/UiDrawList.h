#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// One vertex of the user interface, in framebuffer pixels (origin bottom-left, y up, the space of
// Screen and touches).
struct UiVertex {
    float x = 0;  ///< pixels
    float y = 0;  ///< pixels
    float u = 0;  ///< texels of the command's texture, from its top-left corner; ignored without one
    float v = 0;
    std::uint32_t rgba = 0xffffffffu;  ///< straight alpha, red in the lowest byte
    // A procedural shape (rounded rectangle or circle) covering the triangle: the vertex's position
    // relative to the shape's centre, the shape's half size and its corner radius, all in pixels. A
    // negative radius means no shape: the triangle is filled (or textured) as it stands.
    float shapeX = 0;
    float shapeY = 0;
    float halfWidth = 0;
    float halfHeight = 0;
    float radius = -1;
    // Width of the shape's soft edge in pixels: 1 antialiases, more blurs (a shadow).
    float feather = 1;
};

// A run of indices drawn with one texture and one scissor rectangle, or (with `preview` set and no
// indices) the place where a 3D preview is drawn between the triangles before and after it.
struct UiDrawCommand {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    int texture = 0;  ///< 0: none, 1: the font atlas
    // Scissor in framebuffer pixels; a width of 0 draws unclipped.
    int clipX = 0;
    int clipY = 0;
    int clipWidth = 0;
    int clipHeight = 0;
    int preview = -1;  ///< index into the preview objects given to UiRenderer::Build; -1: triangles
};

// A one-channel coverage image (the font atlas), rows from the top; `revision` changes whenever the
// pixels do, so a backend uploads it again only then.
struct UiTexture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint64_t revision = 0;
};

// One frame's user interface as indexed triangles, in drawing order (canvases by sorting order, then
// each canvas's hierarchy depth first), with the 3D previews' places among them. Built without GL, drawn
// by the render backend after the scene.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;
    const UiTexture* font = nullptr;  ///< seen, owned by the UI renderer

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
};

}  // namespace Engine
