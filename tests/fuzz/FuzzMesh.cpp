/*
 * Decodes fuzz bytes, front to back, into a plane and a mesh, and checks pieces cut from that mesh
 * against both. Input of any length decodes, because reads past the end give zero.
 */
#include "tests/fuzz/FuzzMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace Fuzz {

namespace {
class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    bool empty() const { return _at >= _size; }
    std::uint8_t Next() { return _at < _size ? _data[_at++] : 0; }
    // A signed byte in sixteenths, from -8 to 7.9375 before scaling: byte 24 at scale 2 gives 3.
    float Coordinate(float scale) {
        return static_cast<float>(static_cast<std::int8_t>(Next())) / 16.0f * scale;
    }

private:
    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _at = 0;
};
}  // namespace

FuzzMesh::FuzzMesh(const std::uint8_t* data, std::size_t size) {
    Bytes in(data, size);
    const std::uint8_t shape = in.Next();
    const float scale = std::ldexp(1.0f, (shape & 7) - 3);  // 1/8 to 16
    const int subMeshes = 1 + ((shape >> 3) & 1);
    // Between 3 and 64 vertices.
    const int vertexCount = 3 + in.Next() % 62;
    Engine::Vector3 point(in.Coordinate(scale), in.Coordinate(scale), in.Coordinate(scale));
    Engine::Vector3 normal(in.Coordinate(1.0f), in.Coordinate(1.0f), in.Coordinate(1.0f));
    // A zero vector has no direction to normalise, so it is replaced by straight up.
    if (normal.SqrMagnitude() == 0.0f) {
        normal.y = 1.0f;
    }
    plane = Engine::Plane(normal, point);

    std::vector<Engine::Vector3> vertices;
    std::vector<Engine::Vector2> uvs;
    for (int i = 0; i < vertexCount; ++i) {
        vertices.emplace_back(in.Coordinate(scale), in.Coordinate(scale), in.Coordinate(scale));
        uvs.emplace_back(vertices.back().x, vertices.back().z);
    }
    std::vector<std::vector<int>> lists(static_cast<std::size_t>(subMeshes));
    // Triangles go to the submeshes in turn. If the input ends inside one, its remaining corners
    // become vertex 0.
    for (int t = 0; !in.empty() && t < 128; ++t) {
        std::vector<int>& list = lists[static_cast<std::size_t>(t % subMeshes)];
        for (int k = 0; k < 3; ++k) {
            list.push_back(in.Next() % vertexCount);
        }
    }
    mesh.SetVertices(std::move(vertices));
    for (int s = 0; s < subMeshes; ++s) {
        mesh.SetTriangles(std::move(lists[static_cast<std::size_t>(s)]), s, false);
    }
    mesh.RecalculateNormals();
    // The copy has to come before the move, which gives the vector away.
    mesh.SetUVs(0, uvs);
    mesh.SetUVs(1, std::move(uvs));
    mesh.RecalculateBounds();
}

void FuzzMesh::CheckPiece(const Engine::Mesh& piece, int side) const {
    const Engine::Vector3 low = mesh.bounds().Min();
    const Engine::Vector3 high = mesh.bounds().Max();
    // Grows with the box's diagonal, as float error does: 1e-4 up to a diagonal of 1, 0.01 at 100.
    const float tolerance = 1e-4f * std::max(1.0f, (high - low).Magnitude());
    for (const Engine::Vector3& v : piece.vertices()) {
        for (int a = 0; a < 3; ++a) {
            // NaN would pass both range comparisons, so finiteness is tested separately.
            if (!std::isfinite(v[a]) || v[a] < low[a] - tolerance || v[a] > high[a] + tolerance) {
                std::abort();
            }
        }
        const float distance = plane.GetDistanceToPoint(v);
        if ((side > 0 && distance < -tolerance) || (side < 0 && distance > tolerance)) {
            std::abort();
        }
    }
}

}  // namespace Fuzz
