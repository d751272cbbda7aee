#pragma once

#include <string>

#include "engine/render/Material.h"

namespace Engine {

// The GLSL ES 3.00 sources of the scene passes (the same text runs on WebGL 2). Colours come in as
// sRGB, are lit in linear space and are written back as sRGB.
class GlShaders {
public:
    static const char* MeshVertex();
    // The fragment shader of one shading (`inside`: a faceted gem's far faces, seen through its near
    // ones); uOptics, uCrystal: the material's look; uTime: the frame's clock for moving glints.
    static std::string MeshFragment(Shading shading, bool inside = false);
    static const char* BackgroundVertex();
    static const char* BackgroundFragment();
    static const char* ParticleVertex();
    static const char* ParticleFragment();
    static const char* LineVertex();
    static const char* LineFragment();
};

}  // namespace Engine
