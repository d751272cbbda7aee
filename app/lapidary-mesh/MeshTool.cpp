/*
 * Runs the mesh command line: it parses the arguments, reads an OBJ file, cuts or measures the
 * mesh and prints one JSON line. Run drives the rest in a fixed order: options and destinations
 * are checked first, the mesh is moved into the unit box, volumes are taken there, and the pieces
 * are then mapped back and written. Output files are staged under temporary names and renamed
 * before the result is printed. Helpers report failure by throwing, and the exception's type
 * decides the exit code and whether the usage text follows.
 */
#include "app/lapidary-mesh/MeshTool.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <tuple>

#include <nlohmann/json.hpp>

#include "app/lapidary-mesh/IndexedCut.h"
#include "app/lapidary-mesh/ObjFile.h"
#include "app/lapidary-mesh/UnitBox.h"
#include "engine/math/Plane.h"
#include "mesh_cutter/MeshCut.h"
#include "mesh_slicer/Cutter.h"

namespace MeshTool {

namespace {
using Json = nlohmann::ordered_json;

// Covers wrong arguments as well as input that cannot be read or processed.
constexpr int kBadInput = 2;
constexpr int kWriteFailed = 1;

// Kept apart from other errors so that Run can return kWriteFailed for it instead of kBadInput.
class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A mistake in the arguments; Run prints the usage text after its message.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What Parse made of the arguments. An empty optional means the option was not given; for commands
// other than volume, Parse guarantees that point and normal are set.
struct Options {
    std::string command;
    std::string input;
    std::optional<Engine::Vector3> point;
    std::optional<Engine::Vector3> normal;
    std::optional<std::string> left;
    std::optional<std::string> right;
    bool fill = true;
};

// Reads exactly three comma-separated numbers, such as 1,0,-2.5. from_chars skips no blanks and
// takes no leading plus sign, so "1, 0,0" and "+1,0,0" are refused.
Engine::Vector3 ParseVector(const std::string& option, const std::string& text) {
    float values[3];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        const auto [next, ec] = std::from_chars(p, end, values[i]);
        // Here `next` already stands past the number, so the message can quote just the part that
        // does not fit.
        if (ec == std::errc::result_out_of_range) {
            throw UsageError(option + ": " + std::string(p, next) +
                             " is out of a float's range (magnitudes from 1.2e-38 to 3.4e38, or 0)");
        }
        // from_chars also accepts "inf" and "nan", which is why a successful parse is still tested
        // for being finite.
        if (ec != std::errc() || !std::isfinite(values[i])) {
            throw UsageError(option + " needs three numbers X,Y,Z, not \"" + text + "\"");
        }
        p = next;
        if (i < 2) {
            if (p == end || *p != ',') {
                throw UsageError(option + " needs three numbers X,Y,Z, not \"" + text + "\"");
            }
            ++p;
        }
    }
    // Refuses leftovers: "1,2,3,4" stops with p at ",4", and "1,2,3x" stops at "x".
    if (p != end) {
        throw UsageError(option + " needs three numbers X,Y,Z, not \"" + text + "\"");
    }
    return Engine::Vector3(values[0], values[1], values[2]);
}

// The command is settled first because it decides which options are accepted. An option given
// twice keeps its last value.
Options Parse(const std::vector<std::string>& args) {
    if (args.empty()) {
        throw UsageError("no command given");
    }
    Options o;
    o.command = args[0];
    if (o.command != "cut" && o.command != "slice" && o.command != "crop" && o.command != "volume") {
        throw UsageError("unknown command \"" + o.command + "\"");
    }
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Steps i past the value, so the loop does not look at it again. That is how "--normal
        // -1,0,0" works although its value starts with a dash.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw UsageError(a + " needs a value");
            }
            return args[++i];
        };
        const bool planeCommand = o.command != "volume";
        if (planeCommand && a == "--point") {
            o.point = ParseVector(a, value());
        } else if (planeCommand && a == "--normal") {
            o.normal = ParseVector(a, value());
        } else if (planeCommand && a == "--left") {
            o.left = value();
        } else if ((o.command == "cut" || o.command == "slice") && a == "--right") {
            o.right = value();
        } else if ((o.command == "slice" || o.command == "crop") && a == "--no-fill") {
            o.fill = false;
        } else if (!a.empty() && a[0] == '-') {
            // An option that exists but does not suit the command ends here too, such as --right
            // for crop or --no-fill for cut. An input file whose name starts with a dash has to be
            // written as "./-name.obj".
            throw UsageError("unknown option \"" + a + "\" for " + o.command);
        } else if (o.input.empty()) {
            o.input = a;
        } else {
            throw UsageError("more than one input file");
        }
    }
    if (o.input.empty()) {
        throw UsageError(o.command + " needs an input OBJ file");
    }
    if (o.command != "volume") {
        if (!o.point || !o.normal) {
            throw UsageError(o.command + " needs --point X,Y,Z and --normal X,Y,Z");
        }
        // A zero normal gives no direction, so there would be no left and right side.
        if (o.normal->x == 0.0f && o.normal->y == 0.0f && o.normal->z == 0.0f) {
            throw UsageError("--normal must not be zero");
        }
    }
    return o;
}

// A number for the output; JSON has no infinity or NaN (the library would print null).
double Finite(double value, const char* what) {
    if (!std::isfinite(value)) {
        throw std::runtime_error(std::string(what) + " is beyond the range of a number");
    }
    return value;
}

// The volume of a mesh in the unit box, in the input's units: summed in double from the winding, so the
// tiny extents of a mesh far wider in one axis than the others do not underflow.
// Six times the volume the triangles of `list` enclose, `at(i)` the position of corner entry i.
template <class At>
double SixVolume(const std::vector<int>& list, const At& at) {
    double sum = 0.0;
    for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
        const Engine::Vector3& a = at(list[t]);
        const Engine::Vector3& b = at(list[t + 1]);
        const Engine::Vector3& c = at(list[t + 2]);
        // The cross product b x c; its dot product with a is six times the signed volume of the
        // tetrahedron the triangle forms with the origin. Over a closed surface the parts outside
        // cancel. For a = (1,0,0), b = (0,1,0), c = (0,0,1) it is (1,0,0), which adds 1, a volume
        // of 1/6.
        const double bc[3] = {static_cast<double>(b.y) * c.z - static_cast<double>(b.z) * c.y,
                              static_cast<double>(b.z) * c.x - static_cast<double>(b.x) * c.z,
                              static_cast<double>(b.x) * c.y - static_cast<double>(b.y) * c.x};
        sum += a.x * bc[0] + a.y * bc[1] + a.z * bc[2];
    }
    return sum;
}

double Volume(const Engine::Mesh& unitMesh, const UnitBox& box) {
    double sum = 0.0;
    const std::vector<Engine::Vector3>& p = unitMesh.vertices();
    const auto at = [&](int v) -> const Engine::Vector3& { return p[static_cast<std::size_t>(v)]; };
    // All sub-meshes go into one sum before the division, because a piece may be closed only by a
    // cap that lies in a sub-mesh of its own.
    for (int s = 0; s < unitMesh.subMeshCount(); ++s) {
        sum += SixVolume(unitMesh.GetTriangles(s), at);
    }
    // Mapping back to the input's units can leave the range of a double, so the check comes after
    // it and not on the sum.
    return Finite(box.VolumeFromUnit(sum / 6.0), "the volume");
}

// The same sum, in the same order, as Volume over the piece unwelded.
double Volume(const Engine::Mesh& unitSource, const IndexedCut::Piece& piece, const UnitBox& box) {
    double sum = 0.0;
    const std::vector<Engine::Vector3>& own = unitSource.vertices();
    const std::vector<Engine::Vector3>& cut = piece.cut.vertices();
    // Resolves the signed corners of IndexedCut: 4 is vertex 4 of the source, -1 is vertex 0 of
    // the cut. Both meshes must still be in the unit box when this runs.
    const auto at = [&](int v) -> const Engine::Vector3& {
        return v >= 0 ? own[static_cast<std::size_t>(v)] : cut[static_cast<std::size_t>(-1 - v)];
    };
    for (const std::vector<int>& list : piece.subMeshes) {
        sum += SixVolume(list, at);
    }
    return Finite(box.VolumeFromUnit(sum / 6.0), "the volume");
}

// Expects the mesh before FromUnit, since Volume does the scaling itself. The keys print in the
// order they are set here.
Json PieceJson(const Engine::Mesh& unitMesh, const UnitBox& box) {
    Json piece;
    piece["triangles"] = unitMesh.triangleCount();
    piece["vertices"] = unitMesh.vertexCount();
    piece["submeshes"] = unitMesh.subMeshCount();
    piece["volume"] = Volume(unitMesh, box);
    return piece;
}

// A directory for the output's parent; throws when it does not exist, or when the output is there and is
// not a regular file (a device, a directory, a symlink to one), before anything is written.
std::pair<std::filesystem::path, std::string> Destination(const std::string& path) {
    const std::filesystem::path p(path);
    std::filesystem::path dir = p.parent_path();
    // A bare name such as "out.obj" has an empty parent and goes into the current directory.
    if (dir.empty()) {
        dir = ".";
    }
    // A path that ends in a slash has an empty file name and is refused along with a missing
    // directory.
    if (p.filename().empty() || !std::filesystem::is_directory(dir)) {
        throw UsageError("cannot write " + path + ": no such directory");
    }
    std::error_code error;
    // With the error code, a file that is not there yet yields a status instead of an exception.
    // status follows symlinks, so it is the link's target that is judged.
    const std::filesystem::file_status status = std::filesystem::status(p, error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        throw UsageError("cannot write " + path + ": not a regular file");
    }
    return {dir, p.filename().string()};
}

// An output file: its directory and name, and its text in pieces written one after the other.
// `rest`, when given, writes what follows the pieces through the sink it is handed.
struct Output {
    std::pair<std::filesystem::path, std::string> where;
    // Only views: the text they point at must stay alive and unchanged until WriteAll returns.
    std::vector<std::string_view> pieces;
    std::function<void(const ObjFile::Sink&)> rest;
};

// Writes the output's text into a new file at `path` (refused when one is there), the pieces in as few
// calls as the system takes, and syncs it. Throws naming the file.
void WriteFile(const std::filesystem::path& path, const Output& output) {
    int fd;
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    // Takes the error as an argument because the close may overwrite errno before the message is
    // built. It does not return.
    const auto fail = [&](int error) {
        if (fd >= 0) {
            ::close(fd);
        }
        throw std::runtime_error("cannot write " + path.string() + ": " + std::strerror(error));
    };
    if (fd < 0) {
        fail(errno);
    }
    const auto writeAll = [&](std::vector<iovec>& parts) {
        std::size_t next = 0;
        // writev may take fewer bytes than offered, so the loop goes on until each part is used
        // up, with at most IOV_MAX parts per call.
        while (next < parts.size()) {
            const int count = static_cast<int>(std::min<std::size_t>(parts.size() - next, IOV_MAX));
            const ssize_t written = ::writev(fd, parts.data() + next, count);
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                fail(errno);
            }
            // No progress on parts that are not empty would repeat forever, so it is reported as
            // an I/O error.
            if (written == 0) {
                fail(EIO);
            }
            // Past the parts written whole, into the one written in part.
            auto left = static_cast<std::size_t>(written);
            // With parts of 10 and 20 bytes and 15 written, the first part is passed, 5 bytes are
            // left over, and the second part becomes its last 15 bytes.
            while (next < parts.size() && left >= parts[next].iov_len) {
                left -= parts[next].iov_len;
                ++next;
            }
            if (left > 0) {
                parts[next].iov_base = static_cast<char*>(parts[next].iov_base) + left;
                parts[next].iov_len -= left;
            }
        }
    };
    std::vector<iovec> parts;
    for (const std::string_view piece : output.pieces) {
        // Empty pieces are left out, so a write of 0 bytes can only mean that nothing was taken.
        if (!piece.empty()) {
            parts.push_back({const_cast<char*>(piece.data()), piece.size()});
        }
    }
    writeAll(parts);
    if (output.rest) {
        // The sink writes its text completely before it returns, so the caller may reuse its
        // buffer for the next one.
        output.rest([&](std::string_view text) {
            std::vector<iovec> one;
            if (!text.empty()) {
                one.push_back({const_cast<char*>(text.data()), text.size()});
            }
            writeAll(one);
        });
    }
    // Comes before the rename in WriteAll, so the final name is not given to a file whose data
    // failed to reach the disk.
    if (::fsync(fd) != 0) {
        fail(errno);
    }
    if (::close(fd) != 0) {
        // Marks the descriptor as gone so that fail does not close it a second time; by then its
        // number could belong to another file.
        fd = -1;
        fail(errno);
    }
}

// Writes every output under a temporary name next to it and renames them all only once each is written,
// so a failed piece leaves no other piece behind.
void WriteAll(const std::vector<Output>& files) {
    // Runs parallel to the outputs: entry k is the temporary file of output k.
    std::vector<std::filesystem::path> staged;
    const auto discard = [&] {
        for (const std::filesystem::path& path : staged) {
            // A failed removal is ignored so that it does not hide the error that led here. Paths
            // already renamed or not yet created do no harm.
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
        }
    };
    try {
        for (const Output& file : files) {
            const auto& where = file.where;
            // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "." + std::string.
            std::string temporary = ".";
            // For "a.obj" and process 42 the name is ".a.obj.tmp-42". The cut at 128 bytes leaves
            // room for the additions within the usual limit on file names. Staying in the output's
            // own directory keeps the rename on one file system.
            temporary += where.second.substr(0, 128);
            temporary += ".tmp-";
            temporary += std::to_string(::getpid());
            const std::filesystem::path path = where.first / temporary;
            std::error_code ignored;
            std::filesystem::remove(path, ignored);  // left by an earlier run of this process id
            // Recorded before the write, so a file that is only half written is discarded as well.
            staged.push_back(path);
            WriteFile(path, file);
        }
        // Starts only once all the outputs are written and synced. A rename replaces an existing
        // file of that name.
        for (std::size_t k = 0; k < files.size(); ++k) {
            std::filesystem::rename(staged[k], files[k].where.first / files[k].where.second);
        }
    } catch (const std::exception& e) {
        discard();
        // Errors of any kind in this step become a WriteError, which gives them the exit code for
        // failed output.
        throw WriteError(e.what());
    }
}

// The result line; a stream that fails to take it (a full device) is an error.
int Print(std::ostream& out, std::ostream& err, const Json& result) {
    out << result.dump() << "\n";
    // Flushed before the test, because a full device may show up only when the buffer is written
    // out.
    out.flush();
    if (!out) {
        err << "lapidary-mesh: cannot write the result to the output\n";
        return kWriteFailed;
    }
    return 0;
}

// Prints nothing when each outline closed. The exit code does not depend on it.
void WarnOpen(std::ostream& err, int openOutlines) {
    if (openOutlines > 0) {
        err << "lapidary-mesh: warning: " << openOutlines
            << " cut outline(s) did not close (is the mesh open?); capped as if closed by a straight "
               "edge, so the volumes may be off\n";
    }
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    // Converts to a floating-point count, so fractions are kept: 1500 microseconds give 1.5.
    return std::chrono::duration<double, std::milli>(d).count();
}
}  // namespace

// Lists by hand the commands and options that Parse accepts, so a change to one needs the same
// change in the other.
std::string Usage() {
    return "Usage:\n"
           "  lapidary-mesh cut IN.obj --point X,Y,Z --normal X,Y,Z [--left OUT.obj] [--right OUT.obj]\n"
           "  lapidary-mesh slice IN.obj --point X,Y,Z --normal X,Y,Z [--left OUT.obj] [--right OUT.obj] "
           "[--no-fill]\n"
           "  lapidary-mesh crop IN.obj --point X,Y,Z --normal X,Y,Z [--left OUT.obj] [--no-fill]\n"
           "  lapidary-mesh volume IN.obj\n"
           "The plane goes through --point; --normal points into the right piece (crop keeps the left one).\n"
           "cut is the capped cutter, slice and crop the plane slicer. One JSON object is printed on "
           "stdout.\n";
}

// Returns the process exit code and lets no std::exception from the work below escape. Help is
// recognized only as the first argument. Warnings and errors go to `err`, so `out` carries nothing
// but the JSON line or the requested help.
int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        out << Usage();
        return 0;
    }
    try {
        const Options o = Parse(args);
        // Check the destinations before any work, so bad input writes nothing.
        std::optional<std::pair<std::filesystem::path, std::string>> leftFile, rightFile;
        if (o.left) {
            leftFile = Destination(*o.left);
        }
        if (o.right) {
            rightFile = Destination(*o.right);
        }
        if (leftFile && rightFile &&
            std::filesystem::absolute(*o.left) == std::filesystem::absolute(*o.right)) {
            throw UsageError("--left and --right name the same file");
        }
        ObjFile::Contents input = ObjFile::Read(o.input);
        if (input.replacedNormals > 0) {
            err << "lapidary-mesh: warning: " << o.input << ": " << input.replacedNormals
                << " corner normal(s) point against their face's winding; replaced by the flat normal\n";
        }
        if (input.insideOut) {
            err << "lapidary-mesh: warning: " << o.input
                << ": the faces wind inwards (inside out); turned over, so the pieces face outwards\n";
        }
        // The libraries work in the unit box whatever the input's size and place; the pieces and their
        // volumes are mapped back.
        const UnitBox box(input.mesh);
        // The box was taken from the mesh as it was read, so it has to be built before this call
        // moves the vertices.
        box.ToUnit(input.mesh);
        Json result;
        // Leaves before the plane is built, since point and normal are not set for this command.
        if (o.command == "volume") {
            result["triangles"] = input.mesh.triangleCount();
            result["volume"] = Volume(input.mesh, box);
            return Print(out, err, result);
        }

        std::vector<std::string> names = input.subMeshNames;
        // The user's normal points into the right piece while the cutter counts the positive side
        // as left, hence the -1: for --normal 0,1,0 the part above the plane becomes the right
        // piece.
        const Engine::Plane plane = box.PlaneToUnit(*o.point, *o.normal * -1.0f);  // normal into the left
        std::vector<Output> files;
        if (o.command == "cut") {
            // The source's lists are written as they are, and the pieces' uncut triangles keep its indices.
            IndexedCut::Piece left, right;
            // Caps go one past the source's last sub-mesh: with two sub-meshes, 0 and 1, the cap
            // is number 2.
            const int capSubMesh = input.mesh.subMeshCount();
            // The time covers the cut alone, without reading, measuring or writing.
            const auto start = std::chrono::steady_clock::now();
            const auto info = IndexedCut::Cut(input.mesh, plane, capSubMesh, left, right);
            const double cutMs = Milliseconds(std::chrono::steady_clock::now() - start);
            WarnOpen(err, info.openOutlines);
            // Brings the names to exactly one per source sub-mesh, so that "cap" lands at the
            // cap's own index.
            names.resize(static_cast<std::size_t>(capSubMesh));
            names.push_back("cap");
            for (const auto& [key, piece] : {std::pair{"left", &left}, std::pair{"right", &right}}) {
                Json& json = result[key];
                json["triangles"] = piece->TriangleCount();
                json["vertices"] = 3 * piece->TriangleCount();  // the cutter's pieces are unwelded
                json["submeshes"] = piece->subMeshes.size();
                // Has to come before FromUnit below, while the source and the new vertices share
                // the unit box.
                json["volume"] = Volume(input.mesh, *piece, box);
            }
            result["segments"] = info.segments;
            result["cutMs"] = cutMs;
            // Only the vertices the cut added are mapped back; input.mesh itself stays in the unit
            // box.
            box.FromUnit(left.cut);
            box.FromUnit(right.cut);
            // Declared at this level so that views into it stay valid until WriteAll has finished.
            std::string turned;
            std::vector<std::string_view> sourceLists;
            if (leftFile || rightFile) {
                sourceLists = ObjFile::SourceLists(input, turned);
                // The header line goes in front of the source's text; a string literal lives for
                // the whole program, so a view of it is fine.
                sourceLists.insert(sourceLists.begin(), "# lapidary-mesh\n");
            }
            // Built once and shared by both outputs; without an output file the work is skipped.
            const ObjFile::SourceCorners corners =
                leftFile || rightFile ? ObjFile::CornerTexts(input, input.hasUvs) : ObjFile::SourceCorners();
            for (auto [file, piece] : {std::pair{&leftFile, &left}, std::pair{&rightFile, &right}}) {
                if (*file) {
                    // A plain copy of the pointer, because `piece` belongs to one turn of the loop
                    // and the lambda runs later, inside WriteAll. The other captures are
                    // references to locals that are still alive then.
                    const IndexedCut::Piece* written = piece;
                    files.push_back({**file, sourceLists, [&, written](const ObjFile::Sink& sink) {
                                         ObjFile::WriteAfterSource(input, corners, written->subMeshes,
                                                                   written->cut, names, input.hasUvs, sink);
                                     }});
                }
            }
            // With no output asked for, the list is empty and this does nothing. The result is
            // printed afterwards, so a printed line means the files are in place.
            WriteAll(files);
            return Print(out, err, result);
        }

        // Empties input.mesh; from here on the mesh is reached through `source`, while the other
        // fields of `input` stay in use.
        auto source = std::make_shared<const Engine::Mesh>(std::move(input.mesh));
        const auto start = std::chrono::steady_clock::now();
        auto pieces = o.command == "slice" ? MeshSlicer::Cutter::CutMesh(source, plane, o.fill)
                                           : MeshSlicer::Cutter::CropMesh(source, plane, o.fill);
        // An empty result is reported as an error and gives exit code 2.
        if (!pieces) {
            throw std::runtime_error("the slicer is busy");
        }
        const double cutMs = Milliseconds(std::chrono::steady_clock::now() - start);
        Engine::Mesh left = std::move(pieces->left);
        Engine::Mesh right = std::move(pieces->right);
        // The added vertices are counted in pairs, two per segment: 8 of them make 4 segments.
        const int segments = static_cast<int>(pieces->addedVertices.size() / 2);
        WarnOpen(err, pieces->openOutlines);
        names.resize(static_cast<std::size_t>(source->subMeshCount()));
        // The slicer's pieces name one more slot than the capped cutter's: after source sub-meshes
        // 0 and 1, number 2 has an empty name and 3 is "cap".
        names.push_back("");
        names.push_back("cap");

        // Measured before FromUnit, as the volumes expect unit-box positions.
        result["left"] = PieceJson(left, box);
        // Crop reports just the left piece; Parse accepts no --right for it, so no right file is
        // written either.
        if (o.command != "crop") {
            result["right"] = PieceJson(right, box);
        }
        result["segments"] = segments;
        result["cutMs"] = cutMs;
        box.FromUnit(left);
        box.FromUnit(right);
        // Declared outside the branches because the outputs hold views of these strings until
        // WriteAll returns.
        std::string leftText, rightText;
        if (leftFile) {
            leftText = ObjFile::Write(left, names, input.hasUvs);
            files.push_back({*leftFile, {leftText}, {}});
        }
        if (rightFile) {
            rightText = ObjFile::Write(right, names, input.hasUvs);
            files.push_back({*rightFile, {rightText}, {}});
        }
        WriteAll(files);
        return Print(out, err, result);
    } catch (const WriteError& e) {
        // The two specific handlers must stand before the one for std::exception, their common
        // base, or it would catch them first.
        err << "lapidary-mesh: " << e.what() << "\n";
        return kWriteFailed;
    } catch (const UsageError& e) {
        err << "lapidary-mesh: " << e.what() << "\n" << Usage();
        return kBadInput;
    } catch (const std::exception& e) {
        // What arrives here includes an unreadable file, a volume out of range and a busy slicer;
        // the usage text would not help, so it is left out.
        err << "lapidary-mesh: " << e.what() << "\n";
        return kBadInput;
    }
}

}  // namespace MeshTool
