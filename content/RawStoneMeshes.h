#pragma once

#include <string_view>

#include "engine/mesh/Mesh.h"

namespace Content {

// The raw stones a gem is cut from, as rough convex flat-shaded meshes with outward winding and one
// sub-mesh, built the same way on every call. Each contains the gems' common box (GemMeshes::kGirdleSize
// wide and long, GemMeshes::kHeight tall, centred on the origin) with at least kMargin to spare on
// every side, so any gem fits inside any stone.
class RawStoneMeshes {
public:
    static constexpr float kMargin = 0.05f;  ///< Metres.

    // "Pebble" (rounded), "Shard" (elongated, faceted), "Nugget" (lumpy), "Prism" (hexagonal crystal) or
    // "Geode" (chunky); std::invalid_argument for any other name.
    static Engine::Mesh Build(std::string_view stoneName);
};

}  // namespace Content
