#pragma once

#include <string>

#include "engine/math/Color.h"

namespace Engine {

// How a material's surface is lit (each kind is one shader of the render backend).
enum class Shading {
    LitStone,      ///< rough, matte: diffuse key/fill light, a faint sheen
    FacetedGem,    ///< polished facets: the studio reflected and refracted per colour channel, glints
    Metal,         ///< polished metal: the studio reflected in the colour, sharp highlights
    Unlit,         ///< the colour as it is
    SeeThrough,    ///< a ghost: drawn over what lies in front of it, brighter at the silhouette's rim
    RoughCrystal,  ///< uncut crystal: grainy glinting facets, lit through at thin edges, a cloudy inside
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

    // The look within the shading; 0 leaves a feature out.
    float refraction = 1.55f;  ///< FacetedGem: refractive index of the body for green light
    float dispersion = 0;      ///< FacetedGem: index spread from red to blue: colour fringes at facet edges
    float sparkle = 0;         ///< FacetedGem, RoughCrystal: strength of the moving glints on facets
    float grain = 0;           ///< RoughCrystal: small-scale roughness of the surface
    float translucency = 0;    ///< RoughCrystal: light let through where the stone is thin (its edges)
    float depth = 0;           ///< RoughCrystal: how deep the cloudy inner layer seems, in mesh units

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
