#include "app/lapidary-mesh/ObjFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <tuple>

#include "engine/math/Mathf.h"

namespace MeshTool {

namespace {

// Writes one OBJ line, `tag` and its numbers, at `at` (the caller has made room for its longest form);
// returns where it ends. A number that does not fit is written as 0.
char* PutLine(char* at, char* const end, std::string_view tag, std::initializer_list<float> values) {
    at = std::copy(tag.begin(), tag.end(), at);
    for (const float value : values) {
        *at++ = ' ';
        const auto result = std::to_chars(at, end, value);
        at = result.ec == std::errc() ? result.ptr : std::copy_n("0", 1, at);
    }
    *at++ = '\n';
    return at;
}
// Statements that hold no geometry the tool uses: free-form curves and surfaces, lines, points,
// smoothing groups, material libraries and display attributes.
constexpr std::string_view kIgnoredStatements[] = {
    "vp",    "l",        "p",        "s",    "mtllib",     "cstype",    "deg",   "bmat",  "step",   "curv",
    "curv2", "surf",     "parm",     "trim", "hole",       "scrv",      "sp",    "end",   "con",    "mg",
    "bevel", "c_interp", "d_interp", "lod",  "shadow_obj", "trace_obj", "ctech", "stech", "maplib", "usemap"};

constexpr long kHugeExponent = 1L << 40;
// Bytes copied for a corner's " v/vt/vn": at least its longest form (three 10-digit indices).
constexpr std::size_t kCornerCopy = 48;
// A normal, or a fan triangle, facing the face's side with a cosine below this is taken to face away.
constexpr double kFacing = 1e-3;

struct Double3 {
    double x = 0, y = 0, z = 0;
};

Double3 Sub(const Double3& a, const Double3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Double3 Cross(const Double3& a, const Double3& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Double3& a, const Double3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
Double3 ToDouble(const Engine::Vector3& v) {
    return {v.x, v.y, v.z};
}

// A corner's indices, 0-based once resolved; -1 where the corner has none. Indices past the int range
// are held as its maximum: out of range of any list.
struct Corner {
    std::int32_t position = -1, uv = -1, normal = -1;
};

// A run of cornerCount entries in the parser's flat corner list. The line number is kept because
// range and convexity errors are found only after the whole text has been read.
struct Face {
    std::size_t firstCorner = 0;
    std::size_t cornerCount = 0;
    std::size_t line = 0;
    std::size_t subMesh = 0;
};

class Parser {
public:
    Parser(const std::string& path, std::string_view text) : _path(path), _text(text) {}

    ObjFile::Contents Parse();

private:
    [[noreturn]] void Fail(const std::string& message) const {
        throw std::runtime_error(_path + ":" + std::to_string(_line) + ": " + message);
    }
    // Whether the line was a v, vt or vn statement.
    bool ParseLine(std::string_view line);
    // The common lines read straight from the text, without tokens: v, vn and vt with their numbers only
    // and faces of plain indices. kNotRead leaves the line to ParseLine, which reads any line as this
    // would and names what is wrong.
    enum class Fast { kNotRead, kVertexData, kFace };
    // The line runs from `at` to the next newline or `end`; `lineEnd` is set there when it is read.
    Fast FastLine(const char* at, const char* end, const char*& lineEnd);
    // The face of the corners from `firstCorner` on, already in _corners.
    void AddFace(std::size_t firstCorner);
    double Number(std::string_view token, const char* what) const;
    std::int32_t Index(std::string_view token, std::int64_t defined, const char* what) const;
    void ParseFace(const std::vector<std::string_view>& tokens);
    void CheckRanges() const;
    // Adds a face's vertices and triangles to the mesh; throws for a face it refuses. Precondition: its
    // indices are in range.
    void BuildFace(const Corner* corners, std::size_t cornerCount, std::size_t line, std::size_t subMesh);
    // The mesh of the faces built, turned over when inside out.
    ObjFile::Contents Finish();

    const std::string& _path;
    std::string_view _text;
    std::size_t _line = 0;
    std::vector<std::string_view> _tokens;

    std::vector<Engine::Vector3> _positions, _normals;
    std::vector<Engine::Vector2> _uvs;
    std::vector<std::string_view> _vertexLines;
    std::vector<Corner> _corners;
    std::vector<Face> _faces;

    std::size_t _shape = 0;
    bool _shapeHasFaces = false;
    int _material = -1;
    std::map<std::string, int, std::less<>> _materialIds;
    std::vector<std::string> _materialNames;
    std::map<std::pair<std::size_t, int>, std::size_t> _subMeshOf;  // (shape, material) -> sub-mesh
    std::pair<std::size_t, int> _lastSubMeshKey{0, -1};             // the last face's, and its sub-mesh
    std::size_t _lastSubMesh = 0;
    std::vector<std::string> _subMeshNames;

    // Faces are built as they are read while their indices are defined. From the first that uses an
    // index not yet defined on, faces are kept in _faces (their corners in _corners) and built once the
    // file is read and their ranges checked; the first refusal while reading is kept and thrown then, so
    // errors come in the order of a read of the whole file first.
    bool _deferring = false;
    std::size_t _faceCount3 = 0;  ///< room for the first sub-mesh's index list
    std::optional<std::string> _refusal;
    std::size_t _faceCount = 0, _cornerCount = 0;
    ObjFile::Contents _out;
    std::vector<Engine::Vector3> _meshPositions, _meshNormals;
    std::vector<Engine::Vector2> _meshUvs;
    std::vector<std::vector<int>> _lists;  ///< per sub-mesh
    // Corners with all normals of their face agreeing are welded by their (position, normal, uv)
    // indices: the vertices of each position chained from its first.
    std::vector<int> _firstOfPosition, _nextOfPosition;
    std::vector<double> _normalLength;  ///< each normal's, taken once: most are shared by several corners
    std::vector<int> _faceVertices;
    std::vector<Double3> _fan;
    std::vector<std::uint8_t> _fanSliver;
    std::vector<double> _fanLength;
    std::vector<std::uint8_t> _cornerAgrees;
};

ObjFile::Contents Parser::Parse() {
    if (_text.starts_with("\xEF\xBB\xBF")) {
        _text.remove_prefix(3);  // a UTF-8 byte order mark
    }
    // Room for what the lines hold, so the lists are not moved while they grow: counted in a small file,
    // estimated from evenly spread samples of a large one (a fifth more than their share, and room not
    // written takes no memory; should a list outgrow it, it grows).
    std::size_t counts[4] = {0, 0, 0, 0};  // v, vn, vt, f
    const auto count = [&](std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to;) {
            const std::string_view rest = _text.substr(at, 3);
            if (rest.starts_with("v ")) {
                ++counts[0];
            } else if (rest.starts_with("vn")) {
                ++counts[1];
            } else if (rest.starts_with("vt")) {
                ++counts[2];
            } else if (rest.starts_with("f ")) {
                ++counts[3];
            }
            const void* newline = std::memchr(_text.data() + at, '\n', _text.size() - at);
            if (newline == nullptr) {
                break;
            }
            at = static_cast<std::size_t>(static_cast<const char*>(newline) - _text.data()) + 1;
        }
    };
    constexpr std::size_t kCountedSize = 4u << 20, kSamples = 64, kSample = 16u << 10;
    if (_text.size() <= kCountedSize) {
        count(0, _text.size());
    } else {
        const std::size_t step = _text.size() / kSamples;
        std::size_t sampled = 0;
        for (std::size_t k = 0; k < kSamples; ++k) {
            // From the first line starting in the sample to the last.
            const std::size_t begin = k * step, end = begin + kSample;
            const std::size_t first = begin == 0 ? 0 : _text.find('\n', begin - 1) + 1;
            if (first == 0 && begin != 0) {
                continue;
            }
            count(first, end);
            sampled += end - begin;
        }
        for (std::size_t& c : counts) {
            c = static_cast<std::size_t>(static_cast<double>(c) * 1.2 * static_cast<double>(_text.size()) /
                                         static_cast<double>(sampled)) +
                1024;
        }
    }
    _positions.reserve(counts[0]);
    _normals.reserve(counts[1]);
    _uvs.reserve(counts[2]);
    _out.sources.reserve(3 * counts[3]);
    _meshPositions.reserve(3 * counts[3]);
    _meshNormals.reserve(3 * counts[3]);
    _meshUvs.reserve(3 * counts[3]);
    _nextOfPosition.reserve(3 * counts[3]);
    _firstOfPosition.reserve(counts[0]);
    _normalLength.reserve(counts[1]);
    _faceCount3 = 3 * counts[3];

    std::size_t start = 0;
    while (start <= _text.size()) {
        ++_line;
        const char* lineEnd = nullptr;
        const Fast fast = FastLine(_text.data() + start, _text.data() + _text.size(), lineEnd);
        std::size_t end = static_cast<std::size_t>(lineEnd - _text.data());
        bool vertexData = fast == Fast::kVertexData;
        if (fast == Fast::kNotRead) {
            end = _text.find('\n', start);
            if (end == std::string_view::npos) {
                end = _text.size();
            }
            vertexData = ParseLine(_text.substr(start, end - start));
        }
        if (vertexData) {
            // The line with its newline, joined to the previous view when adjacent.
            const std::size_t through = std::min(end + 1, _text.size());
            const char* first = _text.data() + start;
            if (!_vertexLines.empty() && _vertexLines.back().data() + _vertexLines.back().size() == first) {
                _vertexLines.back() = std::string_view(_vertexLines.back().data(),
                                                       _vertexLines.back().size() + (through - start));
            } else {
                _vertexLines.emplace_back(first, through - start);
            }
        }
        start = end + 1;
    }
    if (_faceCount == 0) {
        throw std::runtime_error(_path + ": holds no triangle");
    }
    CheckRanges();
    if (_refusal) {
        throw std::runtime_error(*_refusal);
    }
    for (const Face& face : _faces) {
        BuildFace(&_corners[face.firstCorner], face.cornerCount, face.line, face.subMesh);
    }
    return Finish();
}

bool Parser::ParseLine(std::string_view line) {
    // Views into the text, in a list kept from line to line: no allocation per line.
    std::vector<std::string_view>& tokens = _tokens;
    tokens.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f') {
            ++i;
            continue;
        }
        if (c == '#') {
            break;
        }
        const std::size_t begin = i;
        while (i < line.size()) {
            const auto d = static_cast<unsigned char>(line[i]);
            if (d == ' ' || d == '\t' || d == '\r' || d == '\v' || d == '\f') {
                break;
            }
            if (d < 0x20 || d == 0x7f) {
                Fail("not a text OBJ file (control byte " + std::to_string(d) + ")");
            }
            ++i;
        }
        tokens.push_back(line.substr(begin, i - begin));
    }
    if (tokens.empty()) {
        return false;
    }
    const std::string_view keyword = tokens[0];
    if (keyword == "v") {
        if (tokens.size() < 4 || tokens.size() > 8) {
            Fail("a vertex needs three coordinates");
        }
        for (std::size_t k = 4; k < tokens.size(); ++k) {
            Number(tokens[k], "vertex attribute");  // w or a colour: checked, not used
        }
        const double x = Number(tokens[1], "coordinate"), y = Number(tokens[2], "coordinate"),
                     z = Number(tokens[3], "coordinate");
        _positions.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        return true;
    } else if (keyword == "vn") {
        if (tokens.size() != 4) {
            Fail("a normal needs three coordinates");
        }
        const double x = Number(tokens[1], "normal coordinate"), y = Number(tokens[2], "normal coordinate"),
                     z = Number(tokens[3], "normal coordinate");
        _normals.emplace_back(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
        return true;
    } else if (keyword == "vt") {
        if (tokens.size() < 2 || tokens.size() > 4) {
            Fail("a texture coordinate needs one to three numbers");
        }
        const double u = Number(tokens[1], "texture coordinate");
        const double v = tokens.size() > 2 ? Number(tokens[2], "texture coordinate") : 0.0;
        if (tokens.size() > 3) {
            Number(tokens[3], "texture coordinate");
        }
        _uvs.emplace_back(static_cast<float>(u), static_cast<float>(v));
        return true;
    } else if (keyword == "f") {
        ParseFace(tokens);
    } else if (keyword == "g" || keyword == "o") {
        if (_shapeHasFaces) {
            ++_shape;
            _shapeHasFaces = false;
        }
    } else if (keyword == "usemtl") {
        if (tokens.size() < 2) {
            _material = -1;
            return false;
        }
        auto found = _materialIds.find(tokens[1]);
        if (found == _materialIds.end()) {
            found =
                _materialIds.emplace(std::string(tokens[1]), static_cast<int>(_materialNames.size())).first;
            _materialNames.emplace_back(tokens[1]);
        }
        _material = found->second;
    } else {
        for (const std::string_view ignored : kIgnoredStatements) {
            if (keyword == ignored) {
                return false;
            }
        }
        const std::size_t shown = std::min<std::size_t>(keyword.size(), 32);
        Fail("unknown statement \"" + std::string(keyword.substr(0, shown)) + "\"");
    }
    return false;
}

// A decimal number that fits a float (values below the float range read as zero).
double Parser::Number(std::string_view token, const char* what) const {
    std::string_view digits = token;
    // from_chars does not accept a leading plus, so it is removed first.
    if (!digits.empty() && digits[0] == '+') {
        digits.remove_prefix(1);
    }
    double value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Too large or too small for a double: the decimal magnitude tells which.
        const std::size_t e = std::min(digits.find_first_of("eE"), digits.size());
        long exponent = 0;
        if (e + 1 < digits.size()) {
            // Skips a plus in the exponent for the same reason as at the start of the number.
            const char* first = digits.data() + e + 1 + (digits[e + 1] == '+');
            const auto parsed = std::from_chars(first, digits.data() + digits.size(), exponent);
            if (parsed.ec == std::errc::result_out_of_range) {
                // Even the exponent did not fit, so only its sign matters.
                exponent = *first == '-' ? -kHugeExponent : kHugeExponent;
            }
        }
        const std::string_view mantissa = digits.substr(0, e);
        const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
        const std::size_t firstDigit = std::min(mantissa.find_first_of("123456789"), mantissa.size());
        const long magnitude = firstDigit < point ? static_cast<long>(point - firstDigit) + exponent
                                                  : exponent - static_cast<long>(firstDigit - point - 1);
        const bool large = magnitude > 0;
        if (large) {
            Fail(std::string(what) + " " + std::string(token.substr(0, 32)) + " is beyond the float range");
        }
        return 0.0;
    }
    // The end check catches tokens that merely begin with a number, such as "1.5x".
    if (ec != std::errc() || end != digits.data() + digits.size() || digits.empty()) {
        Fail(std::string(what) + " \"" + std::string(token.substr(0, 32)) + "\" is not a number");
    }
    // "inf" and "nan" parse successfully and are turned away here.
    if (!std::isfinite(value)) {
        Fail(std::string(what) + " " + std::string(token.substr(0, 32)) + " is not finite");
    }
    if (std::fabs(value) > std::numeric_limits<float>::max()) {
        Fail(std::string(what) + " " + std::string(token.substr(0, 32)) + " is beyond the float range");
    }
    // Rounding to float now means the face normals and the convexity test in Build work on the
    // same coordinates the mesh will hold.
    return static_cast<double>(static_cast<float>(value));
}

std::int32_t Parser::Index(std::string_view token, std::int64_t defined, const char* what) const {
    std::int64_t index = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), index);
    if (ec == std::errc::result_out_of_range) {
        Fail(std::string(what) + " index " + std::string(token.substr(0, 32)) + " is out of range");
    }
    if (ec != std::errc() || end != token.data() + token.size() || token.empty()) {
        Fail(std::string(what) + " index \"" + std::string(token.substr(0, 32)) + "\" is not a number");
    }
    if (index == 0) {
        Fail(std::string(what) + " index 0 is out of range (indices start at 1)");
    }
    if (index < 0) {
        // Relative to the elements defined so far.
        if (index < -defined) {
            Fail(std::string(what) + " index " + std::to_string(index) + " is out of range");
        }
        return static_cast<std::int32_t>(defined + index);
    }
    // Checked once the whole file is read.
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(index - 1, std::numeric_limits<std::int32_t>::max()));
}

void Parser::ParseFace(const std::vector<std::string_view>& tokens) {
    if (tokens.size() < 4) {
        Fail("a face needs at least three corners");
    }
    const std::size_t firstCorner = _corners.size();
    for (std::size_t k = 1; k < tokens.size(); ++k) {
        const std::string_view corner = tokens[k];
        const std::size_t slash = corner.find('/');
        Corner c;
        c.position = Index(corner.substr(0, slash), static_cast<std::int64_t>(_positions.size()), "vertex");
        if (slash != std::string_view::npos) {
            const std::string_view rest = corner.substr(slash + 1);
            const std::size_t second = rest.find('/');
            const std::string_view uv = rest.substr(0, second);
            if (!uv.empty()) {
                c.uv = Index(uv, static_cast<std::int64_t>(_uvs.size()), "texture coordinate");
            }
            if (second != std::string_view::npos) {
                c.normal =
                    Index(rest.substr(second + 1), static_cast<std::int64_t>(_normals.size()), "normal");
            }
        }
        _corners.push_back(c);
    }
    AddFace(firstCorner);
}

Parser::Fast Parser::FastLine(const char* at, const char* const end, const char*& lineEnd) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    const auto skipSpaces = [&] {
        while (at < end && space(*at)) {
            ++at;
        }
    };
    const auto lineOver = [&] { return at == end || *at == '\n'; };
    const char* const line = at;
    // A number of the slow path's Number, followed by a space or the line's end; false for anything else.
    const auto number = [&](float& out) {
        double value = 0;
        const auto [next, ec] = std::from_chars(at, end, value);
        if (ec != std::errc() || next == at || (next < end && *next != '\n' && !space(*next)) ||
            !std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
            return false;
        }
        out = static_cast<float>(value);
        at = next;
        return true;
    };
    if (end - at < 3) {
        return Fast::kNotRead;
    }
    if (line[0] == 'v') {
        float values[3];
        std::size_t count = 3;
        if (space(line[1])) {
            at += 1;
        } else if ((line[1] == 'n' || line[1] == 't') && space(line[2])) {
            at += 2;
            count = line[1] == 'n' ? 3 : 2;
        } else {
            return Fast::kNotRead;
        }
        for (std::size_t k = 0; k < count; ++k) {
            skipSpaces();
            if (!number(values[k])) {
                return Fast::kNotRead;
            }
        }
        skipSpaces();
        if (!lineOver()) {
            return Fast::kNotRead;
        }
        lineEnd = at;
        if (line[1] == 'n') {
            _normals.emplace_back(values[0], values[1], values[2]);
        } else if (line[1] == 't') {
            _uvs.emplace_back(values[0], values[1]);
        } else {
            _positions.emplace_back(values[0], values[1], values[2]);
        }
        return Fast::kVertexData;
    }
    if (line[0] != 'f' || !space(line[1])) {
        return Fast::kNotRead;
    }
    ++at;
    // An index as Index resolves it; false for anything Index would refuse or a form it reads otherwise.
    const auto index = [&](std::int64_t defined, std::int32_t& out) {
        const bool negative = at < end && *at == '-';
        const char* digits = at + (negative ? 1 : 0);
        const char* p = digits;
        std::int64_t value = 0;
        while (p < end && *p >= '0' && *p <= '9' && p - digits < 18) {
            value = value * 10 + (*p - '0');
            ++p;
        }
        if (p == digits || value == 0 || (p < end && *p >= '0' && *p <= '9')) {
            return false;
        }
        if (negative) {
            if (value > defined) {
                return false;
            }
            out = static_cast<std::int32_t>(defined - value);
        } else {
            out = static_cast<std::int32_t>(
                std::min<std::int64_t>(value - 1, std::numeric_limits<std::int32_t>::max()));
        }
        at = p;
        return true;
    };
    const std::size_t first = _corners.size();
    const auto giveUp = [&] {
        _corners.resize(first);
        return Fast::kNotRead;
    };
    for (;;) {
        skipSpaces();
        if (lineOver()) {
            break;
        }
        Corner c;
        if (!index(static_cast<std::int64_t>(_positions.size()), c.position)) {
            return giveUp();
        }
        if (at < end && *at == '/') {
            ++at;
            if (at < end && *at != '/' && !index(static_cast<std::int64_t>(_uvs.size()), c.uv)) {
                return giveUp();
            }
            if (at < end && *at == '/') {
                ++at;
                if (!index(static_cast<std::int64_t>(_normals.size()), c.normal)) {
                    return giveUp();
                }
            } else if (c.uv < 0) {
                return giveUp();  // "1/": left to the slow path
            }
        }
        if (!lineOver() && !space(*at)) {
            return giveUp();
        }
        _corners.push_back(c);
    }
    if (_corners.size() - first < 3) {
        return giveUp();
    }
    lineEnd = at;
    AddFace(first);
    return Fast::kFace;
}

void Parser::AddFace(std::size_t firstCorner) {
    Face face;
    face.firstCorner = firstCorner;
    face.cornerCount = _corners.size() - firstCorner;
    face.line = _line;
    const auto key = std::make_pair(_shape, _material);
    if (_faceCount == 0 || key != _lastSubMeshKey) {
        auto found = _subMeshOf.find(key);
        if (found == _subMeshOf.end()) {
            found = _subMeshOf.emplace(key, _subMeshNames.size()).first;
            _subMeshNames.push_back(_material >= 0 ? _materialNames[static_cast<std::size_t>(_material)]
                                                   : "");
            _lists.emplace_back();
            if (_lists.size() == 1) {
                _lists.back().reserve(_faceCount3);  // most files have one
            }
        }
        _lastSubMeshKey = key;
        _lastSubMesh = found->second;
    }
    face.subMesh = _lastSubMesh;
    _shapeHasFaces = true;
    ++_faceCount;
    _cornerCount += face.cornerCount;
    for (std::size_t k = firstCorner; !_deferring && k < _corners.size(); ++k) {
        const Corner& c = _corners[k];
        _deferring = static_cast<std::size_t>(c.position) >= _positions.size() ||
                     (c.uv >= 0 && static_cast<std::size_t>(c.uv) >= _uvs.size()) ||
                     (c.normal >= 0 && static_cast<std::size_t>(c.normal) >= _normals.size());
    }
    if (_deferring) {
        _faces.push_back(face);
        return;
    }
    if (!_refusal) {
        try {
            BuildFace(&_corners[firstCorner], face.cornerCount, face.line, face.subMesh);
        } catch (const std::runtime_error& refused) {
            _refusal = refused.what();
        }
    }
    _corners.resize(firstCorner);
}

void Parser::CheckRanges() const {
    for (const Face& face : _faces) {
        for (std::size_t k = 0; k < face.cornerCount; ++k) {
            const Corner& c = _corners[face.firstCorner + k];
            const char* what = c.position >= static_cast<std::int64_t>(_positions.size()) ? "vertex"
                               : c.uv >= static_cast<std::int64_t>(_uvs.size())         ? "texture coordinate"
                               : c.normal >= static_cast<std::int64_t>(_normals.size()) ? "normal"
                                                                                        : nullptr;
            if (what) {
                throw std::runtime_error(_path + ":" + std::to_string(face.line) + ": face uses a " + what +
                                         " index out of range");
            }
        }
    }
    if (_cornerCount > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        throw std::runtime_error(_path + ": too many face corners");
    }
}

void Parser::BuildFace(const Corner* corners, std::size_t cornerCount, std::size_t line,
                       std::size_t subMesh) {
    // Lists indexed by the file's positions and normals reach as far as these are defined.
    if (_firstOfPosition.size() < _positions.size()) {
        _firstOfPosition.resize(_positions.size(), -1);
    }
    for (std::size_t i = _normalLength.size(); i < _normals.size(); ++i) {
        const Double3 n = ToDouble(_normals[i]);
        _normalLength.push_back(std::sqrt(Dot(n, n)));
    }
    const auto toFloat = [](const Double3& d) {
        return Engine::Vector3(static_cast<float>(d.x), static_cast<float>(d.y), static_cast<float>(d.z));
    };
    auto position = [&](std::size_t k) {
        return ToDouble(_positions[static_cast<std::size_t>(corners[k].position)]);
    };
    // The flat normal and the fan's winding, in double so that tiny and huge faces keep them.
    const Double3 origin = position(0);
    Double3 sum;
    _fan.clear();
    for (std::size_t k = 1; k + 1 < cornerCount; ++k) {
        _fan.push_back(Cross(Sub(position(k), origin), Sub(position(k + 1), origin)));
        sum = {sum.x + _fan.back().x, sum.y + _fan.back().y, sum.z + _fan.back().z};
    }
    const auto refuse = [&](const char* why) {
        throw std::runtime_error(_path + ":" + std::to_string(line) + ": " + why);
    };
    // A triangle with a repeated corner is a sliver enclosing nothing (cutters leave those); a larger
    // face repeating one goes round more than once or folds back.
    for (std::size_t k = 0; cornerCount > 3 && k < cornerCount; ++k) {
        for (std::size_t j = k + 1; j < cornerCount; ++j) {
            if (corners[k].position == corners[j].position) {
                refuse("face repeats a corner");
            }
        }
    }
    const double length = std::sqrt(Dot(sum, sum));
    // A triangle without area encloses nothing (cutters leave such slivers); a larger face without
    // area is a bow-tie or folds back on itself.
    if (cornerCount > 3 && !(length > 0.0)) {
        refuse("face has no area");
    }
    // Seen from the first corner, a convex face spans less than half a turn: more and it goes round
    // more than once, crossing itself.
    double sweep = 0.0;
    for (std::size_t k = 1; cornerCount > 3 && k + 1 < cornerCount; ++k) {
        const Double3 u = Sub(position(k), origin), w = Sub(position(k + 1), origin);
        const Double3 c = Cross(u, w);
        sweep += Engine::Mathf::Atan2(Dot(c, sum) / length, Dot(u, w));
    }
    if (sweep > 3.14159265358979 * (1.0 + 1e-9)) {
        refuse("face crosses itself");
    }
    _fanSliver.assign(_fan.size(), 0);
    _fanLength.resize(_fan.size());
    for (std::size_t t = 0; t < _fan.size(); ++t) {
        // A fan triangle turning against the face overlaps the others: the polygon is not convex. One
        // folded to within kFacing of a right angle counts too, so the face's flat normal agrees with
        // every triangle it is written for. Slivers (their area a rounding error of their edges') have
        // no direction to judge.
        const Double3& triangle = _fan[t];
        // A triangle's one fan triangle is the sum: its length is the face's.
        const double size = _fan.size() == 1 ? length : std::sqrt(Dot(triangle, triangle));
        _fanLength[t] = size;
        double longest = 0.0;
        for (const std::size_t k : {t + 1, t + 2}) {
            const Double3 e = Sub(position(k), origin);
            longest = std::max(longest, Dot(e, e));
        }
        const Double3 far = Sub(position(t + 2), position(t + 1));
        longest = std::max(longest, Dot(far, far));
        _fanSliver[t] = !(size > 1e-6 * longest);
        if (!_fanSliver[t] && Dot(triangle, sum) < kFacing * size * length) {
            throw std::runtime_error(_path + ":" + std::to_string(line) +
                                     ": face cannot be fanned from its first corner (not convex)");
        }
    }
    // Only corners without an agreeing normal take it.
    const auto flat = [&] {
        return length > 0 && std::isfinite(length) ? toFloat({sum.x / length, sum.y / length, sum.z / length})
                                                   : Engine::Vector3(0, 0, 0);
    };
    // The winding tells the side of each triangle the face is fanned into; a corner normal pointing
    // against a triangle it belongs to (or along it, to within kFacing), or zero, is replaced by the
    // flat one, as a missing one is: the cutters wind split triangles by their corner normals. Judged
    // per triangle, so the pieces written out, one triangle per line, are judged alike when read back.
    // Slivers (cutters leave them) have no side to judge by.
    const auto disagrees = [&](std::int32_t normal, std::size_t corner) {
        const Double3 n = ToDouble(_normals[static_cast<std::size_t>(normal)]);
        const double size = _normalLength[static_cast<std::size_t>(normal)];
        // Fan triangle t has corners 0, t + 1 and t + 2.
        const std::size_t first = corner >= 2 ? corner - 2 : 0;
        const std::size_t last = corner == 0 ? _fan.size() - 1 : std::min(corner - 1, _fan.size() - 1);
        for (std::size_t t = first; t <= last && t < _fan.size(); ++t) {
            if (_fanSliver[t] != 0) {
                continue;
            }
            const double along = _fanLength[t];
            if (!(size > 0.0) || Dot(n, _fan[t]) < kFacing * size * along) {
                return true;
            }
        }
        return false;
    };
    bool hasAllNormals = true;
    _cornerAgrees.assign(cornerCount, 0);
    for (std::size_t k = 0; k < cornerCount; ++k) {
        if (corners[k].normal >= 0) {
            if (disagrees(corners[k].normal, k)) {
                ++_out.replacedNormals;
                hasAllNormals = false;
                continue;
            }
            _cornerAgrees[k] = 1;
        }
        hasAllNormals = hasAllNormals && corners[k].normal >= 0;
    }
    _faceVertices.clear();
    for (std::size_t k = 0; k < cornerCount; ++k) {
        const Corner& c = corners[k];
        const auto p = static_cast<std::size_t>(c.position);
        if (hasAllNormals) {
            int found = _firstOfPosition[p];
            while (found >= 0 && (_out.sources[static_cast<std::size_t>(found)].normal != c.normal ||
                                  _out.sources[static_cast<std::size_t>(found)].uv != c.uv)) {
                found = _nextOfPosition[static_cast<std::size_t>(found)];
            }
            if (found >= 0) {
                _faceVertices.push_back(found);
                continue;
            }
        }
        const int vertex = static_cast<int>(_meshPositions.size());
        _meshPositions.push_back(_positions[p]);
        const bool agrees = _cornerAgrees[k] != 0;
        _meshNormals.push_back(agrees ? _normals[static_cast<std::size_t>(c.normal)] : flat());
        _meshUvs.push_back(c.uv >= 0 ? _uvs[static_cast<std::size_t>(c.uv)] : Engine::Vector2(0.0f, 0.0f));
        _out.hasUvs = _out.hasUvs || c.uv >= 0;
        _out.sources.push_back({c.position, c.uv, agrees ? c.normal : -1});
        if (hasAllNormals) {
            // Pushed to the chain's front: looked up first, as the newest is the likeliest next.
            _nextOfPosition.push_back(_firstOfPosition[p]);
            _firstOfPosition[p] = vertex;
        } else {
            _nextOfPosition.push_back(-1);
        }
        _faceVertices.push_back(vertex);
    }
    std::vector<int>& list = _lists[subMesh];
    for (std::size_t k = 1; k + 1 < cornerCount; ++k) {
        list.push_back(_faceVertices[0]);
        list.push_back(_faceVertices[k]);
        list.push_back(_faceVertices[k + 1]);
    }
}

ObjFile::Contents Parser::Finish() {
    ObjFile::Contents out = std::move(_out);
    out.subMeshNames = _subMeshNames;
    std::vector<Engine::Vector3> positions = std::move(_meshPositions), normals = std::move(_meshNormals);
    std::vector<Engine::Vector2> uvs = std::move(_meshUvs);
    std::vector<std::vector<int>> lists = std::move(_lists);
    lists.resize(_subMeshNames.size());
    // Inside out when the winding encloses a negative volume: every face turned over, and its normals.
    double volume = 0.0;
    for (const std::vector<int>& list : lists) {
        for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
            const Engine::Vector3& a = positions[static_cast<std::size_t>(list[t])];
            const Engine::Vector3& b = positions[static_cast<std::size_t>(list[t + 1])];
            const Engine::Vector3& c = positions[static_cast<std::size_t>(list[t + 2])];
            const Double3 da{a.x, a.y, a.z}, db{b.x, b.y, b.z}, dc{c.x, c.y, c.z};
            volume += Dot(da, Cross(db, dc));
        }
    }
    if (volume < 0.0) {
        out.insideOut = true;
        for (std::vector<int>& list : lists) {
            for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
                std::swap(list[t], list[t + 2]);
            }
        }
        for (Engine::Vector3& n : normals) {
            n = n * -1.0f;
        }
    }
    out.mesh.SetVertices(std::move(positions));
    out.mesh.SetNormals(std::move(normals));
    out.mesh.SetUVs(0, std::move(uvs));  // no second channel: the cutters read only the first
    for (std::size_t s = 0; s < lists.size(); ++s) {
        out.mesh.SetTriangles(std::move(lists[s]), static_cast<int>(s), false);
    }
    out.mesh.RecalculateBounds();
    out.filePositions = std::move(_positions);
    out.fileNormals = std::move(_normals);
    out.fileUvs = std::move(_uvs);
    out.vertexLines = std::move(_vertexLines);
    return out;
}

// For `count` values of `width` floats each: the number of each value among the distinct ones (equal
// bit for bit), numbered in order of first use; `first` gets the position of each distinct value's first
// use.
std::vector<int> Distinct(const float* data, std::size_t count, std::size_t width,
                          std::vector<std::size_t>& first) {
    std::vector<int> number(count);
    first.clear();
    std::size_t slots = 16;
    while (slots < 2 * count) {
        slots *= 2;
    }
    std::vector<int> table(slots, -1);  // distinct value numbers
    const auto bits = [&](std::size_t v, std::size_t k) {
        std::uint32_t b;
        std::memcpy(&b, data + v * width + k, sizeof b);
        return b;
    };
    for (std::size_t v = 0; v < count; ++v) {
        std::uint64_t h = 0x9E3779B97F4A7C15ull;
        for (std::size_t k = 0; k < width; ++k) {
            h = (h ^ bits(v, k)) * 0xBF58476D1CE4E5B9ull;
            h ^= h >> 31;
        }
        std::size_t slot = static_cast<std::size_t>(h) & (slots - 1);
        for (;;) {
            const int n = table[slot];
            if (n < 0) {
                table[slot] = static_cast<int>(first.size());
                number[v] = static_cast<int>(first.size());
                first.push_back(v);
                break;
            }
            const std::size_t other = first[static_cast<std::size_t>(n)];
            bool same = true;
            for (std::size_t k = 0; k < width && same; ++k) {
                same = bits(v, k) == bits(other, k);
            }
            if (same) {
                number[v] = n;
                break;
            }
            slot = (slot + 1) & (slots - 1);
        }
    }
    return number;
}
}  // namespace

ObjFile::Contents ObjFile::Parse(const std::string& name, std::string_view text) {
    // The parser is a temporary that only borrows name and text, and it is gone before either of
    // them.
    ObjFile::Contents out = Parser(name, text).Parse();
    out.mesh.name = name;
    return out;
}

ObjFile::Contents ObjFile::Read(const std::string& path) {
    const std::filesystem::path p(path);
    std::error_code error;
    if (std::filesystem::is_directory(p, error)) {
        throw std::runtime_error(path + ": is a directory, not an OBJ file");
    }
    // Regular files only (not a pipe or a device), within the game's size limit; parsed where mapped.
    auto file = std::make_shared<const MappedFile>(path);
    ObjFile::Contents out = Parse(path, file->text());
    out.file = std::move(file);
    return out;
}

std::vector<std::string_view> ObjFile::SourceLists(const Contents& source, std::string& buffer) {
    std::vector<std::string_view> pieces;
    if (!source.insideOut) {
        for (const std::string_view lines : source.vertexLines) {
            pieces.push_back(lines);
            if (!lines.ends_with('\n')) {
                pieces.emplace_back("\n");  // the file's last line
            }
        }
        return pieces;
    }
    // Turned over: the normals are written turned with it.
    constexpr std::size_t kFloat = 16;
    buffer.assign(source.filePositions.size() * (3 + 3 * kFloat) + source.fileUvs.size() * (4 + 2 * kFloat) +
                      source.fileNormals.size() * (4 + 3 * kFloat),
                  '\0');
    char* at = buffer.data();
    char* const end = buffer.data() + buffer.size();
    for (const Engine::Vector3& v : source.filePositions) {
        at = PutLine(at, end, "v", {v.x, v.y, v.z});
    }
    for (const Engine::Vector2& t : source.fileUvs) {
        at = PutLine(at, end, "vt", {t.x, t.y});
    }
    for (const Engine::Vector3& n : source.fileNormals) {
        at = PutLine(at, end, "vn", {-n.x, -n.y, -n.z});
    }
    buffer.resize(static_cast<std::size_t>(at - buffer.data()));
    pieces.emplace_back(buffer);
    return pieces;
}

std::string ObjFile::Write(const Engine::Mesh& mesh, const std::vector<std::string>& names, bool withUvs) {
    const std::size_t count = mesh.vertices().size();
    const bool hasNormals = mesh.normals().size() == count && count > 0;
    const bool hasUv = withUvs && mesh.uv().size() == count && count > 0;
    std::vector<std::size_t> positionFirst, normalFirst, uvFirst;
    const std::vector<int> positionOf = Distinct(&mesh.vertices().data()->x, count, 3, positionFirst);
    const std::vector<int> normalOf =
        hasNormals ? Distinct(&mesh.normals().data()->x, count, 3, normalFirst) : std::vector<int>();
    const std::vector<int> uvOf =
        hasUv ? Distinct(&mesh.uv().data()->x, count, 2, uvFirst) : std::vector<int>();

    // Every line's longest form: a float takes at most 15 characters, an index 10.
    constexpr std::size_t kFloat = 16, kIndex = 11;
    std::size_t bound = 32 + positionFirst.size() * (2 + 3 * kFloat) + normalFirst.size() * (3 + 3 * kFloat) +
                        uvFirst.size() * (3 + 2 * kFloat) +
                        static_cast<std::size_t>(mesh.triangleCount()) * (2 + 3 * (3 * kIndex + 2));
    std::vector<std::string> subMeshNames;
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const auto idx = static_cast<std::size_t>(s);
        subMeshNames.push_back(idx < names.size() && !names[idx].empty() ? names[idx]
                                                                         : "submesh" + std::to_string(s));
        bound += 2 * subMeshNames.back().size() + 16;
    }
    std::string text(bound, '\0');
    char* at = text.data();
    char* const end = text.data() + text.size();
    const auto put = [&](std::string_view piece) { at = std::copy(piece.begin(), piece.end(), at); };
    const auto index = [&](int value) { at = std::to_chars(at, end, value + 1).ptr; };
    put("# lapidary-mesh\n");
    for (const std::size_t v : positionFirst) {
        const Engine::Vector3& p = mesh.vertices()[v];
        at = PutLine(at, end, "v", {p.x, p.y, p.z});
    }
    for (const std::size_t v : uvFirst) {
        const Engine::Vector2& t = mesh.uv()[v];
        at = PutLine(at, end, "vt", {t.x, t.y});
    }
    for (const std::size_t v : normalFirst) {
        const Engine::Vector3& n = mesh.normals()[v];
        at = PutLine(at, end, "vn", {n.x, n.y, n.z});
    }
    const auto corner = [&](int v) {
        const auto i = static_cast<std::size_t>(v);
        put(" ");
        index(positionOf[i]);
        if (hasUv || hasNormals) {
            put("/");
            if (hasUv) {
                index(uvOf[i]);
            }
            if (hasNormals) {
                put("/");
                index(normalOf[i]);
            }
        }
    };
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
        const std::string& name = subMeshNames[static_cast<std::size_t>(s)];
        put("g ");
        put(name);
        put("\nusemtl ");
        put(name);
        put("\n");
        const std::vector<int>& list = mesh.GetTriangles(s);
        for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
            put("f");
            corner(list[t]);
            corner(list[t + 1]);
            corner(list[t + 2]);
            put("\n");
        }
    }
    text.resize(static_cast<std::size_t>(at - text.data()));
    return text;
}

ObjFile::SourceCorners ObjFile::CornerTexts(const Contents& source, bool uvs) {
    constexpr std::size_t kIndex = 11;
    SourceCorners out;
    const std::size_t bound = source.sources.size() * (3 + 3 * kIndex) + kCornerCopy;
    out.text = Text{std::make_unique_for_overwrite<char[]>(bound), bound};
    out.offsets.resize(source.sources.size() + 1);
    char* const begin = out.text.data.get();
    char* at = begin;
    char* const end = begin + bound;
    for (std::size_t v = 0; v < source.sources.size(); ++v) {
        out.offsets[v] = static_cast<std::uint32_t>(at - begin);
        const SourceVertex& from = source.sources[v];
        if (from.normal < 0 || (uvs && from.uv < 0)) {
            continue;
        }
        *at++ = ' ';
        at = std::to_chars(at, end, from.position + 1).ptr;
        *at++ = '/';
        if (uvs) {
            at = std::to_chars(at, end, from.uv + 1).ptr;
        }
        *at++ = '/';
        at = std::to_chars(at, end, from.normal + 1).ptr;
    }
    out.offsets.back() = static_cast<std::uint32_t>(at - begin);
    std::fill_n(at, kCornerCopy, '\0');  // read by the last corner's copy
    out.text.size = static_cast<std::size_t>(at - begin);
    return out;
}

void ObjFile::WriteAfterSource(const Contents& source, const SourceCorners& cornerTexts,
                               const std::vector<std::vector<int>>& subMeshes, const Engine::Mesh& added,
                               const std::vector<std::string>& names, bool withUvs, const Sink& sink) {
    const bool hasUv = withUvs;
    // Values the source's lists lack, entry by entry: first one per vertex of `added`, then the flat
    // normals of source vertices (one entry per vertex) and one zero uv.
    const std::size_t addedCount = added.vertices().size();
    std::vector<Engine::Vector3> newNormals(addedCount, Engine::Vector3(0, 0, 0));
    std::vector<Engine::Vector2> newUvs(hasUv ? addedCount : 0, Engine::Vector2(0, 0));
    if (added.normals().size() == addedCount) {
        std::copy(added.normals().begin(), added.normals().end(), newNormals.begin());
    }
    if (hasUv && added.uv().size() == addedCount) {
        std::copy(added.uv().begin(), added.uv().end(), newUvs.begin());
    }
    std::vector<int> flatEntry;  // per source vertex, made when first needed
    int zeroUvEntry = -1;
    for (const std::vector<int>& list : subMeshes) {
        for (const int v : list) {
            if (v < 0) {
                continue;
            }
            const auto i = static_cast<std::size_t>(v);
            const SourceVertex& from = source.sources[i];
            if (from.normal < 0) {
                if (flatEntry.empty()) {
                    flatEntry.assign(source.sources.size(), -1);
                }
                if (flatEntry[i] < 0) {
                    flatEntry[i] = static_cast<int>(newNormals.size());
                    newNormals.push_back(source.mesh.normals()[i]);
                }
            }
            if (hasUv && from.uv < 0 && zeroUvEntry < 0) {
                zeroUvEntry = static_cast<int>(newUvs.size());
                newUvs.emplace_back(0.0f, 0.0f);
            }
        }
    }
    std::vector<std::size_t> positionFirst, normalFirst, uvFirst;
    const std::vector<int> positionOf =
        Distinct(addedCount > 0 ? &added.vertices().data()->x : nullptr, addedCount, 3, positionFirst);
    const std::vector<int> normalOf =
        Distinct(newNormals.empty() ? nullptr : &newNormals.data()->x, newNormals.size(), 3, normalFirst);
    const std::vector<int> uvOf =
        Distinct(newUvs.empty() ? nullptr : &newUvs.data()->x, newUvs.size(), 2, uvFirst);
    const int positionBase = static_cast<int>(source.filePositions.size());
    const int normalBase = static_cast<int>(source.fileNormals.size());
    const int uvBase = static_cast<int>(source.fileUvs.size());

    constexpr std::size_t kFloat = 16, kIndex = 11;
    std::vector<std::string> subMeshNames;
    for (std::size_t s = 0; s < subMeshes.size(); ++s) {
        subMeshNames.push_back(s < names.size() && !names[s].empty() ? names[s]
                                                                     : "submesh" + std::to_string(s));
    }
    // Written a stretch at a time from one buffer, which stays cached: each line is put whole into the
    // room left, at most its longest form (names, of any length, go to the sink as they are).
    constexpr std::size_t kStretch = 256u << 10;
    constexpr std::size_t kLongestLine = 4 + 3 * kCornerCopy + 3 * kFloat;
    static_assert(3 * kIndex + 3 <= kCornerCopy, "a corner's copy covers its longest form");
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(kStretch + kLongestLine);
    char* at = buffer.get();
    char* const end = buffer.get() + kStretch + kLongestLine;
    const auto flush = [&] {
        if (at != buffer.get()) {
            sink(std::string_view(buffer.get(), static_cast<std::size_t>(at - buffer.get())));
            at = buffer.get();
        }
    };
    const auto room = [&] {
        if (at >= buffer.get() + kStretch) {
            flush();
        }
    };
    const auto put = [&](std::string_view piece) { at = std::copy(piece.begin(), piece.end(), at); };
    const auto index = [&](int value) { at = std::to_chars(at, end, value + 1).ptr; };
    for (const std::size_t v : positionFirst) {
        room();
        const Engine::Vector3& p = added.vertices()[v];
        at = PutLine(at, end, "v", {p.x, p.y, p.z});
    }
    for (const std::size_t v : uvFirst) {
        room();
        at = PutLine(at, end, "vt", {newUvs[v].x, newUvs[v].y});
    }
    for (const std::size_t v : normalFirst) {
        room();
        at = PutLine(at, end, "vn", {newNormals[v].x, newNormals[v].y, newNormals[v].z});
    }
    const auto corner = [&](int v) {
        if (v >= 0) {
            const auto i = static_cast<std::size_t>(v);
            const std::uint32_t from = cornerTexts.offsets[i], to = cornerTexts.offsets[i + 1];
            if (to > from) {
                // A copy of one fixed size, the longest a corner's text can be, then past its own length.
                std::memcpy(at, cornerTexts.text.data.get() + from, kCornerCopy);
                at += to - from;
                return;
            }
        }
        int p, t = 0, n;
        if (v >= 0) {
            const auto i = static_cast<std::size_t>(v);
            const SourceVertex& from = source.sources[i];
            p = from.position;
            n = from.normal >= 0 ? from.normal
                                 : normalBase + normalOf[static_cast<std::size_t>(flatEntry[i])];
            if (hasUv) {
                t = from.uv >= 0 ? from.uv : uvBase + uvOf[static_cast<std::size_t>(zeroUvEntry)];
            }
        } else {
            const auto k = static_cast<std::size_t>(-1 - v);
            p = positionBase + positionOf[k];
            n = normalBase + normalOf[k];
            if (hasUv) {
                t = uvBase + uvOf[k];
            }
        }
        put(" ");
        index(p);
        put("/");
        if (hasUv) {
            index(t);
        }
        put("/");
        index(n);
    };
    for (std::size_t s = 0; s < subMeshes.size(); ++s) {
        flush();
        for (const std::string_view piece :
             {std::string_view("g "), std::string_view(subMeshNames[s]), std::string_view("\nusemtl "),
              std::string_view(subMeshNames[s]), std::string_view("\n")}) {
            sink(piece);
        }
        const std::vector<int>& list = subMeshes[s];
        for (std::size_t t = 0; t + 2 < list.size(); t += 3) {
            room();
            put("f");
            corner(list[t]);
            corner(list[t + 1]);
            corner(list[t + 2]);
            put("\n");
        }
    }
    flush();
}

}  // namespace MeshTool
