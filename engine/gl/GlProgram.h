#pragma once

#include <GLES3/gl3.h>

namespace Engine {

// Shader programs from GLSL ES 3.00 sources. Needs a current context.
class GlProgram {
public:
    // Compiles and links the two stages; throws std::runtime_error with the driver's log when either
    // does not compile or the program does not link (nothing is left allocated then).
    static GLuint Link(const char* vertexSource, const char* fragmentSource);
};

}  // namespace Engine
