#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/lapidary-mesh/MappedFile.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/mesh/Mesh.h"

namespace MeshTool {

// Wavefront OBJ for the mesh tool: positions, normals, texture coordinates, one sub-mesh per
// group/usemtl pair (in order of appearance), polygons fanned from their first corner.
class ObjFile {
public:
    // Where a mesh vertex comes from in the file: 0-based indices into its v, vt and vn lists; uv -1 for a
    // corner without one, normal -1 for a corner given its face's flat normal.
    struct SourceVertex {
        int position = -1, uv = -1, normal = -1;
    };

    struct Contents {
        Engine::Mesh mesh;
        std::vector<SourceVertex> sources;  ///< one per vertex of `mesh`
        // The file's own lists as read (normals as given, also when the mesh is turned over).
        std::vector<Engine::Vector3> filePositions, fileNormals;
        std::vector<Engine::Vector2> fileUvs;
        // The file's v, vt and vn lines in order, adjacent lines joined into one view: written out as
        // they are, they keep the file's indices. Views into the text (kept in `file` when read from one).
        std::vector<std::string_view> vertexLines;
        std::shared_ptr<const MappedFile> file;
        std::vector<std::string> subMeshNames;  ///< The usemtl name of each sub-mesh ("" without one).
        int replacedNormals = 0;  ///< corner normals pointing against their face's winding, made flat
        bool insideOut = false;   ///< the faces wound inwards; turned over, normals with them
        bool hasUvs = false;      ///< some face corner gave a texture coordinate
    };

    // Throws std::runtime_error naming the file (and the line, where there is one) for a missing file,
    // a directory, a file that is not OBJ text, one without a face, a coordinate that is not finite or
    // beyond the float range, an index out of range, a face that repeats a corner, has no area, crosses
    // itself or is not convex; a file that is not a regular file or is over FileSystem::maxReadSize.
    // Orientation comes from the faces' winding: corners without a normal, or with one pointing against
    // the winding, get their face's flat normal (computed in double, so tiny faces keep it); a mesh whose
    // winding encloses a negative volume is turned over. Without uvs, (0, 0).
    static Contents Read(const std::string& path);
    // The same for OBJ text already in memory; `name` stands for the file in messages.
    static Contents Parse(const std::string& name, std::string_view text);
    // The OBJ text of a mesh; sub-mesh i is written under "usemtl names[i]" (or "submesh<i>"). Positions,
    // normals and (with `uvs`) texture coordinates are each written once per distinct value and
    // referenced by index.
    static std::string Write(const Engine::Mesh& mesh, const std::vector<std::string>& names = {},
                             bool uvs = true);
    // The text of the source's v, vt and vn lists, to be followed by more and by faces that use the
    // source's indices: views of the file's own lines where these can stand as they are, else `buffer`
    // formatted from the lists read (a mesh turned over has its normals turned too).
    static std::vector<std::string_view> SourceLists(const Contents& source, std::string& buffer);
    // The " v/vt/vn" text of every corner of a source vertex that names only the source's indices, for
    // writing pieces; vertex i's is text[offsets[i], offsets[i + 1]), empty for the others.
    // Text in a buffer sized for its longest form, not cleared first.
    struct Text {
        std::unique_ptr<char[]> data;
        std::size_t size = 0;
        std::string_view View() const { return {data.get(), size}; }
    };

    struct SourceCorners {
        Text text;
        std::vector<std::uint32_t> offsets;
    };
    static SourceCorners CornerTexts(const Contents& source, bool uvs);
    // The rest of a piece written after SourceLists(source): corner v >= 0 of `subMeshes` (triples per
    // sub-mesh) is vertex v of source.mesh and names the source's own indices, v < 0 is vertex -1 - v of
    // `added` (crossing points and caps). Values not in the source (those of `added`, flat normals, and the
    // zero uv of a corner without one) are written after its lists, each distinct value once. Sub-mesh
    // names as Write gives them.
    // Takes the text a stretch at a time.
    using Sink = std::function<void(std::string_view)>;
    static void WriteAfterSource(const Contents& source, const SourceCorners& corners,
                                 const std::vector<std::vector<int>>& subMeshes, const Engine::Mesh& added,
                                 const std::vector<std::string>& names, bool uvs, const Sink& sink);
};

}  // namespace MeshTool
