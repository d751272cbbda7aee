#pragma once

#include <string>

#include "engine/math/Color.h"

namespace Engine {

// How a material's surface is lit (each kind is one shader of the render backend).
enum class Shading {
    LitStone,    ///< rough, matte: diffuse key/fill light, a faint sheen
    FacetedGem,  ///< flat facet normals, a reflected environment with bright highlights, fresnel
    Metal,       ///< polished metal: the environment reflected in the colour, sharp highlights
    Unlit,       ///< the colour as it is
    SeeThrough,  ///< a ghost: drawn over what lies in front of it, brighter at the silhouette's rim
};

// Which faces a material leaves out.
enum class CullMode { Back, Front, Off };

// How a surface is drawn. Authored materials are registered as assets by name (see Assets).
//
// The draw queue orders materials within a camera: queues below kTransparentQueue are opaque (drawn
// front to back), from kTransparentQueue on blended (back to front), from kSeeThroughQueue on drawn
// after both, and within the same queue the distance decides.
struct Material {
    static constexpr int kOpaqueQueue = 2000;
    static constexpr int kTransparentQueue = 3000;
    static constexpr int kSeeThroughQueue = 4000;

    std::string name;
    Color color = Color(1, 1, 1, 1);  ///< sRGB, alpha for blending
    bool transparent = false;         ///< Blended with what lies behind (colour alpha below 1).
    Shading shading = Shading::LitStone;
    CullMode cull = CullMode::Back;
    bool depthTest = true;
    bool depthWrite = true;  ///< Ignored while blended: blended surfaces never write depth.
    int queue = -1;          ///< The draw queue; -1: kTransparentQueue when transparent, else kOpaqueQueue.

    int RenderQueue() const {
        if (queue >= 0) {
            return queue;
        }
        if (shading == Shading::SeeThrough) {
            return kSeeThroughQueue;
        }
        return transparent ? kTransparentQueue : kOpaqueQueue;
    }
    bool Blended() const { return transparent || shading == Shading::SeeThrough; }
};

}  // namespace Engine
