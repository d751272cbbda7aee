#pragma once

namespace Engine {

// The GLSL ES 3.00 sources of the scene passes (the same text runs on WebGL 2). Colours come in as
// sRGB, are lit in linear space and are written back as sRGB.
class GlShaders {
public:
    static const char* MeshVertex();
    // uShading: 0 lit stone, 1 faceted gem, 2 metal, 3 unlit, 4 see-through, 5 rough crystal (Shading's
    // order); uOptics, uCrystal: the material's look; uTime: the frame's clock for moving glints.
    static const char* MeshFragment();
    static const char* BackgroundVertex();
    static const char* BackgroundFragment();
    static const char* ParticleVertex();
    static const char* ParticleFragment();
    static const char* LineVertex();
    static const char* LineFragment();
};

}  // namespace Engine
