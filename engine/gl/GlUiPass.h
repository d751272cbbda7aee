#pragma once

#include <cstdint>
#include <functional>

#include "engine/ui/UiDrawList.h"

namespace Engine {

// Draws a UiDrawList over the current framebuffer with OpenGL ES 3.0: one shader (GLSL ES 3.00) that
// evaluates each vertex's rounded-rectangle distance field per pixel and multiplies by the font
// atlas's coverage, straight-alpha blending, no depth test, a scissor per command. The GL objects are
// made on the first Draw and belong to the context current then; the atlas is uploaded again only when
// its revision changes. Needs a current context for Draw and for destruction.
class GlUiPass {
public:
    GlUiPass() = default;
    ~GlUiPass();
    GlUiPass(const GlUiPass&) = delete;
    GlUiPass& operator=(const GlUiPass&) = delete;

    // UI colours are display (sRGB) values. Set when the framebuffer is an sRGB one, which encodes what
    // the shader writes: the colours are then turned linear first, so they show as authored.
    bool srgbTarget = false;

    // Draws the list; at each preview command calls `drawPreview` with its index, then restores the
    // pass's own state (the callback may change any). Without a callback previews are skipped.
    // `listWidth` x `listHeight` is the pixel space of the list (the framebuffer's when 0).
    void Draw(const UiDrawList& list, int framebufferWidth, int framebufferHeight,
              const std::function<void(int)>& drawPreview = {}, int listWidth = 0, int listHeight = 0);

    // Draw calls issued by the last Draw.
    int drawCalls() const { return _drawCalls; }

private:
    bool Init();
    void Bind(int framebufferWidth, int framebufferHeight, float listWidth, float listHeight);

    unsigned _program = 0;
    unsigned _vertexArray = 0;
    unsigned _vertexBuffer = 0;
    unsigned _indexBuffer = 0;
    unsigned _fontTexture = 0;
    int _viewportLocation = -1;
    int _fontSizeLocation = -1;
    int _fontLocation = -1;
    int _linearLocation = -1;
    std::uint64_t _fontRevision = 0;
    int _fontWidth = 0;
    int _fontHeight = 0;
    bool _failed = false;
    int _drawCalls = 0;
};

}  // namespace Engine
