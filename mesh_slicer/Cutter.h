#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/Plane.h"
#include "engine/math/Vector3.h"
#include "engine/mesh/Mesh.h"
#include "mesh_slicer/GeneratedMesh.h"
#include "mesh_slicer/MeshTriangle.h"

namespace Engine {
class GameObject;
struct Material;
}  // namespace Engine

namespace MeshSlicer {

// Plane slicer driven by the development tools: cuts a mesh by a plane triangle by triangle and closes
// the cut face: an outline that alone bounds a convex region gets a fan, any other region (concave, with
// holes or islands, nested by containment) is ear-clipped inside its bounds. A class without instance
// state: everything is static, and the working data lives in the static fields below, so calls are not
// re-entrant (main thread only). The scene operations Cut and Crop are defined in CutterScene.cpp
// (library mesh_slicer_scene), over the scene-free rest (library mesh_slicer), which links no scene,
// render or physics layer.
//
// Sides: with the plane's unit normal n and distance d, a position p is on the left when n · p + d > 0
// and on the right otherwise (on the plane counts as right). Scene calls build n from -_direction, so
// the right side is where _direction points. Whole triangles are copied; a crossed triangle is split at
// its two crossing edges, and each split adds its two crossing points, as one segment, to the
// added-vertices list from which the caps are built.
//
// Cap triangles go to sub-mesh c + 1, c being originalMesh's sub-mesh count; list c stays empty. Every
// sub-mesh of a piece is drawn with the source renderer's first material.
//
// Behaviour settled here:
//   - Failure: Cut and Crop check the object and its mesh before they change anything, and throw
//     std::invalid_argument when the mesh filter, the renderer, its first material, or a normal or a
//     first-channel texture coordinate of some vertex is missing (the world logs an exception thrown from
//     a hook). currentlyCutting is held by a scope guard that clears it however the call ends, an
//     exception included, so the cutter stays usable; a failed check leaves the object and originalMesh
//     as they were.
//   - Stray outline points: an entry at the last position of the added-vertices list that no outline has
//     taken (odd length, or a segment the walk left half used) has no partner to start an outline with
//     and closes no area: it is skipped. EvaluatePairs ignores an unpaired last entry and does nothing
//     for an empty outline.
//   - Cap texture coordinates: a planar projection onto two unit axes a, b of the cut plane,
//     t = (0.5 + (p - centre) · a, 0.5 + (p - centre) · b), one texture per unit of mesh space; a is world
//     right made perpendicular to n (world forward when |n.x| >= 0.9) and b = a × n. Both caps of a cut
//     carry the same coordinates and the centre keeps (0.5, 0.5).
class Cutter {
public:
    // Output of the scene-free CutMesh and CropMesh.
    struct Pieces {
        Engine::Mesh left;                           ///< Left side, capped facing -n when filled.
        Engine::Mesh right;                          ///< Right side, capped facing +n; empty for a crop.
        std::vector<Engine::Vector3> addedVertices;  ///< Cut outline: entries 2m, 2m + 1 are segment m.
        int openOutlines =
            0;  ///< Outlines that could not be closed (capped as if closed by a straight edge).
    };

    // True while a cut or crop runs; a call that finds it set does nothing.
    static inline bool currentlyCutting = false;
    // Source mesh of the running call, kept after it ends; Fill and FillOne read its sub-mesh count.
    static inline std::shared_ptr<const Engine::Mesh> originalMesh;

    // Splits the object's mesh by the plane through _contactPoint (world space) facing -_direction (world
    // space). The object keeps the left piece; a new, unparented object 0.05 units above it in world space
    // (same world rotation and local scale) receives the right piece. Each gets its piece as mesh, a new
    // convex mesh collider of it (colliders already there are kept) and one renderer material per sub-mesh,
    // all the source renderer's first material; with _addRigidbody the new object also gets a rigid body.
    // fill closes the cut face. _cutMaterial is not read.
    // Does nothing while currentlyCutting is set.
    // Preconditions: a mesh filter (an absent mesh counts as empty) whose mesh has a normal and a
    // first-channel texture coordinate per vertex, a renderer with at least one material;
    // |_direction| > 1e-5 (otherwise every corner is on the right). Throws std::invalid_argument when
    // they fail, having changed nothing.
    static void Cut(Engine::GameObject& _originalSceneObject, const Engine::Vector3& _contactPoint,
                    const Engine::Vector3& _direction,
                    const std::shared_ptr<const Engine::Material>& _cutMaterial = nullptr, bool fill = true,
                    bool _addRigidbody = false);
    // As Cut, but the object keeps only the left piece and nothing is created; _cutMaterial and
    // _addRigidbody are not read. Same preconditions.
    static void Crop(Engine::GameObject& _originalSceneObject, const Engine::Vector3& _contactPoint,
                     const Engine::Vector3& _direction,
                     const std::shared_ptr<const Engine::Material>& _cutMaterial = nullptr, bool fill = true,
                     bool _addRigidbody = false);

    // Scene-free cut of _mesh by _plane (in the mesh's local space); sets originalMesh to _mesh.
    // Returns nullopt, changing nothing, while currentlyCutting is set.
    // Preconditions: _mesh is not null and has a normal and a first-channel texture coordinate per vertex
    // (std::invalid_argument otherwise, nothing changed).
    static std::optional<Pieces> CutMesh(std::shared_ptr<const Engine::Mesh> _mesh,
                                         const Engine::Plane& _plane, bool fill = true);
    // As CutMesh, keeping the left side only (Pieces::right stays empty).
    static std::optional<Pieces> CropMesh(std::shared_ptr<const Engine::Mesh> _mesh,
                                          const Engine::Plane& _plane, bool fill = true);

    // Joins the segments of _addedVertices into closed outlines and caps each with Fill (both pieces).
    // Preconditions: _plane is the cutting plane; meaningful during a cut (reads originalMesh, see Fill).
    static void FillCut(const std::vector<Engine::Vector3>& _addedVertices, const Engine::Plane& _plane,
                        GeneratedMesh& _leftMesh, GeneratedMesh& _rightMesh);
    // As FillCut, capping the left piece only (FillOne).
    static void FillCrop(const std::vector<Engine::Vector3>& _addedVertices, const Engine::Plane& _plane,
                         GeneratedMesh& _leftMesh);
    // Extends the outline _polygone from its last point along the segments of _addedVertices whose end
    // coincides with it (within 1e-5) and whose other end is not yet in _vertices (the used points, exact
    // comparison), appending each new point to both lists, pass after pass until a pass appends nothing.
    // Precondition: three distinct lists.
    static void EvaluatePairs(const std::vector<Engine::Vector3>& _addedVertices,
                              std::vector<Engine::Vector3>& _vertices,
                              std::vector<Engine::Vector3>& _polygone);
    // Caps one closed outline (the closing edge from the last point to the first is implied) with a fan
    // around the average of its points: to _leftMesh facing -n, to _rightMesh facing +n, in sub-mesh
    // (originalMesh's sub-mesh count, 0 without one) + 1. An empty outline adds nothing.
    static void Fill(const std::vector<Engine::Vector3>& _vertices, const Engine::Plane& _plane,
                     GeneratedMesh& _leftMesh, GeneratedMesh& _rightMesh);
    // As Fill, for the left piece only.
    static void FillOne(const std::vector<Engine::Vector3>& _vertices, const Engine::Plane& _plane,
                        GeneratedMesh& _leftMesh);

private:
    // Holds currentlyCutting for one call and clears it however the call ends.
    class CuttingScope {
    public:
        CuttingScope() { currentlyCutting = true; }
        ~CuttingScope() { currentlyCutting = false; }
        CuttingScope(const CuttingScope&) = delete;
        CuttingScope& operator=(const CuttingScope&) = delete;
    };
    // Every corner needs a normal and a first-channel texture coordinate (std::invalid_argument).
    static void RequireCornerData(const Engine::Mesh& _mesh);
    // Steps shared by every call once the guard is held and originalMesh is set: sorts, splits and caps
    // the triangles; the right piece is built only when cutting.
    static Pieces SliceOriginalMesh(const Engine::Plane& _plane, bool fill, bool cutting);
    // Triangle (A, B, C) of originalMesh with its positions, normals and first-channel uvs.
    static MeshTriangle GetTriangle(int _triangleIndexA, int _triangleIndexB, int _triangleIndexC,
                                    int _submeshIndex);
    // Splits a triangle whose corners are not all on one side; the left-side flags belong to corners 0..2.
    static void CutTriangle(const Engine::Plane& _plane, const MeshTriangle& _triangle,
                            bool _triangleALeftSide, bool _triangleBLeftSide, bool _triangleCLeftSide,
                            GeneratedMesh& _leftSide, GeneratedMesh& _rightSide,
                            std::vector<Engine::Vector3>& _addedVertices);
    static void CropTriangle(const Engine::Plane& _plane, const MeshTriangle& _triangle,
                             bool _triangleALeftSide, bool _triangleBLeftSide, bool _triangleCLeftSide,
                             GeneratedMesh& _leftSide, std::vector<Engine::Vector3>& _addedVertices);
    // Appends a split candidate unless its corner 0 coincides with corner 1 or 2, turned to face the way
    // its first normal points.
    static void AddSplitPiece(MeshTriangle& _triangle, GeneratedMesh& _piece);
    // Fan of one outline; _rightMesh may be null (crop).
    static void AddCap(const std::vector<Engine::Vector3>& _vertices, const Engine::Plane& _plane,
                       GeneratedMesh& _leftMesh, GeneratedMesh* _rightMesh);
    // Joins the outlines of FillCut or FillCrop (_rightMesh null), nests them into regions and caps each;
    // returns the count of outlines left open that bound an area.
    static int FillOutlines(const std::vector<Engine::Vector3>& _addedVertices, const Engine::Plane& _plane,
                            GeneratedMesh& _leftMesh, GeneratedMesh* _rightMesh);
    // Whether the walk's outline closes: a segment leads from its last point back to its first.
    static bool ClosesUp(const std::vector<Engine::Vector3>& _addedVertices,
                         const std::vector<Engine::Vector3>& _polygone);
    // Caps with the region triangles `_triangles` (index triples into _points); texture coordinates about
    // the centre of the outer outline `_outer`.
    static void AddRegionCap(const std::vector<Engine::Vector3>& _points, const std::vector<int>& _outer,
                             const std::vector<int>& _triangles, const Engine::Plane& _plane,
                             GeneratedMesh& _leftMesh, GeneratedMesh* _rightMesh);
    // Reverses the winding in place: exchanges entries 0 and 2 of positions, normals and uvs.
    static void FlipTriangle(MeshTriangle& _triangle);
};

}  // namespace MeshSlicer
