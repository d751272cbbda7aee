#include "app/lapidary-mesh/ObjFile.h"

#include <tiny_obj_loader.h>

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace MeshTool {

namespace {
// The loader only knows usemtl names that a material library defines. Every name the file uses is
// defined here, so sub-meshes follow usemtl whether or not the .mtl file exists.
class NamesOnlyMaterials : public tinyobj::MaterialReader {
public:
    explicit NamesOnlyMaterials(std::vector<std::string> names) : _names(std::move(names)) {}
    bool operator()(const std::string&, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* matMap, std::string*, std::string*) override {
        for (const std::string& name : _names) {
            if (matMap->count(name) == 0) {
                tinyobj::material_t m{};  // value-initialised: its texture options hold enums
                m.name = name;
                (*matMap)[name] = static_cast<int>(materials->size());
                materials->push_back(m);
            }
        }
        return true;
    }

private:
    std::vector<std::string> _names;
};

std::vector<std::string> UsedMaterialNames(const std::string& text) {
    std::vector<std::string> names;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string keyword, name;
        if (words >> keyword && keyword == "usemtl" && words >> name) {
            names.push_back(name);
        }
    }
    return names;
}

std::string FormatFloat(float value) {
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return ec == std::errc() ? std::string(buffer, end) : "0";
}
}  // namespace

ObjFile::Contents ObjFile::Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    std::stringstream buffer;
    buffer << file.rdbuf();
    if (file.bad()) {
        throw std::runtime_error("cannot read " + path);
    }
    // A material library line up front, so the loader asks us for the usemtl names.
    std::istringstream stream("mtllib lapidary-names.mtl\n" + buffer.str());
    NamesOnlyMaterials materialsReader(UsedMaterialNames(buffer.str()));

    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warn, err;
    if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warn, &err, &stream, &materialsReader, false)) {
        throw std::runtime_error(path + ": not a readable OBJ file" + (err.empty() ? "" : ": " + err));
    }
    const std::size_t positionCount = attrib.vertices.size() / 3;
    const std::size_t normalCount = attrib.normals.size() / 3;
    const std::size_t uvCount = attrib.texcoords.size() / 2;

    Contents out;
    std::vector<Engine::Vector3> positions, normals;
    std::vector<Engine::Vector2> uvs;
    std::vector<std::vector<int>> lists;
    std::map<std::pair<std::size_t, int>, std::size_t> subMeshOf;  // (shape, material) -> sub-mesh
    std::map<std::tuple<int, int, int>, int> welded;               // corners with a normal share vertices

    for (std::size_t s = 0; s < shapes.size(); ++s) {
        const tinyobj::mesh_t& m = shapes[s].mesh;
        std::size_t offset = 0;
        for (std::size_t f = 0; f < m.num_face_vertices.size(); ++f) {
            const std::size_t corners = m.num_face_vertices[f];
            if (offset + corners > m.indices.size()) {
                throw std::runtime_error(path + ": face " + std::to_string(f + 1) + " is incomplete");
            }
            const int material = f < m.material_ids.size() ? m.material_ids[f] : -1;
            const auto key = std::make_pair(s, material);
            auto found = subMeshOf.find(key);
            if (found == subMeshOf.end()) {
                found = subMeshOf.emplace(key, lists.size()).first;
                lists.emplace_back();
                out.subMeshNames.push_back(material >= 0 &&
                                                   static_cast<std::size_t>(material) < materials.size()
                                               ? materials[static_cast<std::size_t>(material)].name
                                               : std::string());
            }
            std::vector<int> faceVertices;
            std::vector<Engine::Vector3> facePositions;
            bool hasAllNormals = true;
            for (std::size_t k = 0; k < corners; ++k) {
                const tinyobj::index_t& idx = m.indices[offset + k];
                if (idx.vertex_index < 0 || static_cast<std::size_t>(idx.vertex_index) >= positionCount ||
                    idx.normal_index >= static_cast<int>(normalCount) ||
                    idx.texcoord_index >= static_cast<int>(uvCount)) {
                    throw std::runtime_error(path + ": face " + std::to_string(f + 1) +
                                             " uses an index out of range");
                }
                const auto v = static_cast<std::size_t>(idx.vertex_index);
                facePositions.emplace_back(attrib.vertices[3 * v], attrib.vertices[3 * v + 1],
                                           attrib.vertices[3 * v + 2]);
                hasAllNormals = hasAllNormals && idx.normal_index >= 0;
            }
            Engine::Vector3 flat(0, 0, 0);
            for (std::size_t k = 1; k + 1 < corners; ++k) {
                flat += Engine::Vector3::Cross(facePositions[k] - facePositions[0],
                                               facePositions[k + 1] - facePositions[0]);
            }
            flat = flat.Normalized();
            for (std::size_t k = 0; k < corners; ++k) {
                const tinyobj::index_t& idx = m.indices[offset + k];
                const auto triple = std::make_tuple(idx.vertex_index, idx.normal_index, idx.texcoord_index);
                auto shared = hasAllNormals ? welded.find(triple) : welded.end();
                if (shared != welded.end()) {
                    faceVertices.push_back(shared->second);
                    continue;
                }
                const int vertex = static_cast<int>(positions.size());
                positions.push_back(facePositions[k]);
                if (idx.normal_index >= 0) {
                    const auto n = static_cast<std::size_t>(idx.normal_index);
                    normals.emplace_back(attrib.normals[3 * n], attrib.normals[3 * n + 1],
                                         attrib.normals[3 * n + 2]);
                } else {
                    normals.push_back(flat);
                }
                if (idx.texcoord_index >= 0) {
                    const auto t = static_cast<std::size_t>(idx.texcoord_index);
                    uvs.emplace_back(attrib.texcoords[2 * t], attrib.texcoords[2 * t + 1]);
                } else {
                    uvs.emplace_back(0.0f, 0.0f);
                }
                if (hasAllNormals) {
                    welded.emplace(triple, vertex);
                }
                faceVertices.push_back(vertex);
            }
            for (std::size_t k = 1; k + 1 < corners; ++k) {
                lists[found->second].insert(lists[found->second].end(),
                                            {faceVertices[0], faceVertices[k], faceVertices[k + 1]});
            }
            offset += corners;
        }
    }
    out.mesh.name = path;
    out.mesh.SetVertices(std::move(positions));
    out.mesh.SetNormals(std::move(normals));
    out.mesh.SetUVs(0, uvs);
    out.mesh.SetUVs(1, std::move(uvs));
    for (std::size_t s = 0; s < lists.size(); ++s) {
        out.mesh.SetTriangles(std::move(lists[s]), static_cast<int>(s), false);
    }
    out.mesh.RecalculateBounds();
    return out;
}

std::string ObjFile::Write(const Engine::Mesh& mesh, const std::vector<std::string>& names) {
    std::string text = "# lapidary-mesh\n";
    const bool hasNormals = mesh.normals().size() == mesh.vertices().size() && !mesh.vertices().empty();
    const bool hasUv = mesh.uv().size() == mesh.vertices().size() && !mesh.vertices().empty();
    for (const auto& v : mesh.vertices()) {
        text += "v " + FormatFloat(v.x) + " " + FormatFloat(v.y) + " " + FormatFloat(v.z) + "\n";
    }
    if (hasUv) {
        for (const auto& t : mesh.uv()) {
            text += "vt " + FormatFloat(t.x) + " " + FormatFloat(t.y) + "\n";
        }
    }
    if (hasNormals) {
        for (const auto& n : mesh.normals()) {
            text += "vn " + FormatFloat(n.x) + " " + FormatFloat(n.y) + " " + FormatFloat(n.z) + "\n";
        }
    }
    auto corner = [&](int i) {
        const std::string n = std::to_string(i + 1);
        if (hasUv && hasNormals) {
            return n + "/" + n + "/" + n;
        }
        if (hasUv) {
            return n + "/" + n;
        }
        return hasNormals ? n + "//" + n : n;
    };
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto idx = static_cast<std::size_t>(s);
        const std::string name =
            idx < names.size() && !names[idx].empty() ? names[idx] : "submesh" + std::to_string(s);
        text += "g " + name + "\nusemtl " + name + "\n";
        const std::vector<int>& list = mesh.GetTriangles(s);
        for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
            text += "f " + corner(list[t]) + " " + corner(list[t + 1]) + " " + corner(list[t + 2]) + "\n";
        }
    }
    return text;
}

}  // namespace MeshTool
