#pragma once

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/RegionTriangulator.h"
#include "mesh_cutter/MeshMaker.h"
#include "mesh_cutter/OutlineJoiner.h"

namespace Engine {
class GameObject;
struct Material;
}  // namespace Engine

namespace MeshCutter {

// Splits a mesh by a plane into a left piece (the side the plane's normal points to) and a right piece
// (the rest: corners exactly on the plane count as right), and closes both cut faces with caps.
//
// Triangles wholly on one side are copied unchanged; a crossed triangle becomes one triangle on the side
// of its lone corner and two on the other side, each wound to agree with its corner normals. Every output
// triangle has its own three vertices (unwelded output). Each split triangle whose two intersection points
// differ adds one segment to the cut edge; the segments are joined greedily into outlines (through the
// points' source edges where rounding far from the origin parts two copies of one point, and chain ends
// within a small distance of each other), nested into regions by containment, and each region is filled,
// with texture coordinates projected from the plane, once into each piece (facing away from it) in the cap
// sub-mesh. A section of one convex outline, as every cut of a convex mesh is, is filled by a walk round
// its corners; any other section (concave, with holes, several outlines) is ear-clipped inside its bounds. An
// outline that stays open is filled by the walk as if closed by a straight edge, and counted in CutInfo.
//
// All working data is static and reused by every cut: not re-entrant, main thread only. A cut is linear in
// the triangle count; per triangle it allocates nothing beyond the growth of the reused builders.
class MeshCut {
public:
    struct CutInfo {
        int segments = 0;      ///< cut-edge segments recorded
        int outlines = 0;      ///< outlines capped
        int openOutlines = 0;  ///< of those, chains that could not be closed (filled as if closed)
    };

    // Cuts `victim` by the world-space plane through `anchorPoint` whose normal is `normalDirection`
    // (any length), which points into the right piece. In the victim's space the plane's point undergoes
    // the whole inverse transform, its normal only the inverse rotation (not the scale). The victim keeps
    // the left piece and is renamed "left side"; a new object "right side" (mesh filter and renderer, no
    // collider) gets the right piece, the victim's world pose, its parent and its local scale. Unless the
    // victim's material list already ends with a material named like `capMaterialBack`, both pieces get
    // the list extended by `capMaterial` and `capMaterialBack` (an empty list, or a null last entry, is
    // extended too); the caps go to the sub-mesh of `capMaterial`, index size - 2, or 0 for a one-entry
    // list left as it is. A (nearly) zero `normalDirection` puts everything into the right piece.
    // Returns {victim, right side}.
    //
    // Preconditions: the victim has a MeshFilter and a MeshRenderer, and both cap materials are given
    // (std::invalid_argument otherwise). A victim without a mesh is cut as an empty mesh.
    // The scene operation: defined in MeshCutScene.cpp, library mesh_cutter_scene.
    static std::array<Engine::GameObject*, 2> Cut(Engine::GameObject& victim, Engine::Vector3 anchorPoint,
                                                  Engine::Vector3 normalDirection,
                                                  std::shared_ptr<const Engine::Material> capMaterial,
                                                  std::shared_ptr<const Engine::Material> capMaterialBack);
    // Cut with the blade given in the victim's space (the plane Cut builds from its world-space point and
    // normal; the blade's normal points into the left piece): the same cut from the same plane and mesh,
    // whatever the victim's pose.
    static std::array<Engine::GameObject*, 2> CutLocal(
        Engine::GameObject& victim, const Engine::Plane& localBlade,
        std::shared_ptr<const Engine::Material> capMaterial,
        std::shared_ptr<const Engine::Material> capMaterialBack);
    // The victim-space blade of Cut(victim, anchorPoint, normalDirection, ...).
    static Engine::Plane LocalBlade(const Engine::GameObject& victim, Engine::Vector3 anchorPoint,
                                    Engine::Vector3 normalDirection);

    // The scene-free cut: `source` split by `localBlade` (in the mesh's space; points with
    // n . p + d > 0 are left) into `left` ("Split Mesh Left") and `right` ("Split Mesh Right"), caps in
    // sub-mesh `capSubMesh`. Each source triangle keeps its sub-mesh. The pieces have tangents when the
    // source has them, and no second texture-coordinate channel; a source lacking normals or texture
    // coordinates is read as if they were zero. Precondition: capSubMesh >= 0 (std::invalid_argument
    // otherwise). `source` may be `left` or `right`. An output that is not the source is emptied first and
    // its lists reused for its piece, so cutting into the same outputs again reuses their memory; should the
    // cut fail (out of memory), it stays empty.
    static CutInfo CutMesh(const Engine::Mesh& source, const Engine::Plane& localBlade, int capSubMesh,
                           Engine::Mesh& left, Engine::Mesh& right);

    // Caps alone: joins the segments of `cutEdge` (entries 2m and 2m + 1 end segment m; a last unpaired
    // entry is ignored) into outlines and fills them as a cut by `blade` would, into `left` and `right`
    // holding only cap triangles in sub-mesh `capSubMesh`. Uses the cut's working data, so the next cut's
    // data replaces what this leaves. Preconditions: capSubMesh >= 0 (std::invalid_argument otherwise).
    static CutInfo Cap(std::span<const Engine::Vector3> cutEdge, const Engine::Plane& blade, int capSubMesh,
                       Engine::Mesh& left, Engine::Mesh& right);

    // The segment end points recorded by the last cut, in pairs. Valid until the next cut.
    static std::span<const Engine::Vector3> CutEdge() { return _newVerticesCache; }

private:
    // Sorts and splits every triangle of _victim_mesh into the two builders by _blade.
    static void SplitTriangles();
    // Reserves each builder for the triangles it will receive, counted from the vertices' sides (1 for
    // left, per source vertex).
    static void ReserveCounted(const unsigned char* side);
    // Precondition: the corners of `triangle` are not all on one side of _blade.
    static void Cut_this_Face(const MeshMaker::Triangle& triangle, int submesh);
    // Swaps corners 0 and 2 when the triangle's winding disagrees with its mean corner normal.
    static void NormalCheck(MeshMaker::Triangle& triangle);
    // Joins _newVerticesCache into outlines and fills each; returns the outline count and counts the open
    // ones into `openOutlines`.
    static int Cap_the_Cut(int& openOutlines);
    // Ear-clips a region of the cap triangulator's last build into both pieces.
    static void FillRegion(const Engine::RegionTriangulator::Region& region);
    // The fill's centre of an outline list (closing repeat included, so its first corner weighs twice).
    static Engine::Vector3 CapCentre(const std::vector<int>& indices);
    // One cap triangle of points a, b, d into both pieces, texture coordinates about `centre`; wound by
    // NormalCheck, or, when `woundAboutNormal` (a, b, d turn counter-clockwise about the blade's normal),
    // by that.
    static void EmitCap(int a, int b, int d, const Engine::Vector3& centre, bool woundAboutNormal);
    // Fills one closed outline (point indices into _newVerticesCache ending with a repeat of the first);
    // consumes `indices` down to two entries.
    static void FillCap_Method1(std::vector<int>& indices);
    // Whether p lies on _blade to within the rounding of n . p + d.
    static bool OnPlane(const Engine::Vector3& p) {
        const Engine::Vector3& n = _blade.normal;
        const float value = Engine::Vector3::Dot(n, p) + _blade.distance;
        const float scale =
            std::abs(n.x * p.x) + std::abs(n.y * p.y) + std::abs(n.z * p.z) + std::abs(_blade.distance);
        return std::abs(value) <= 8.0f * std::numeric_limits<float>::epsilon() * scale;
    }
    // Plane::GetSide, inlined: strictly positive n . p + d is left.
    static bool IsLeft(const Engine::Vector3& p) {
        return Engine::Vector3::Dot(_blade.normal, p) + _blade.distance > 0.0f;
    }

    static Engine::Plane _blade;              ///< in the victim's local space
    static const Engine::Mesh* _victim_mesh;  ///< during a cut only
    static MeshMaker _leftSide;
    static MeshMaker _rightSide;
    static MeshMaker::Triangle _triangleCache;              ///< triangle being handled, later being emitted
    static std::vector<Engine::Vector3> _newVerticesCache;  ///< cut edge: segment m is 2m, 2m + 1
    static std::array<bool, 3> _isLeftSideCache;
    static int _capMatSub;
    static MeshMaker::Triangle _leftTriangleCache;    ///< a split triangle's left corners, first ones first
    static MeshMaker::Triangle _rightTriangleCache;   ///< its right corners
    static MeshMaker::Triangle _newTriangleCache;     ///< its two intersections; also the cap scratch
    static OutlineJoiner _capJoiner;                  ///< which segments are joined, and the cell hash
    static std::vector<int> _capPolygonIndicesCache;  ///< outline being built and filled
    static std::vector<int> _capNextCache;            ///< fill walk: next corner of each outline entry
    static std::unique_ptr<unsigned char[]> _sideCache;        ///< per source vertex: 1 when left of _blade
    static std::size_t _sideCapacity;                          ///< entries of _sideCache
    static std::vector<OutlineJoiner::SourceEdge> _edgeCache;  ///< per cut-edge point: its source edge
    static std::vector<std::vector<int>> _capOutlines;         ///< closed outlines, closing repeat included
    static std::vector<std::vector<int>> _capChains;           ///< open chains
    static std::vector<int> _capTriangles;                     ///< a region's triangles, index triples
    static Engine::RegionTriangulator _capTriangulator;
};

}  // namespace MeshCutter
