/*
 * Drives the mesh command-line tool in-process and checks its exit code, its JSON result, its
 * messages and the OBJ files it leaves. Most tests write an OBJ text into a scratch directory, run
 * a command on it and compare the printed volumes with a closed-form or previously measured value,
 * often measuring the written pieces again. Others call the OBJ reader and writer directly and
 * compare meshes corner by corner. The scratch directory is the state the tests share, and it is
 * emptied around each test, so no test may count on files from another.
 */
#include "app/lapidary-mesh/MeshTool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>
#include <sstream>
#include <streambuf>
#include <tuple>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

#include <nlohmann/json.hpp>

#include "app/lapidary-mesh/ObjFile.h"
#include "app/lapidary-mesh/UnitBox.h"
#include "engine/mesh/MeshPrimitives.h"
#include "mesh_cutter/MeshCut.h"
#include "tests/support/shapes/AnalyticShapes.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty directory of its own. The process id in the name keeps test processes
// running side by side apart, while tests within one process reuse the same path one after the
// other.
class MeshToolTest : public ::testing::Test {
protected:
    MeshToolTest() : dir(fs::temp_directory_path() / ("lapidary-mesh-test-" + std::to_string(::getpid()))) {
        // Clears what a killed run with the same process id may have left; a missing directory is
        // no error here. Without it, checks that an output does not exist could fail on a stale
        // file.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~MeshToolTest() override { fs::remove_all(dir); }

    // Writes `text` under `name`, replacing an earlier file of that name, and returns the full
    // path to pass as an argument. The stream is a temporary, so it is flushed and closed at the
    // end of its statement, before the tool opens the file.
    std::string File(const std::string& name, const std::string& text) const {
        const std::string path = (dir / name).string();
        std::ofstream(path) << text;
        return path;
    }

    // What one run produced. `json()` parses `out` anew on each call and throws when it is not
    // JSON, as with the empty output of a refused run, so tests that expect success mostly assert
    // on `code` first.
    struct Result {
        // 0 for success, 2 when the arguments, an input or an output path are refused, 1 when
        // writing a piece or the result fails.
        int code;
        std::string out, err;
        nlohmann::json json() const { return nlohmann::json::parse(out); }
    };
    // Calls the tool as a function, with the arguments that would follow the program name, and
    // captures both streams. No process is started, so signals and resource limits set by a test
    // apply to the tool as well.
    Result Run(std::vector<std::string> args) const {
        std::ostringstream out, err;
        const int code = MeshTool::Run(args, out, err);
        return {code, out.str(), err.str()};
    }

    // Always writes to sphere.obj, so a second call in the same test overwrites the first file
    // with the same text.
    std::string SphereFile() const {
        return File("sphere.obj",
                    MeshTool::ObjFile::Write(Engine::MeshPrimitives::Sphere(2000, 1.0f, false)));
    }

    fs::path dir;
};

// A cube of edge 1 about the origin, so its volume is 1. It has six quads wound to face outwards,
// no normals and no texture coordinates, and the three quads after each `usemtl` make two
// materials within one group.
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

// Six quads give 6 * 2 = 12 triangles, and the two `usemtl` lines give two sub-meshes, named after
// the materials and not after the group `box`.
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
    // Compares the whole output text, which fixes the order of the keys, the lack of spaces, the
    // form `1.0` and the final newline, not just the values.
    EXPECT_EQ(Run({"volume", File("cube2.obj", kQuadCube)}).out, "{\"triangles\":12,\"volume\":1.0}\n");
}

// A round trip through text has to return the same floats, so the writer must print enough digits
// for each value to parse back exactly.
TEST_F(MeshToolTest, WrittenFilesReadBackTheSameTriangles) {
    const Engine::Mesh sphere = Engine::MeshPrimitives::Sphere(500, 1.0f, false);
    const auto back = MeshTool::ObjFile::Read(File("s.obj", MeshTool::ObjFile::Write(sphere, {"gem"})));
    EXPECT_THAT(back.subMeshNames, ::testing::ElementsAre("gem"));
    // Corners are compared through the triangle lists, so the test holds even if reading numbers
    // the vertices differently from the mesh that was written.
    const std::vector<int> original = sphere.triangles();
    const std::vector<int> read = back.mesh.triangles();
    // Asserted before the loop, which indexes `original` with positions taken from `read`.
    ASSERT_EQ(read.size(), original.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const auto o = static_cast<std::size_t>(original[i]);
        const auto r = static_cast<std::size_t>(read[i]);
        ASSERT_TRUE(back.mesh.vertices()[r].ExactlyEquals(sphere.vertices()[o])) << "corner " << i;
        ASSERT_TRUE(back.mesh.normals()[r].ExactlyEquals(sphere.normals()[o])) << "corner " << i;
        ASSERT_TRUE(back.mesh.uv()[r].ExactlyEquals(sphere.uv()[o])) << "corner " << i;
    }
}

// Checks that a cut loses and adds no volume: the left and right pieces together have to match the
// uncut sphere, for an oblique plane away from the centre.
TEST_F(MeshToolTest, PiecesOfEveryCommandAddUpToTheWhole) {
    const std::string sphere = SphereFile();
    const double whole = Run({"volume", sphere}).json()["volume"];
    for (const char* command : {"cut", "slice"}) {
        const Result r = Run({command, sphere, "--point", "0.1,0.2,0", "--normal", "1,2,0.5", "--left",
                              (dir / "l.obj").string(), "--right", (dir / "r.obj").string()});
        ASSERT_EQ(r.code, 0) << r.err;
        const auto j = r.json();
        const double sum = j["left"]["volume"].get<double>() + j["right"]["volume"].get<double>();
        // The tolerance is relative, one ten-thousandth of the sphere's volume.
        EXPECT_NEAR(sum, whole, whole * 1e-4) << command;
        EXPECT_GT(j["segments"].get<int>(), 0);
        EXPECT_TRUE(j.contains("cutMs"));
        // The written pieces measure what was printed.
        const double leftAgain = Run({"volume", (dir / "l.obj").string()}).json()["volume"];
        EXPECT_NEAR(leftAgain, j["left"]["volume"].get<double>(), 1e-5) << command;
    }
    // `crop` is tested apart because it reports only the left piece. The plane passes through the
    // centre, so that piece is half the sphere. No `--left` is given, yet the volume is still
    // printed.
    const Result crop = Run({"crop", sphere, "--point", "0,0,0", "--normal", "0,1,0"});
    ASSERT_EQ(crop.code, 0) << crop.err;
    EXPECT_NEAR(crop.json()["left"]["volume"].get<double>(), whole / 2, whole * 1e-3);
    EXPECT_FALSE(crop.json().contains("right"));
}

// Covers the command line as a whole: no command, an unknown one, missing or malformed values, a
// normal of zero length, options that do not fit the command, and paths that cannot be read or
// written.
TEST_F(MeshToolTest, BadInputIsReportedAndWritesNothing) {
    const std::string cube = File("cube.obj", kQuadCube);
    // The same output path serves all cases and must never come into being. It is not removed
    // between cases, so the first case to create it also fails the ones after it.
    const std::string out = (dir / "out.obj").string();
    // The last two cases have a usable `--left` and an unusable `--right`: the good piece must be
    // withheld too. A refused `--no-fill` on `cut` and `--right` on `crop` show that options are
    // checked against the command.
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
        {"cut", cube, "--point", "5e-46,0.5,0.5", "--normal", "0,1,0", "--left", out},
        {"cut", cube, "--point", "0,0,0", "--normal", "0,1,0", "--left", out, "--right", "/dev/null"},
        {"cut", cube, "--point", "0,0,0", "--normal", "0,1,0", "--left", out, "--right", dir.string()},
    };
    for (const auto& args : cases) {
        const Result r = Run(args);
        // Names the failing case by its full command line; for the empty argument list it stays
        // empty.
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

// A number a float cannot hold is named as such, not as "not three numbers".
TEST_F(MeshToolTest, NumbersBeyondAFloatsRangeAreNamed) {
    const std::string cube = File("cube.obj", kQuadCube);
    // 5e-46 is less than half the smallest positive float, about 1.4e-45, and would round to zero;
    // 1e39 is above the largest, about 3.4e38. The bad number stands first in one point and second
    // in the other.
    for (const char* point : {"5e-46,0.5,0.5", "0.5,1e39,0.5"}) {
        const Result r = Run({"cut", cube, "--point", point, "--normal", "0,1,0"});
        EXPECT_EQ(r.code, 2) << point;
        EXPECT_THAT(r.err, ::testing::HasSubstr("is out of a float's range")) << point;
    }
}

// Concave sections, holes and several outlines through `cut` and `slice`, near the origin and 1,000
// units away: the pieces' volumes are the closed-form ones, with no warning of open outlines.
TEST_F(MeshToolTest, AnalyticSectionsGiveTheirVolumes) {
    // The second offset has length sqrt(600² + 640² + 480²) = 1000, so float coordinates there are
    // much coarser than near the origin.
    for (const Engine::Vector3& offset : {Engine::Vector3::Zero, Engine::Vector3(600, -640, 480)}) {
        for (const AnalyticShapes::Case& c : AnalyticShapes::Cases(offset)) {
            const std::string input = File(c.name + ".obj", MeshTool::ObjFile::Write(c.mesh));
            // The tool's normal points into the right piece, the blade's into the left one.
            const Engine::Vector3 n = c.blade.normal * -1.0f;
            // With a unit normal, normal · q = -distance, so q lies on the plane normal · p +
            // distance = 0. Negating the normal swaps the sides but leaves the plane where it is.
            const Engine::Vector3 q = c.blade.normal * -c.blade.distance;
            std::ostringstream point, normal;
            // Nine significant digits are enough for a float to survive the trip through text, so
            // the tool gets exactly the plane computed here.
            point.precision(9);
            normal.precision(9);
            point << q.x << "," << q.y << "," << q.z;
            normal << n.x << "," << n.y << "," << n.z;
            for (const std::string command : {"cut", "slice"}) {
                const Result r = Run({command, input, "--point", point.str(), "--normal", normal.str()});
                ASSERT_EQ(r.code, 0) << c.name << " " << command << ": " << r.err;
                // An outline left open is only a warning and the run still exits with 0, so the
                // message has to be looked for separately.
                EXPECT_EQ(r.err.find("did not close"), std::string::npos) << c.name << " " << command;
                const nlohmann::json j = r.json();
                // The tolerance is taken from the whole solid, so a thin piece is not held to a
                // tighter bound than a thick one.
                const double scale = c.left + c.right;
                // The curved shapes are cut along a plane of symmetry: each piece is half the solid the
                // tool read (its text rounds far corners a little differently from the mesh written).
                double left = c.left, right = c.right;
                // Exactly equal expected volumes mark the symmetric cases; all others keep their
                // closed-form values.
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

// An axis-aligned box from `low` to `high` as six quads without normals (outward winding).
std::string BoxObj(const double low[3], const double high[3]) {
    std::ostringstream obj;
    // 17 significant digits carry a double through text unchanged, which the boxes with very small
    // or very large corners rely on.
    obj.precision(17);
    // The bits of i choose the corner: bit 0 for x, bit 1 for y, bit 2 for z. For example i = 5 is
    // binary 101, so high x, low y and high z, and becomes vertex 6 in the file because OBJ counts
    // from 1.
    for (int i = 0; i < 8; ++i) {
        obj << "v " << (i & 1 ? high[0] : low[0]) << " " << (i & 2 ? high[1] : low[1]) << " "
            << (i & 4 ? high[2] : low[2]) << "\n";
    }
    // The quads are, in order, low z, high z, low y, high y, low x and high x. Changing the corner
    // numbering above means rewriting these lists, or the winding no longer faces outwards.
    obj << "f 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
    return obj.str();
}

// Each bad text must be refused with the path, the line number and the reason. Line numbers count
// from 1 and include comments and blank lines.
TEST_F(MeshToolTest, BadInputNamesTheFileAndLine) {
    std::string binary = "v 0 0 0\n";
    for (int i = 0; i < 64; ++i) {
        binary += static_cast<char>((i * 37) & 0xff);
    }
    const char* const triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    struct Case {
        std::string text;
        std::string message;  // after "<file>:"
    };
    // 18446744073709551617 is 2^64 + 1 and would wrap to the valid index 1 in 64 bits. With three
    // vertices, -3 is the furthest a relative index can reach, so -4 is refused. Index 4 is
    // refused with another message because a later line could still define it. In the notched
    // square the fan's middle triangle, corners 1 3 4, turns the opposite way to its neighbours.
    // 1e39 is beyond a float only, 1e400 beyond a double too.
    const std::vector<Case> cases = {
        {binary, "2: not a text OBJ file"},
        {"", " holds no triangle"},
        {"# nothing\nv 0 0 0\nv 1 0 0\nv 0 1 0\n", " holds no triangle"},
        {"\x7f"
         "ELF\x02\x01\x01",
         "1: not a text OBJ file"},
        {"solid cube\nfacet normal 0 0 1\n", "1: unknown statement \"solid\""},
        {std::string("v 0 0 0\nv nan 0 0\nv 0 1 0\nf 1 2 3\n"), "2: coordinate nan is not finite"},
        {std::string("v 0 0 0\nv 1 0 0\nv 0 -inf 0\nf 1 2 3\n"), "3: coordinate -inf is not finite"},
        {std::string("v 0 0 0\nv 1e39 0 0\nv 0 1 0\nf 1 2 3\n"),
         "2: coordinate 1e39 is beyond the float range"},
        {std::string("v 0 0 0\nv 1 0 0\nv 0 1e400 0\nf 1 2 3\n"),
         "3: coordinate 1e400 is beyond the float range"},
        {std::string("v 0 0 0\nv 1 0 0\nv 0 1 zero\nf 1 2 3\n"), "3: coordinate \"zero\" is not a number"},
        {std::string("v 0 0\n"), "1: a vertex needs three coordinates"},
        {std::string(triangle) + "f 1 2 18446744073709551617\n",
         "4: vertex index 18446744073709551617 is out of range"},
        {std::string(triangle) + "f 1 2 -4\n", "4: vertex index -4 is out of range"},
        {std::string(triangle) + "f 1 2 0\n", "4: vertex index 0 is out of range"},
        {std::string(triangle) + "f 1 2 4\n", "4: face uses a vertex index out of range"},
        {std::string(triangle) + "vn 0 0 1\nf 1//1 2//2 3//1\n", "5: face uses a normal index out of range"},
        {std::string(triangle) + "f 1/1 2/1 3/1\n", "4: face uses a texture coordinate index out of range"},
        {std::string(triangle) + "f 1 2\n", "4: a face needs at least three corners"},
        {std::string(triangle) + "v 1 1 0\nf 1 2 4 3 1 2 4 3\n", "5: face repeats a corner"},
        // A bow-tie: its two halves turn opposite ways.
        {std::string(triangle) + "v 1 1 0\nf 1 4 2 3\n", "5: face has no area"},
        // Five corners of a regular pentagon taken every second one: round twice.
        {"v 1 0 0\nv 0.309017 0.951057 0\nv -0.809017 0.587785 0\nv -0.809017 -0.587785 0\n"
         "v 0.309017 -0.951057 0\nf 1 2 3 4 5 1\n",
         "6: face repeats a corner"},
        // A notched square fanned from its first corner would overlap itself.
        {"v 0 0 0\nv 2 0 0\nv 2 2 0\nv 1 0.5 0\nv 0 2 0\n\nf 1 2 3 4 5\n",
         "7: face cannot be fanned from its first corner"},
        // Errors in the order of a read of the whole file first: the bad line, then an index out of range,
        // then the first face refused.
        {std::string(triangle) + "v 1 1 0\nf 1 4 2 3\nv 0 0\n", "6: a vertex needs three coordinates"},
        {std::string(triangle) + "v 1 1 0\nf 1 4 2 3\nf 1 2 9\n", "6: face uses a vertex index out of range"},
        {std::string(triangle) + "f 1 2 5\nv 1 1 0\nv 2 2 0\nf 1 4 2 3\nf 1 5 2 4\n", "7: face has no area"},
        {std::string(triangle) + "v 1 1 0\nf 1 4 2 3\nf 1 2 5\nv 2 2 0\nf 1 5 2 4\n", "5: face has no area"},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const std::string file = File("bad" + std::to_string(i) + ".obj", cases[i].text);
        const Result r = Run({"volume", file});
        EXPECT_EQ(r.code, 2) << "case " << i;
        EXPECT_EQ(r.out, "") << "case " << i;
        // The expected text begins with the full path, so a message about another file or another
        // line does not match.
        EXPECT_THAT(r.err, ::testing::HasSubstr(file + ":" + cases[i].message)) << "case " << i;
    }
    // A directory has no lines, so the path is followed directly by the reason.
    const Result directory = Run({"volume", dir.string()});
    EXPECT_EQ(directory.code, 2);
    EXPECT_THAT(directory.err, ::testing::HasSubstr(dir.string() + ": is a directory"));
}

// One prism brings together two faces of 1000 corners, positive and relative indices, and
// statements that carry no geometry. The triangle count and the volume show whether all of it was
// read.
TEST_F(MeshToolTest, ReadsFacesOfAnyCornerCountRelativeIndicesAndOtherStatements) {
    // A prism over a regular 1000-gon of radius 1 and height 1: volume 500 sin(2 pi / 1000).
    constexpr int kCorners = 1000;
    std::ostringstream obj;
    obj.precision(9);
    // Starts with the three bytes of a UTF-8 byte order mark and ends the first line with a
    // carriage return and newline. None of this, nor the `o` and `s` lines, may upset the reading
    // of the vertices.
    obj << "\xEF\xBB\xBFmtllib gem.mtl\r\no prism\ns 1\n";
    for (int z = 0; z < 2; ++z) {
        for (int i = 0; i < kCorners; ++i) {
            const double a = 2 * std::numbers::pi * i / kCorners;
            obj << "v " << std::cos(a) << " " << std::sin(a) << " " << z << "\n";
        }
    }
    obj << "f";
    // The ring runs anticlockwise seen from +z, so the bottom face lists it backwards to face -z.
    for (int i = kCorners; i >= 1; --i) {
        obj << " " << i;
    }
    obj << "\nf";
    for (int i = 1; i <= kCorners; ++i) {
        // i = 1 gives -1000, which is vertex 1001, and i = 1000 gives -1, which is vertex 2000.
        // This holds only because no vertex is defined after this face.
        obj << " " << -(kCorners - i + 1);  // relative: the top ring is the last kCorners vertices
    }
    obj << "\n";
    for (int i = 1; i <= kCorners; ++i) {
        // Wraps round at the end of the ring: for i = 1000, j is 1 and the last side is the quad
        // 1000 1 1001 2000.
        const int j = i % kCorners + 1;
        obj << "f " << i << " " << j << " " << j + kCorners << " " << i + kCorners << "\n";
    }
    const Result r = Run({"volume", File("prism.obj", obj.str())});
    ASSERT_EQ(r.code, 0) << r.err;
    // A face of n corners fans into n - 2 triangles, so the two ends give 2 * 998 and the 1000
    // side quads 2 * 1000, 3996 in all.
    EXPECT_EQ(r.json()["triangles"], 2 * (kCorners - 2) + 2 * kCorners);
    EXPECT_NEAR(r.json()["volume"].get<double>(), 500 * std::sin(2 * std::numbers::pi / kCorners), 1e-5);
}

TEST_F(MeshToolTest, FlatNormalsOfTinyFacesAreUnitLength) {
    // At 1e-20 the cross product of two edges is about 1e-40, below the smallest normal float, and
    // its square is far below any float. Normalizing it in plain float arithmetic would give zero
    // or a wrong length.
    for (const double size : {1e-3, 1e-6, 1e-20}) {
        const double low[3] = {0, 0, 0};
        const double high[3] = {size, size, size};
        const auto contents = MeshTool::ObjFile::Read(File("tiny.obj", BoxObj(low, high)));
        for (const Engine::Vector3& n : contents.mesh.normals()) {
            EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-6f) << size;
        }
        // Quad 1 3 4 2 lies at z = 0, wound to face -z.
        EXPECT_TRUE(contents.mesh.normals()[0].ExactlyEquals(Engine::Vector3(0, 0, -1))) << size;
    }
}

// Every command on boxes far from the origin, tiny and huge: the pieces' volumes are the analytic ones,
// and the written pieces measure the same.
TEST_F(MeshToolTest, BoxesOfAnySizeAndPlaceCutToTheirAnalyticVolumes) {
    // The corners and the plane are doubles, so the expected volumes below are not limited by the
    // float range that the mesh itself has.
    struct Case {
        const char* name;
        double low[3];
        double high[3];
        double cutX;  // the plane x = cutX, normal +x
    };
    // The first box measures 1 by 2 by 3, volume 6, and the plane at 150.25 leaves 0.25 * 6 = 1.5
    // on the left. The huge box has a volume of 8e60, which a float cannot hold, and the last one
    // is 6e38 wide, so even the difference of its own corners overflows a float.
    const std::vector<Case> cases = {
        {"far", {150, 150, 150}, {151, 152, 153}, 150.25},
        {"far on one axis", {-0.5, -0.5, 149.5}, {0.5, 0.5, 150.5}, 0.1},
        {"millimetre", {0, 0, 0}, {1e-3, 1e-3, 1e-3}, 0.5e-3},
        {"micrometre", {0, 0, 0}, {1e-6, 1e-6, 1e-6}, 0.25e-6},
        {"huge", {-1e20, -1e20, -1e20}, {1e20, 1e20, 1e20}, 0.5e20},
        {"near the float limit", {-3e38, -1e38, -1e38}, {3e38, 1e38, 1e38}, 0.0},
    };
    for (const Case& c : cases) {
        const std::string file = File("box.obj", BoxObj(c.low, c.high));
        const double dy = c.high[1] - c.low[1], dz = c.high[2] - c.low[2];
        const double whole = (c.high[0] - c.low[0]) * dy * dz;
        const double leftVolume = (c.cutX - c.low[0]) * dy * dz;  // the left piece is below the plane
        const Result volume = Run({"volume", file});
        ASSERT_EQ(volume.code, 0) << c.name << volume.err;
        EXPECT_NEAR(volume.json()["volume"].get<double>(), whole, whole * 1e-5) << c.name;
        std::ostringstream point;
        point.precision(17);
        // Only x matters for a plane with normal +x; y and z are taken from the middle of the box,
        // so the point lies near the mesh at any scale.
        point << c.cutX << "," << (c.low[1] + c.high[1]) / 2 << "," << (c.low[2] + c.high[2]) / 2;
        for (const char* command : {"cut", "slice"}) {
            const std::string left = (dir / "l.obj").string();
            const Result r = Run({command, file, "--point", point.str(), "--normal", "1,0,0", "--left", left,
                                  "--right", (dir / "r.obj").string()});
            ASSERT_EQ(r.code, 0) << c.name << " " << command << r.err;
            const auto j = r.json();
            // The JSON library writes infinity and NaN as null. Checking the type first turns an
            // overflowed volume into a readable failure, where `get<double>()` would throw.
            ASSERT_TRUE(j["left"]["volume"].is_number()) << c.name << " " << command << r.out;
            ASSERT_TRUE(j["right"]["volume"].is_number()) << c.name << " " << command << r.out;
            // The volumes run from 1e-18 to above 1e115, so only a tolerance in proportion to the
            // box makes sense.
            EXPECT_NEAR(j["left"]["volume"].get<double>(), leftVolume, whole * 1e-5)
                << c.name << " " << command;
            EXPECT_NEAR(j["right"]["volume"].get<double>(), whole - leftVolume, whole * 1e-5)
                << c.name << " " << command;
            // Measures the file, not the printed number, so digits lost in writing a tiny or huge
            // piece would show up here.
            const Result again = Run({"volume", left});
            ASSERT_EQ(again.code, 0) << c.name << " " << command << again.err;
            EXPECT_NEAR(again.json()["volume"].get<double>(), leftVolume, whole * 1e-5)
                << c.name << " " << command;
        }
    }
}

TEST_F(MeshToolTest, NormalOfAnyFiniteLengthCuts) {
    const std::string cube = File("cube.obj", kQuadCube);
    // Both normals point along (1, 1, 1), but squaring the components overflows a float for the
    // first and underflows to zero for the second. The plane goes through the centre, so each
    // piece is half the cube.
    for (const char* normal : {"3e38,3e38,3e38", "1e-30,1e-30,1e-30"}) {
        const Result r = Run({"cut", cube, "--point", "0,0,0", "--normal", normal});
        ASSERT_EQ(r.code, 0) << normal << r.err;
        EXPECT_NEAR(r.json()["left"]["volume"].get<double>(), 0.5, 1e-5) << normal;
        EXPECT_NEAR(r.json()["right"]["volume"].get<double>(), 0.5, 1e-5) << normal;
    }
    // A plane far outside the mesh leaves it whole on one side.
    const Result far = Run({"cut", cube, "--point", "0,1e30,0", "--normal", "0,1,0"});
    ASSERT_EQ(far.code, 0) << far.err;
    EXPECT_NEAR(far.json()["left"]["volume"].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(far.json()["right"]["triangles"], 0);
}

// A unit cube from kQuadCube's corners, its faces listed with `faces` (1-based corner lists).
std::string CubeWith(const std::string& normals, const std::string& faces) {
    // The corners keep the order of kQuadCube, which the face lists rely on. `normals` and `faces`
    // are appended as they are, so each must be empty or consist of whole lines ending in a
    // newline.
    return std::string(
               "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
               "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n") +
           normals + faces;
}

// Orientation comes from the winding: normals that disagree are replaced (with a warning), an inside-out
// cube is turned over (with a warning); either way the pieces add up to the cube.
TEST_F(MeshToolTest, OrientationFollowsTheWindingNotTheNormals) {
    // The same six quads twice, the second time with the corners of each reversed, so that all of
    // them face into the cube.
    const std::string outward = "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 4 8 7 3\nf 1 5 8 4\nf 2 3 7 6\n";
    const std::string inward = "f 2 3 4 1\nf 8 7 6 5\nf 5 6 2 1\nf 3 7 8 4\nf 4 8 5 1\nf 6 7 3 2\n";
    // Corner k's normal, as "f a//n ..." takes it: n = corner index, so each corner names its own.
    const auto withNormals = [](const std::string& faces) {
        std::string out;
        std::istringstream in(faces);
        std::string token;
        while (in >> token) {
            // Reading by tokens loses the line breaks, so each `f` after the first starts a new
            // line. "f 1 4 3 2" becomes "f 1//1 4//4 3//3 2//2"; the last newline is added on
            // return.
            out += token == "f" ? (out.empty() ? "f" : "\nf") : " " + token + "//" + token;
        }
        return out + "\n";
    };
    std::string inwardNormals, zeroNormals, constantNormals;
    for (const char* corner : {"-0.5 -0.5 -0.5", "0.5 -0.5 -0.5", "0.5 0.5 -0.5", "-0.5 0.5 -0.5",
                               "-0.5 -0.5 0.5", "0.5 -0.5 0.5", "0.5 0.5 0.5", "-0.5 0.5 0.5"}) {
        std::istringstream in(corner);
        double x, y, z;
        in >> x >> y >> z;
        // The negated corner points from the corner to the centre, against an outward winding but
        // in agreement with an inward one, so the same normals serve two of the cases.
        inwardNormals +=
            "vn " + std::to_string(-x) + " " + std::to_string(-y) + " " + std::to_string(-z) + "\n";
        zeroNormals += "vn 0 0 0\n";
        constantNormals += "vn 0 0 1\n";
    }
    struct Case {
        std::string name, text, warning;
    };
    // Normals of zero length count as disagreeing. The constant normal +z suits the top face but
    // opposes the bottom one, which is enough for the warning. In the last case normals and
    // winding agree with each other, and the cube still has to be recognised as inside out.
    const std::vector<Case> cases = {
        {"inward normals", CubeWith(inwardNormals, withNormals(outward)),
         "point against their face's winding"},
        {"zero normals", CubeWith(zeroNormals, withNormals(outward)), "point against their face's winding"},
        {"constant normals", CubeWith(constantNormals, withNormals(outward)),
         "point against their face's winding"},
        {"inside out", CubeWith("", inward), "inside out"},
        {"inside out, normals along", CubeWith(inwardNormals, withNormals(inward)), "inside out"},
    };
    for (const Case& c : cases) {
        const std::string file = File("cube.obj", c.text);
        const Result volume = Run({"volume", file});
        ASSERT_EQ(volume.code, 0) << c.name << volume.err;
        EXPECT_NEAR(volume.json()["volume"].get<double>(), 1.0, 1e-6) << c.name;
        for (const std::string command : {"cut", "slice"}) {
            const std::string left = (dir / "l.obj").string(), right = (dir / "r.obj").string();
            // The centre of the cube lies on the left of this plane, so the pieces are unequal and
            // a swap of the two would change the numbers.
            const Result r = Run({command, file, "--point", "0.1,0.2,0.05", "--normal", "0.3,1,0.2", "--left",
                                  left, "--right", right});
            ASSERT_EQ(r.code, 0) << c.name << " " << command << r.err;
            EXPECT_THAT(r.err, ::testing::HasSubstr(c.warning)) << c.name << " " << command;
            const double l = r.json()["left"]["volume"], rv = r.json()["right"]["volume"];
            // Each piece is checked to be positive by itself, because the sum alone would also
            // accept 1.3 and -0.3.
            EXPECT_GT(l, 0.0) << c.name << " " << command;
            EXPECT_GT(rv, 0.0) << c.name << " " << command;
            EXPECT_NEAR(l + rv, 1.0, 1e-6) << c.name << " " << command;
            // The pieces read back the same, without a warning: they face outwards.
            const Result again = Run({"volume", left});
            EXPECT_EQ(again.err, "") << c.name << " " << command;
            EXPECT_NEAR(again.json()["volume"].get<double>(), l, 1e-6) << c.name << " " << command;
        }
    }
}

// A unit cube beside vertices at 1e30 and beyond (a triangle without area, enclosing nothing) keeps its
// volume.
TEST_F(MeshToolTest, AFarVertexDoesNotUnderflowTheRest) {
    // The far vertices are numbers 9 to 11 and lie on one line. At a scale of 3e30 the cube's edge
    // is about 3e-31 and its volume about 4e-92, which a float cannot represent. Unlike the
    // bow-tie quad above, a three-cornered face without area is accepted.
    const std::string text = std::string(kQuadCube) + "v 0 0 1e30\nv 0 0 2e30\nv 0 0 3e30\nf 9 10 11\n";
    const Result r = Run({"volume", File("far.obj", text)});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NEAR(r.json()["volume"].get<double>(), 1.0, 1e-6);
}

// Inputs are regular files within the size limit; outputs only regular files, written all or none.
TEST_F(MeshToolTest, InputsAndOutputsAreRegularFiles) {
    const std::string cube = File("cube.obj", kQuadCube);
    const std::string fifo = (dir / "fifo.obj").string();
    // Opening a FIFO for reading waits until something opens it for writing, and nothing does
    // here. The tool has to refuse it by its type, or the test would hang; /dev/zero, in turn,
    // would never reach its end.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& input : {fifo, std::string("/dev/zero")}) {
        const Result r = Run({"volume", input});
        EXPECT_EQ(r.code, 2) << input;
        EXPECT_THAT(r.err, ::testing::HasSubstr(input)) << input;
    }
    {
        std::ofstream big(dir / "big.obj");
        // Seeks past the end and writes one byte, giving a file one byte longer than 64 MiB that
        // is mostly a hole on file systems that support it. The enclosing block closes the stream
        // before the tool looks at the size.
        big.seekp(static_cast<std::streamoff>(64ull << 20));
        big << "\n";
    }
    const Result big = Run({"volume", (dir / "big.obj").string()});
    EXPECT_EQ(big.code, 2);
    EXPECT_THAT(big.err, ::testing::HasSubstr("limit"));

    fs::create_directories(dir / "sub");
    // The link leads to a device, so looking only at the kind of the path itself would not tell
    // that the target is no regular file.
    fs::create_symlink("/dev/null", dir / "null.obj");
    for (const std::string& output :
         {std::string("/dev/full"), (dir / "sub").string(), (dir / "null.obj").string()}) {
        // This path would be fine by itself, so its absence afterwards shows that one unusable
        // output holds back both pieces.
        const std::string left = (dir / "left.obj").string();
        const Result r =
            Run({"cut", cube, "--point", "0,0,0", "--normal", "0,1,0", "--left", left, "--right", output});
        EXPECT_EQ(r.code, 2) << output;
        EXPECT_THAT(r.err, ::testing::HasSubstr("not a regular file")) << output;
        EXPECT_FALSE(fs::exists(left)) << output;
    }
    // The refused outputs must be left as they were: the link not replaced by a file, the
    // directory not removed.
    EXPECT_TRUE(fs::is_symlink(dir / "null.obj"));
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
}

// A piece that cannot be written (here over the file size limit) fails the run with status 1, and
// neither piece is left behind.
TEST_F(MeshToolTest, AFailedWriteExitsOneAndLeavesNoPiece) {
    const std::string sphere = SphereFile();
    const std::string left = (dir / "l.obj").string(), right = (dir / "r.obj").string();
    // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
    // limit fails with an error that the tool can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Lowers only the soft limit, in bytes. The hard limit stays, so the process is still allowed
    // to raise the soft one again afterwards.
    small.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The left piece is nearly the whole sphere and the right one only the small cap above y =
    // 0.9. The input was written before the limit was lowered, so it is complete.
    const Result r =
        Run({"cut", sphere, "--point", "0,0.9,0", "--normal", "0,1,0", "--left", left, "--right", right});
    ::setrlimit(RLIMIT_FSIZE, &old);
    // The limit and the handler belong to the whole process, so both are put back before the
    // results are checked; later tests would otherwise write under the same limit.
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err, "");
    EXPECT_FALSE(fs::exists(left));
    EXPECT_FALSE(fs::exists(right));
    // Partly written files must not stay behind under another name either, so the directory is
    // searched for names containing ".tmp-".
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

// A stream that takes nothing, like stdout on a full device.
class FullBuffer : public std::streambuf {
protected:
    // No buffer is ever set, so each character written ends up here, and the returned end-of-file
    // makes the stream go bad.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST_F(MeshToolTest, AResultThatCannotBeWrittenExitsOne) {
    FullBuffer full;
    std::ostream out(&full);
    std::ostringstream err;
    // Calls the tool directly because the fixture's `Run` collects the output in a string, which
    // does not fail. The input is good, so the status is 1 and not the 2 of a refused input.
    EXPECT_EQ(MeshTool::Run({"volume", File("cube.obj", kQuadCube)}, out, err), 1);
    EXPECT_THAT(err.str(), ::testing::HasSubstr("cannot write"));
}

// Pieces written indexed read back as the same triangles, corner for corner, with each distinct
// position, normal and texture coordinate written once; a source without texture coordinates gives
// pieces without them.
TEST_F(MeshToolTest, IndexedPiecesReadBackTheSameTriangles) {
    const Engine::Mesh sphere = Engine::MeshPrimitives::Sphere(3000, 1.0f, false);
    // Filled by the cutter directly, without the tool, so this test looks at the writer and the
    // reader alone.
    Engine::Mesh left, right;
    MeshCutter::MeshCut::CutMesh(
        sphere, Engine::Plane(Engine::Vector3(0.2f, 1, 0.1f), Engine::Vector3(0, 0.3f, 0)), 1, left, right);
    for (const Engine::Mesh* piece : {&left, &right}) {
        const std::string text = MeshTool::ObjFile::Write(*piece, {"gem", "cap"});
        const auto back = MeshTool::ObjFile::Parse("piece.obj", text);
        ASSERT_EQ(back.mesh.subMeshCount(), piece->subMeshCount());
        // The normals in the file must be accepted as they are; a replaced one would mean that
        // reading changed the piece.
        EXPECT_EQ(back.replacedNormals, 0);
        for (int s = 0; s < piece->subMeshCount(); ++s) {
            const std::vector<int>& original = piece->GetTriangles(s);
            const std::vector<int>& read = back.mesh.GetTriangles(s);
            ASSERT_EQ(read.size(), original.size()) << s;
            for (std::size_t i = 0; i < read.size(); ++i) {
                const auto o = static_cast<std::size_t>(original[i]);
                const auto r = static_cast<std::size_t>(read[i]);
                ASSERT_TRUE(back.mesh.vertices()[r].ExactlyEquals(piece->vertices()[o])) << s << " " << i;
                ASSERT_TRUE(back.mesh.normals()[r].ExactlyEquals(piece->normals()[o])) << s << " " << i;
                // Compares the two coordinates as numbers, so 0 and -0 count as equal here.
                ASSERT_TRUE(back.mesh.uv()[r].x == piece->uv()[o].x &&
                            back.mesh.uv()[r].y == piece->uv()[o].y)
                    << s << " " << i;
            }
        }
        // One line per distinct position: far fewer than the corners.
        std::set<std::array<std::uint32_t, 3>> distinct;  // bit patterns: 0 and -0 are written apart
        for (const Engine::Vector3& v : piece->vertices()) {
            distinct.insert({std::bit_cast<std::uint32_t>(v.x), std::bit_cast<std::uint32_t>(v.y),
                             std::bit_cast<std::uint32_t>(v.z)});
        }
        std::size_t vLines = 0;
        // The space after `v` keeps `vt` and `vn` lines out. The newline in front ties the match
        // to the start of a line, so a `v` line at the very start of the text would not be
        // counted.
        for (std::size_t at = text.find("\nv "); at != std::string::npos; at = text.find("\nv ", at + 1)) {
            ++vLines;
        }
        EXPECT_EQ(vLines, distinct.size());
        // Neighbouring triangles share positions that the mesh stores several times, so the file
        // needs fewer than half as many lines as the mesh has vertices.
        EXPECT_LT(vLines, piece->vertices().size() / 2);
    }

    // The cube has no texture coordinates, and the caps added by the cut must not bring any into
    // the files.
    const std::string bare = File("bare.obj", kQuadCube);
    const std::string l = (dir / "l.obj").string(), r = (dir / "r.obj").string();
    const Result cut =
        Run({"cut", bare, "--point", "0,0.1,0", "--normal", "0,1,0.3", "--left", l, "--right", r});
    ASSERT_EQ(cut.code, 0) << cut.err;
    for (const std::string& file : {l, r}) {
        std::ifstream in(file);
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text.find("\nvt "), std::string::npos) << file;
        const double volume = Run({"volume", file}).json()["volume"];
        EXPECT_NEAR(volume, cut.json()[file == l ? "left" : "right"]["volume"].get<double>(), 1e-9) << file;
    }
}

// The lines of `text` starting with `prefix`, in order.
std::vector<std::string> LinesStarting(const std::string& text, const std::string& prefix) {
    // The prefix should include the space after the keyword: "v " leaves out `vt` and `vn` lines,
    // which "v" alone would take in. Lines are returned without their newline, so they can be
    // compared directly.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.starts_with(prefix)) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::string ReadText(const std::string& path) {
    // A file that cannot be opened gives an empty string, which the callers notice when they find
    // too few lines.
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A cut piece starts with the source's own v, vt and vn lines; a triangle the plane leaves whole is the
// source's face line as it was (its corners name the source's indices); only crossing points and caps
// are new. Read back, the pieces are the capped cutter's pieces of the mesh, corner for corner, and
// measure the printed volumes.
TEST_F(MeshToolTest, CutPiecesKeepTheSourcesIndices) {
    const Engine::Mesh sphere = Engine::MeshPrimitives::Sphere(3000, 1.0f, false);
    const std::string sourceText = MeshTool::ObjFile::Write(sphere, {"gem"});
    const std::string source = File("sphere.obj", sourceText);
    const std::string l = (dir / "l.obj").string(), r = (dir / "r.obj").string();
    // Must name the same plane as the text arguments below, since the expected pieces are cut with
    // these values.
    const Engine::Vector3 point(0, 0.3f, 0), normal(0.2f, 1, 0.1f);
    const Result cut =
        Run({"cut", source, "--point", "0,0.3,0", "--normal", "0.2,1,0.1", "--left", l, "--right", r});
    ASSERT_EQ(cut.code, 0) << cut.err;

    // The cutter's pieces of the same mesh and plane, cut in the unit box as the tool cuts (the blade's
    // normal points into the left piece).
    auto read = MeshTool::ObjFile::Parse("sphere.obj", sourceText);
    // The order matters: the box is measured from the mesh before `ToUnit` changes that mesh in
    // place, and the same box then maps the plane in and both pieces back out. From here on `read`
    // no longer holds the source's coordinates.
    const MeshTool::UnitBox box(read.mesh);
    box.ToUnit(read.mesh);
    Engine::Mesh left, right;
    MeshCutter::MeshCut::CutMesh(read.mesh, box.PlaneToUnit(point, normal * -1.0f), 1, left, right);
    box.FromUnit(left);
    box.FromUnit(right);

    const std::vector<std::string> faces = LinesStarting(sourceText, "f ");
    const std::vector<std::string> sourceV = LinesStarting(sourceText, "v "),
                                   sourceVt = LinesStarting(sourceText, "vt "),
                                   sourceVn = LinesStarting(sourceText, "vn ");
    std::size_t keptFaces = 0;
    for (const auto& [file, expected, key] : {std::tuple{l, &left, "left"}, std::tuple{r, &right, "right"}}) {
        const std::string text = ReadText(file);
        for (const auto& [prefix, lines] :
             {std::pair{"v ", &sourceV}, std::pair{"vt ", &sourceVt}, std::pair{"vn ", &sourceVn}}) {
            const std::vector<std::string> written = LinesStarting(text, prefix);
            // Also guards the comparison below, which reads as many elements from `written` as the
            // source has lines.
            ASSERT_GE(written.size(), lines->size()) << file << " " << prefix;
            EXPECT_TRUE(std::equal(lines->begin(), lines->end(), written.begin())) << file << " " << prefix;
        }
        // Every face line naming only source values is one of the source's face lines.
        const std::set<std::string> sourceFaces(faces.begin(), faces.end());
        // Tells whether a face uses source values only. These come first in the piece's file, so
        // they keep their numbers and anything above the source's count is new: with 1,000 `v`
        // lines in the source, a corner 1001/5/5 names a new position. Expects corners in the full
        // form v/t/n with positive indices.
        const auto own = [&](const std::string& line) {
            std::istringstream corners(line.substr(2));
            for (std::string corner; corners >> corner;) {
                int v = 0, t = 0, n = 0;
                char slash;
                std::istringstream(corner) >> v >> slash >> t >> slash >> n;
                if (v > static_cast<int>(sourceV.size()) || t > static_cast<int>(sourceVt.size()) ||
                    n > static_cast<int>(sourceVn.size())) {
                    return false;
                }
            }
            return true;
        };
        for (const std::string& line : LinesStarting(text, "f ")) {
            if (own(line)) {
                EXPECT_TRUE(sourceFaces.contains(line)) << file << ": " << line;
                // Counts over both pieces, since a face the plane does not cross ends up on one
                // side or the other.
                ++keptFaces;
            }
        }
        const auto back = MeshTool::ObjFile::Parse(file, text);
        ASSERT_EQ(back.mesh.subMeshCount(), expected->subMeshCount()) << file;
        for (int s = 0; s < expected->subMeshCount(); ++s) {
            const std::vector<int>& want = expected->GetTriangles(s);
            const std::vector<int>& got = back.mesh.GetTriangles(s);
            ASSERT_EQ(got.size(), want.size()) << file << " " << s;
            for (std::size_t i = 0; i < got.size(); ++i) {
                const auto w = static_cast<std::size_t>(want[i]), g = static_cast<std::size_t>(got[i]);
                ASSERT_TRUE(back.mesh.vertices()[g].ExactlyEquals(expected->vertices()[w]))
                    << file << " " << i;
                ASSERT_TRUE(back.mesh.normals()[g].ExactlyEquals(expected->normals()[w])) << file << " " << i;
                ASSERT_TRUE(back.mesh.uv()[g].x == expected->uv()[w].x &&
                            back.mesh.uv()[g].y == expected->uv()[w].y)
                    << file << " " << i;
            }
        }
        // Measured about the piece's own box, so rounded otherwise.
        const auto volume = Run({"volume", file}).json();
        EXPECT_EQ(volume["triangles"], expected->triangleCount()) << file;
        EXPECT_NEAR(volume["volume"].get<double>(), cut.json()[key]["volume"].get<double>(), 1e-7) << file;
    }
    // Most faces are not crossed.
    EXPECT_GT(keptFaces, faces.size() * 9 / 10);
}

// Faces using vertices defined after them read as the same mesh as when these come first.
TEST_F(MeshToolTest, FacesBeforeTheirVerticesReadTheSame) {
    const std::string plain =
        MeshTool::ObjFile::Write(Engine::MeshPrimitives::Sphere(300, 1.0f, false), {"gem"});
    // Start of the `g` line. The writer puts the vertex data before it and the faces after it, so
    // the text can be split here.
    const std::size_t faces = plain.find("\ng ") + 1;
    // Goes to the middle of the face part and on to the start of the next face line, so that no
    // line is cut in two.
    const std::size_t half = plain.find("\nf ", (faces + plain.size()) / 2) + 1;
    // Half the faces first, the vertex data after them, then the other half; and every face first.
    const std::string lists = plain.substr(0, faces), head = plain.substr(faces, half - faces),
                      tail = plain.substr(half);
    const auto expected = MeshTool::ObjFile::Parse("plain.obj", plain);
    // Both texts keep the faces in their original order and move only the vertex data, so the
    // triangle lists have to agree index for index, not just in shape.
    for (const std::string& text : {head + lists + tail, head + tail + lists}) {
        const auto got = MeshTool::ObjFile::Parse("later.obj", text);
        ASSERT_EQ(got.mesh.triangles(), expected.mesh.triangles());
        ASSERT_EQ(got.mesh.vertices().size(), expected.mesh.vertices().size());
        for (std::size_t v = 0; v < got.mesh.vertices().size(); ++v) {
            ASSERT_TRUE(got.mesh.vertices()[v].ExactlyEquals(expected.mesh.vertices()[v])) << v;
            ASSERT_TRUE(got.mesh.normals()[v].ExactlyEquals(expected.mesh.normals()[v])) << v;
            ASSERT_TRUE(got.mesh.uv()[v].ExactlyEquals(expected.mesh.uv()[v])) << v;
        }
    }
}

// The lines read straight from the text and those the tokenizer reads (here made so by a comment, other
// spacing, relative indices) give the same mesh.
TEST_F(MeshToolTest, EveryLineFormReadsTheSame) {
    const std::string plain =
        MeshTool::ObjFile::Write(Engine::MeshPrimitives::Sphere(300, 1.0f, false), {"gem"});
    std::string commented, spaced;
    std::istringstream in(plain);
    // Rewrites the text line by line in two ways. "v 0 1 0" becomes "v 0 1 0 # note" in one, and
    // in the other gets a leading space, tabs for its spaces and a carriage return before the
    // newline.
    for (std::string line; std::getline(in, line);) {
        commented += line + " # note\n";
        std::string tabs = line;
        std::replace(tabs.begin(), tabs.end(), ' ', '\t');
        spaced += " " + tabs + "\r\n";
    }
    const auto expected = MeshTool::ObjFile::Parse("plain.obj", plain);
    for (const std::string& text : {commented, spaced}) {
        const auto got = MeshTool::ObjFile::Parse("other.obj", text);
        ASSERT_EQ(got.mesh.triangles(), expected.mesh.triangles());
        ASSERT_EQ(got.mesh.vertices().size(), expected.mesh.vertices().size());
        for (std::size_t v = 0; v < got.mesh.vertices().size(); ++v) {
            ASSERT_TRUE(got.mesh.vertices()[v].ExactlyEquals(expected.mesh.vertices()[v])) << v;
            ASSERT_TRUE(got.mesh.normals()[v].ExactlyEquals(expected.mesh.normals()[v])) << v;
            // The record of which position, texture coordinate and normal a vertex came from must
            // not depend on how the line was spelled either.
            ASSERT_TRUE(got.sources[v].position == expected.sources[v].position &&
                        got.sources[v].uv == expected.sources[v].uv &&
                        got.sources[v].normal == expected.sources[v].normal)
                << v;
        }
    }
}

}  // namespace
