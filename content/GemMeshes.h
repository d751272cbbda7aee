#pragma once

#include <string_view>

#include "engine/mesh/Mesh.h"

namespace Content {

// The ordered gem shapes as closed, flat-shaded meshes with outward winding and one sub-mesh. Every
// shape shares one scale: its girdle outline fits kGirdleSize x kGirdleSize (x, z) with the longer
// side exactly that long, it is kHeight tall (table on top, culet or keel at the bottom) and its
// bounding box is centred on the origin.
class GemMeshes {
public:
    static constexpr float kGirdleSize = 0.8f;  ///< Metres.
    static constexpr float kHeight = 0.55f;     ///< Metres.

    // "Round Brilliant", "Princess", "Oval", "Trillion", "Emerald Cut", "Pear", "Marquise" or "Heart";
    // std::invalid_argument for any other name.
    static Engine::Mesh Build(std::string_view shapeName);
};

}  // namespace Content
