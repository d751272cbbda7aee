#include "app/lapidary-mesh/MeshTool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/lapidary-mesh/ObjFile.h"
#include "engine/mesh/MeshPrimitives.h"
#include "tests/support/shapes/AnalyticShapes.h"

namespace {

namespace fs = std::filesystem;

class MeshToolTest : public ::testing::Test {
protected:
    MeshToolTest() : dir(fs::temp_directory_path() / ("lapidary-mesh-test-" + std::to_string(::getpid()))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~MeshToolTest() override { fs::remove_all(dir); }

    std::string File(const std::string& name, const std::string& text) const {
        const std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }

    struct Result {
        int code;
        std::string out, err;
        nlohmann::json json() const { return nlohmann::json::parse(out); }
    };
    Result Run(std::vector<std::string> args) const {
        std::ostringstream out, err;
        const int code = MeshTool::Run(args, out, err);
        return {code, out.str(), err.str()};
    }

    std::string SphereFile() const {
        return File("sphere.obj",
                    MeshTool::ObjFile::Write(Engine::MeshPrimitives::Sphere(2000, 1.0f, false)));
    }

    fs::path dir;
};

const char* const kQuadCube = R"(v -0.5 -0.5 -0.5
v 0.5 -0.5 -0.5
v 0.5 0.5 -0.5
v -0.5 0.5 -0.5
v -0.5 -0.5 0.5
v 0.5 -0.5 0.5
v 0.5 0.5 0.5
v -0.5 0.5 0.5
g box
usemtl stone
f 1 4 3 2
f 5 6 7 8
f 1 2 6 5
usemtl gold
f 4 8 7 3
f 1 5 8 4
f 2 3 7 6
)";

TEST_F(MeshToolTest, ReadsPolygonsFannedWithFlatNormalsAndOneSubMeshPerMaterial) {
    const auto contents = MeshTool::ObjFile::Read(File("cube.obj", kQuadCube));
    EXPECT_EQ(contents.mesh.triangleCount(), 12);
    ASSERT_EQ(contents.mesh.subMeshCount(), 2);
    EXPECT_THAT(contents.subMeshNames, ::testing::ElementsAre("stone", "gold"));
    // Quad 1 4 3 2 fans into (1 4 3) and (1 3 2); its flat normal faces -z.
    const auto& first = contents.mesh.GetTriangles(0);
    EXPECT_EQ(contents.mesh.vertices()[static_cast<std::size_t>(first[0])],
              Engine::Vector3(-0.5f, -0.5f, -0.5f));
    EXPECT_EQ(contents.mesh.normals()[static_cast<std::size_t>(first[0])], Engine::Vector3(0, 0, -1));
    EXPECT_EQ(Run({"volume", File("cube2.obj", kQuadCube)}).out, "{\"triangles\":12,\"volume\":1.0}\n");
}

TEST_F(MeshToolTest, WrittenFilesReadBackTheSameTriangles) {
    const Engine::Mesh sphere = Engine::MeshPrimitives::Sphere(500, 1.0f, false);
    const auto back = MeshTool::ObjFile::Read(File("s.obj", MeshTool::ObjFile::Write(sphere, {"gem"})));
    EXPECT_THAT(back.subMeshNames, ::testing::ElementsAre("gem"));
    const std::vector<int> original = sphere.triangles();
    const std::vector<int> read = back.mesh.triangles();
    ASSERT_EQ(read.size(), original.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const auto o = static_cast<std::size_t>(original[i]);
        const auto r = static_cast<std::size_t>(read[i]);
        ASSERT_TRUE(back.mesh.vertices()[r].ExactlyEquals(sphere.vertices()[o])) << "corner " << i;
        ASSERT_TRUE(back.mesh.normals()[r].ExactlyEquals(sphere.normals()[o])) << "corner " << i;
        ASSERT_TRUE(back.mesh.uv()[r].ExactlyEquals(sphere.uv()[o])) << "corner " << i;
    }
}

TEST_F(MeshToolTest, PiecesOfEveryCommandAddUpToTheWhole) {
    const std::string sphere = SphereFile();
    const double whole = Run({"volume", sphere}).json()["volume"];
    for (const char* command : {"cut", "slice"}) {
        const Result r = Run({command, sphere, "--point", "0.1,0.2,0", "--normal", "1,2,0.5", "--left",
                              (dir / "l.obj").string(), "--right", (dir / "r.obj").string()});
        ASSERT_EQ(r.code, 0) << r.err;
        const auto j = r.json();
        const double sum = j["left"]["volume"].get<double>() + j["right"]["volume"].get<double>();
        EXPECT_NEAR(sum, whole, whole * 1e-4) << command;
        EXPECT_GT(j["segments"].get<int>(), 0);
        EXPECT_TRUE(j.contains("cutMs"));
        // The written pieces measure what was printed.
        const double leftAgain = Run({"volume", (dir / "l.obj").string()}).json()["volume"];
        EXPECT_NEAR(leftAgain, j["left"]["volume"].get<double>(), 1e-5) << command;
    }
    const Result crop = Run({"crop", sphere, "--point", "0,0,0", "--normal", "0,1,0"});
    ASSERT_EQ(crop.code, 0) << crop.err;
    EXPECT_NEAR(crop.json()["left"]["volume"].get<double>(), whole / 2, whole * 1e-3);
    EXPECT_FALSE(crop.json().contains("right"));
}

TEST_F(MeshToolTest, BadInputIsReportedAndWritesNothing) {
    const std::string cube = File("cube.obj", kQuadCube);
    const std::string out = (dir / "out.obj").string();
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"melt", cube},
        {"volume"},
        {"volume", (dir / "missing.obj").string()},
        {"volume", File("bad-index.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 9\n")},
        {"cut", cube, "--point", "0,0", "--normal", "0,1,0", "--left", out},
        {"cut", cube, "--point", "0,0,zero", "--normal", "0,1,0", "--left", out},
        {"cut", cube, "--point", "0,0,0", "--normal", "0,0,0", "--left", out},
        {"cut", cube, "--point", "0,0,0", "--left", out},
        {"cut", cube, "--point", "0,0,0", "--normal", "0,1,0", "--left", (dir / "no/such/dir.obj").string()},
        {"crop", cube, "--point", "0,0,0", "--normal", "0,1,0", "--right", out},
        {"cut", cube, "--point", "0,0,0", "--normal", "0,1,0", "--no-fill", "--left", out},
    };
    for (const auto& args : cases) {
        const Result r = Run(args);
        std::string joined;
        for (const auto& a : args) {
            joined += a + " ";
        }
        EXPECT_EQ(r.code, 2) << joined;
        EXPECT_THAT(r.err, ::testing::HasSubstr("lapidary-mesh: ")) << joined;
        EXPECT_EQ(r.out, "") << joined;
        EXPECT_FALSE(fs::exists(out)) << joined;
    }
}

// Concave sections, holes and several outlines through `cut` and `slice`, near the origin and 1,000
// units away: the pieces' volumes are the closed-form ones, with no warning of open outlines.
TEST_F(MeshToolTest, AnalyticSectionsGiveTheirVolumes) {
    for (const Engine::Vector3& offset : {Engine::Vector3::Zero, Engine::Vector3(600, -640, 480)}) {
        for (const AnalyticShapes::Case& c : AnalyticShapes::Cases(offset)) {
            const std::string input = File(c.name + ".obj", MeshTool::ObjFile::Write(c.mesh));
            // The tool's normal points into the right piece, the blade's into the left one.
            const Engine::Vector3 n = c.blade.normal * -1.0f;
            const Engine::Vector3 q = c.blade.normal * -c.blade.distance;
            std::ostringstream point, normal;
            point.precision(9);
            normal.precision(9);
            point << q.x << "," << q.y << "," << q.z;
            normal << n.x << "," << n.y << "," << n.z;
            for (const std::string command : {"cut", "slice"}) {
                const Result r = Run({command, input, "--point", point.str(), "--normal", normal.str()});
                ASSERT_EQ(r.code, 0) << c.name << " " << command << ": " << r.err;
                EXPECT_EQ(r.err.find("did not close"), std::string::npos) << c.name << " " << command;
                const nlohmann::json j = r.json();
                const double scale = c.left + c.right;
                // The curved shapes are cut along a plane of symmetry: each piece is half the solid the
                // tool read (its text rounds far corners a little differently from the mesh written).
                double left = c.left, right = c.right;
                if (c.left == c.right) {
                    left = right = Run({"volume", input}).json()["volume"].get<double>() / 2;
                }
                EXPECT_NEAR(j["left"]["volume"].get<double>(), left, 1e-6 * scale)
                    << c.name << " " << command << " at " << offset.x;
                EXPECT_NEAR(j["right"]["volume"].get<double>(), right, 1e-6 * scale)
                    << c.name << " " << command << " at " << offset.x;
            }
        }
    }
}

}  // namespace
