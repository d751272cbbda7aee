// The mesh tool's OBJ reader on arbitrary text: it either refuses the input with an error or gives a
// mesh that its writers write out and read back to the same triangles: the one writing each distinct
// value once, and the one writing the source's own lines first (every triangle naming the source's
// indices, as the cut's uncut ones do).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/lapidary-mesh/ObjFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    MeshTool::ObjFile::Contents contents;
    try {
        contents = MeshTool::ObjFile::Parse("fuzz.obj", text);
    } catch (const std::runtime_error&) {
        return 0;
    }
    const Engine::Mesh& mesh = contents.mesh;
    if (mesh.triangleCount() == 0 || static_cast<int>(contents.subMeshNames.size()) != mesh.subMeshCount()) {
        std::abort();
    }
    const auto same = [&](const MeshTool::ObjFile::Contents& back) {
        if (back.mesh.subMeshCount() != mesh.subMeshCount()) {
            std::abort();
        }
        for (int s = 0; s < mesh.subMeshCount(); ++s) {
            const std::vector<int>& a = mesh.GetTriangles(s);
            const std::vector<int>& b = back.mesh.GetTriangles(s);
            if (a.size() != b.size()) {
                std::abort();
            }
            for (std::size_t i = 0; i < a.size(); ++i) {
                const auto va = static_cast<std::size_t>(a[i]);
                const auto vb = static_cast<std::size_t>(b[i]);
                if (!mesh.vertices()[va].ExactlyEquals(back.mesh.vertices()[vb]) ||
                    !mesh.normals()[va].ExactlyEquals(back.mesh.normals()[vb]) ||
                    !mesh.uv()[va].ExactlyEquals(back.mesh.uv()[vb])) {
                    std::abort();
                }
            }
        }
    };
    same(MeshTool::ObjFile::Parse("fuzz-written.obj", MeshTool::ObjFile::Write(mesh, contents.subMeshNames)));

    std::string turned;
    std::string kept;
    for (const std::string_view piece : MeshTool::ObjFile::SourceLists(contents, turned)) {
        kept += piece;
    }
    std::vector<std::vector<int>> lists;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        lists.push_back(mesh.GetTriangles(s));
    }
    MeshTool::ObjFile::WriteAfterSource(contents, MeshTool::ObjFile::CornerTexts(contents, true), lists,
                                        Engine::Mesh(), contents.subMeshNames, true,
                                        [&](std::string_view text) { kept += text; });
    same(MeshTool::ObjFile::Parse("fuzz-kept.obj", kept));
    return 0;
}
