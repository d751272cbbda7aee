/*
 * Turns a UI draw list into GL draw calls over whatever the framebuffer already holds. Draw sets
 * up the GL objects through Init, refreshes the font texture, sets the pass's state through Bind,
 * uploads the list's vertices and indices whole, then walks the commands in order, each one an
 * index range or a preview callback. Bind runs after the atlas upload because it passes the atlas
 * size to the shader, and before the index upload because it binds the vertex array that holds the
 * index buffer. It runs again after each callback.
 */
#include "engine/gl/GlUiPass.h"

#include <GLES3/gl3.h>

#include <cstddef>
#include <exception>
#include <string>

#include "engine/gl/GlProgram.h"
#include "engine/platform/Log.h"

namespace Engine {

namespace {

// Maps list pixels to clip space: in a 1920-wide list, x = 0 becomes -1, 960 becomes 0 and 1920
// becomes 1. The y axis is not flipped, so y = 0 is the bottom edge.
constexpr const char* kVertexShader = R"(#version 300 es
uniform vec2 uViewport;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexel;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
layout(location = 4) in vec2 aRadius;
out vec2 vTexel;
out vec4 vColor;
out vec4 vShape;
out vec2 vRadius;
void main() {
    vTexel = aTexel;
    vColor = aColor;
    vShape = aShape;
    vRadius = aRadius;
    gl_Position = vec4(aPosition / uViewport * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Coverage = atlas texel x the shape's distance field (x: radius, negative for none; y: feather).
constexpr const char* kFragmentShader = R"(#version 300 es
precision highp float;
uniform sampler2D uFont;
uniform vec2 uFontSize;
uniform bool uLinearOutput;
in vec2 vTexel;
in vec4 vColor;
in vec4 vShape;
in vec2 vRadius;
out vec4 fragColor;
void main() {
    float coverage = texture(uFont, vTexel / uFontSize).r;
    if (vRadius.x >= 0.0) {
        vec2 q = abs(vShape.xy) - vShape.zw + vRadius.x;
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vRadius.x;
        float f = max(vRadius.y, 0.001);
        coverage *= clamp(0.5 - d / f, 0.0, 1.0);
    }
    vec3 rgb = vColor.rgb;
    if (uLinearOutput) {
        // Display colours into the linear space an sRGB target encodes again.
        rgb = mix(rgb / 12.92, pow((rgb + 0.055) / 1.055, vec3(2.4)), step(0.04045, rgb));
    }
    fragColor = vec4(rgb, vColor.a * coverage);
}
)";

}  // namespace

// A non-zero _program stands for all the objects, since Init makes the others only after linking
// succeeds. A pass that never got that far makes no GL calls here.
GlUiPass::~GlUiPass() {
    if (_program != 0) {
        glDeleteProgram(_program);
        glDeleteVertexArrays(1, &_vertexArray);
        glDeleteBuffers(1, &_vertexBuffer);
        glDeleteBuffers(1, &_indexBuffer);
        glDeleteTextures(1, &_fontTexture);
    }
}

// Does its work once. A failure is remembered in _failed, so a shader that does not link is logged
// a single time instead of on every Draw.
bool GlUiPass::Init() {
    if (_program != 0 || _failed) {
        return !_failed;
    }
    GLuint program = 0;
    try {
        program = GlProgram::Link(kVertexShader, kFragmentShader);
    } catch (const std::exception& error) {
        Log::Error(std::string("UI ") + error.what());
        _failed = true;
        return false;
    }
    _program = program;
    _viewportLocation = glGetUniformLocation(program, "uViewport");
    _fontSizeLocation = glGetUniformLocation(program, "uFontSize");
    _fontLocation = glGetUniformLocation(program, "uFont");
    _linearLocation = glGetUniformLocation(program, "uLinearOutput");

    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_vertexBuffer);
    glGenBuffers(1, &_indexBuffer);
    // The vertex array must be bound first: it records the index buffer binding and the attribute
    // layout set below, so Bind can restore them all with one call.
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    // With a buffer bound to GL_ARRAY_BUFFER, GL reads the pointer argument as a byte offset into
    // that buffer.
    auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // GL_TRUE normalises the four colour bytes, so 255 reaches the shader as 1.0 and 51 as 0.2.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, rgba)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, shapeX)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, radius)));
    glBindVertexArray(0);

    glGenTextures(1, &_fontTexture);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Without an atlas every texel is opaque, so shapes still draw.
    const unsigned char white[16] = {255, 255, 255, 255, 255, 255, 255, 255,
                                     255, 255, 255, 255, 255, 255, 255, 255};
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 4, 4, 0, GL_RED, GL_UNSIGNED_BYTE, white);
    // Draw compares this size as well as the revision, so a first atlas of another size replaces
    // the white texture even at revision 0.
    _fontWidth = 4;
    _fontHeight = 4;
    return true;
}

// Sets the state the pass relies on without assuming anything about what was set before, which is
// why Draw can call it again after a preview callback.
void GlUiPass::Bind(int framebufferWidth, int framebufferHeight, float listWidth, float listHeight) {
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Alpha has its own factors so that coverage adds up: 0.5 over an opaque 1.0 gives 0.5 + 1.0 *
    // 0.5 = 1.0. With GL_SRC_ALPHA for alpha too it would drop to 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    glUseProgram(_program);
    // The shader divides by the list's size, not the framebuffer's, so the list stretches to fill
    // the viewport.
    glUniform2f(_viewportLocation, listWidth, listHeight);
    glUniform2f(_fontSizeLocation, static_cast<float>(_fontWidth), static_cast<float>(_fontHeight));
    glUniform1i(_fontLocation, 0);
    glUniform1i(_linearLocation, srgbTarget ? 1 : 0);
    glBindVertexArray(_vertexArray);
}

void GlUiPass::Draw(const UiDrawList& list, int framebufferWidth, int framebufferHeight,
                    const std::function<void(int)>& drawPreview, int listWidth, int listHeight) {
    // Reset before the early return, so a Draw that does nothing reports 0 calls.
    _drawCalls = 0;
    // Init comes last in the test, so an empty list or a framebuffer without area creates no GL
    // objects.
    if (list.commands.empty() || framebufferWidth <= 0 || framebufferHeight <= 0 || !Init()) {
        return;
    }
    const float width = static_cast<float>(listWidth > 0 ? listWidth : framebufferWidth);
    const float height = static_cast<float>(listHeight > 0 ? listHeight : framebufferHeight);
    // List pixels to framebuffer pixels, for the scissors.
    const float scaleX = static_cast<float>(framebufferWidth) / width;
    const float scaleY = static_cast<float>(framebufferHeight) / height;

    glBindTexture(GL_TEXTURE_2D, _fontTexture);
    // The pixel count is checked against width * height because glTexImage2D would otherwise read
    // past the end of the vector. An atlas that fails the test leaves the previous texture in use.
    if (list.font != nullptr && list.font->width > 0 && list.font->height > 0 &&
        list.font->pixels.size() >= static_cast<std::size_t>(list.font->width) * list.font->height &&
        (list.font->revision != _fontRevision || list.font->width != _fontWidth ||
         list.font->height != _fontHeight)) {
        // Rows are tightly packed single bytes. GL's default alignment of 4 would expect padding
        // after each row whose width is not a multiple of 4.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, list.font->width, list.font->height, 0, GL_RED,
                     GL_UNSIGNED_BYTE, list.font->pixels.data());
        _fontRevision = list.font->revision;
        _fontWidth = list.font->width;
        _fontHeight = list.font->height;
    }
    Bind(framebufferWidth, framebufferHeight, width, height);
    if (!list.indices.empty()) {
        // The vertex array does not keep the GL_ARRAY_BUFFER binding, so it is bound here. The
        // index buffer is already bound through the vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UiVertex)),
                     list.vertices.data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.indices.size() * sizeof(std::uint32_t)),
                     list.indices.data(), GL_STREAM_DRAW);
    }

    bool scissor = false;
    for (const UiDrawCommand& command : list.commands) {
        if (command.preview >= 0) {
            if (drawPreview) {
                // Called in list order, so the preview covers earlier commands and is covered by
                // later ones.
                drawPreview(command.preview);
                Bind(framebufferWidth, framebufferHeight, width, height);
                scissor = false;
            }
            continue;
        }
        // Keeps GL from reading past the index buffer: firstIndex 6 with indexCount 6 needs at
        // least 12 indices.
        if (command.indexCount == 0 ||
            static_cast<std::size_t>(command.firstIndex) + command.indexCount > list.indices.size()) {
            continue;
        }
        // A clip width of 0 or less means the command is not clipped.
        if (command.clipWidth > 0) {
            glEnable(GL_SCISSOR_TEST);
            // The corner is rounded down and the size up: at scale 1.5, clipX 5 gives 7 and
            // clipWidth 15 gives 22.5, then 23. GL measures scissors from the bottom left, as the
            // list does, so y needs no flip.
            glScissor(static_cast<GLint>(static_cast<float>(command.clipX) * scaleX),
                      static_cast<GLint>(static_cast<float>(command.clipY) * scaleY),
                      static_cast<GLsizei>(static_cast<float>(command.clipWidth) * scaleX + 0.999f),
                      static_cast<GLsizei>(static_cast<float>(command.clipHeight) * scaleY + 0.999f));
            scissor = true;
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        // The last argument is a byte offset into the index buffer: firstIndex 6 starts at byte
        // 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(command.firstIndex) *
                                                     sizeof(std::uint32_t)));
        ++_drawCalls;
    }
    // glClear obeys the scissor test and the depth mask, so both are put back for later passes.
    // Blending stays on, and depth testing and culling stay off.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

}  // namespace Engine
