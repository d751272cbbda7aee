/*
 * Rebuilds the victim's mesh one triangle at a time from a source mesh held since OnStart. Step
 * copies three indices from that source into _triangles and puts a newly built mesh on the filter.
 * Because _mesh shares ownership of the source, its full index list stays available after the
 * filter points to the partial mesh.
 */
#include "dev_tools/MeshAutoTriangles.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "engine/platform/Log.h"
#include "engine/render/MeshFilter.h"

namespace Temporary {

namespace {

Engine::MeshFilter& FilterOf(Engine::GameObject& victim) {
    auto* filter = victim.GetComponent<Engine::MeshFilter>();
    if (filter == nullptr) {
        throw std::logic_error("MeshAutoTriangles: " + victim.name + " has no mesh filter");
    }
    return *filter;
}

}  // namespace

void MeshAutoTriangles::OnStart() {
    Engine::MeshFilter& filter = FilterOf(*victim);
    if (!filter.sharedMesh) {
        throw std::logic_error("MeshAutoTriangles: " + victim->name + " has no mesh");
    }
    _mesh = filter.sharedMesh;
}

void MeshAutoTriangles::Step() {
    if (!_mesh) {
        throw std::logic_error("MeshAutoTriangles: Step before the victim's mesh was taken");
    }
    Engine::MeshFilter& filter = FilterOf(*victim);

    const std::vector<int> indices = _mesh->triangles();
    // With stepCount 2 the triangle occupies indices 6, 7 and 8, so the list must hold at least 9.
    const std::size_t first = static_cast<std::size_t>(stepCount) * 3;
    const bool more = first + 3 <= indices.size();
    if (more) {
        _triangles.insert(_triangles.end(), indices.begin() + static_cast<std::ptrdiff_t>(first),
                          indices.begin() + static_cast<std::ptrdiff_t>(first + 3));
        ++stepCount;
    }
    Engine::Log::Info(std::to_string(_triangles.size()));
    if (!more) {
        return;
    }
    auto shown = std::make_shared<Engine::Mesh>();
    shown->SetVertices(_mesh->vertices());
    shown->SetTriangles(_triangles, 0);
    filter.sharedMesh = std::move(shown);
}

}  // namespace Temporary
