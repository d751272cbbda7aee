/*
 * Converts single record members between C++ values and JSON: into a Json object with Write,
 * straight to text with WriteText, and back with Read. The templates in the header walk a record's
 * field list and pick the overload here by member type. Write and WriteText must agree on the
 * bytes, so a change to how one forms a value needs the same change in the other. SameText and
 * ReadBack predict what a write and reload would give, which lets Model skip saves and parsing. A
 * read that fails throws before it assigns its target, so the old value stays.
 */
#include "core/data/JsonFields.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/platform/FloatText.h"
#include "engine/platform/Log.h"
#include "engine/scene/Assets.h"

namespace Core::Data {

namespace {
// The pointer refers into `in` and is good only while `in` lives unchanged. A member holding null
// still gives a pointer; nullptr means the key is missing.
const Json* Member(const Json& in, std::string_view key) {
    const auto it = in.find(key);
    return it == in.end() ? nullptr : &*it;
}

// `expected` may point into a temporary string of the caller: it is copied into the message before
// the caller's full expression ends.
[[noreturn]] void WrongType(std::string_view key, const char* expected) {
    throw JsonFormatError("member \"" + std::string(key) + "\" must be " + expected);
}

// Missing and null both give nullptr here, so a caller that must keep its old value for a missing
// member checks for the key first.
template <class T>
std::shared_ptr<const T> ResolveAsset(const Json& in, std::string_view key, const char* kind) {
    const Json* ref = Member(in, key);
    if (ref == nullptr || ref->is_null()) {
        return nullptr;
    }
    const Json* name = ref->is_object() ? Member(*ref, "asset") : nullptr;
    if (name == nullptr || !name->is_string()) {
        WrongType(key, (std::string("a reference to a ") + kind + " asset").c_str());
    }
    auto asset = Engine::Assets::Find<T>(name->get<std::string>());
    if (!asset) {
        throw JsonFormatError("member \"" + std::string(key) + "\" names " + kind + " \"" +
                              name->get<std::string>() + "\", which does not exist");
    }
    return asset;
}

// The float a JSON number reads as: the nearest one, or nullopt when that is no finite float.
std::optional<float> AsFloat(double value) {
    // The largest float is 2^128 - 2^104, so the halfway point is 2^128 - 2^103. From there on,
    // rounding to nearest gives infinity.
    constexpr double roundsToInfinity = 0x1.ffffffp127;  // halfway between the largest float and 2^128
    constexpr double largest = std::numeric_limits<float>::max();
    // Written as a negated "less than" so that NaN, for which the comparison is false, is refused
    // as well.
    if (!(std::fabs(value) < roundsToInfinity)) {
        return std::nullopt;
    }
    // Between the largest float and the halfway point: rounds to the largest (a cast there is undefined).
    return value > largest    ? static_cast<float>(largest)
           : value < -largest ? -static_cast<float>(largest)
                              : static_cast<float>(value);
}

template <class T>
void AppendInteger(std::string& out, T value) {
    // 24 characters hold even a 64-bit integer with its sign (20 at most), so to_chars cannot run
    // out of room and its error code needs no check.
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, value);
    out.append(text, result.ptr);
}

template <class T>
Json AssetReference(const T* asset, const char* kind) {
    if (asset == nullptr) {
        return nullptr;
    }
    const std::string name = Engine::Assets::NameOf<T>(asset);
    if (name.empty()) {
        throw std::logic_error(std::string(kind) + " \"" + asset->name + "\" is not a registered asset");
    }
    return Json{{"asset", name}};
}
}  // namespace

void JsonFields::Read(const Json& in, std::string_view key, std::string& out) {
    if (const Json* v = Member(in, key)) {
        if (!v->is_string()) {
            WrongType(key, "a string");
        }
        out = v->get<std::string>();
    }
}

void JsonFields::Read(const Json& in, std::string_view key, int& out) {
    if (const Json* v = Member(in, key)) {
        // Tested first because is_number_integer() is also true for unsigned values. Read as
        // int64, 18446744073709551615 would turn into -1 and pass the range check below.
        if (v->is_number_unsigned()) {
            const auto u = v->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
                WrongType(key, "a 32-bit integer");
            }
            out = static_cast<int>(u);
        } else if (v->is_number_integer()) {
            const auto i = v->get<std::int64_t>();
            if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
                WrongType(key, "a 32-bit integer");
            }
            out = static_cast<int>(i);
        } else {
            // Numbers with a fraction or exponent are stored as floating point, so 5.0 is refused
            // here although its value is whole.
            WrongType(key, "an integer");
        }
    }
}

void JsonFields::Read(const Json& in, std::string_view key, bool& out) {
    if (const Json* v = Member(in, key)) {
        if (!v->is_boolean()) {
            WrongType(key, "true or false");
        }
        out = v->get<bool>();
    }
}

void JsonFields::Read(const Json& in, std::string_view key, float& out) {
    if (const Json* v = Member(in, key)) {
        // Integers count as numbers too: a file may hold 2 where the field is a float.
        if (!v->is_number()) {
            WrongType(key, "a number");
        }
        const std::optional<float> value = AsFloat(v->get<double>());
        if (!value) {
            WrongType(key, "a finite single-precision number");
        }
        out = *value;
    }
}

void JsonFields::Read(const Json& in, std::string_view key, std::shared_ptr<const Engine::Material>& out) {
    // Separates a missing member, which keeps `out`, from an explicit null, which ResolveAsset
    // turns into an unset pointer.
    if (Member(in, key) != nullptr) {
        out = ResolveAsset<Engine::Material>(in, key, "material");
    }
}

void JsonFields::Read(const Json& in, std::string_view key, std::shared_ptr<const Engine::Prefab>& out) {
    if (Member(in, key) != nullptr) {
        out = ResolveAsset<Engine::Prefab>(in, key, "template");
    }
}

Json JsonFields::FloatValue(float value) {
    if (!std::isfinite(value)) {
        // An integer, so dump() gives 0, whereas a finite 0.0f becomes a double and is written
        // 0.0.
        return 0;
    }
    // strtod, not from_chars: not every standard library reads floating-point text through from_chars.
    // Both C libraries round correctly, and the game never changes the "C" locale.
    return std::strtod(Engine::FloatText::Shortest(value).c_str(), nullptr);
}

// The last character alone tells whether a member came before: a finished value ends in a quote,
// digit, letter, or closing brace, even for a string such as "a{". The caller must have appended
// the opening brace already, as WriteFieldsText does.
void JsonFields::Key(std::string& out, std::string_view key) {
    if (out.empty() || out.back() != '{') {
        out += ',';
    }
    StringText(out, key);
    out += ':';
}

void JsonFields::StringText(std::string& out, std::string_view value) {
    for (const char c : value) {
        // Bytes of 0x80 and above are caught whether char is signed (negative, so below the space)
        // or unsigned (above the tilde).
        if (c < ' ' || c > '~' || c == '"' || c == '\\') {
            // Escapes, multi-byte characters and the check for valid UTF-8: as the library writes them.
            out += Json(value).dump();
            return;
        }
    }
    out += '"';
    out += value;
    out += '"';
}

void JsonFields::FloatText(std::string& out, float value) {
    if (!std::isfinite(value)) {
        out += '0';  // FloatValue's integer 0
        return;
    }
    // The library's own number formatting, as its dump() applies it to the double FloatValue holds.
    char text[64];
    // Takes finite values only, hence the early return above, and adds no terminator: the returned
    // end marks the length.
    char* end = nlohmann::detail::to_chars(text, text + sizeof text, FloatValue(value).get<double>());
    out.append(text, static_cast<std::size_t>(end - text));
}

void JsonFields::WriteText(std::string& out, std::string_view key, const std::string& value) {
    Key(out, key);
    StringText(out, value);
}

void JsonFields::WriteText(std::string& out, std::string_view key, int value) {
    Key(out, key);
    AppendInteger(out, value);
}

void JsonFields::WriteText(std::string& out, std::string_view key, bool value) {
    Key(out, key);
    out += value ? "true" : "false";
}

void JsonFields::WriteText(std::string& out, std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Engine::Log::Warning("member \"" + std::string(key) + "\" is not finite; written as 0");
    }
    Key(out, key);
    FloatText(out, value);
}

namespace {
// The text twin of AssetReference. The key is already in `out` when this throws, so the partial
// text is unusable; Model::Text builds it in a local string that is dropped then.
template <class T>
void AssetReferenceText(std::string& out, const T* asset, const char* kind) {
    if (asset == nullptr) {
        out += "null";
        return;
    }
    const std::string name = Engine::Assets::NameOf<T>(asset);
    if (name.empty()) {
        throw std::logic_error(std::string(kind) + " \"" + asset->name + "\" is not a registered asset");
    }
    out += "{\"asset\":";
    JsonFields::StringText(out, name);
    out += '}';
}
}  // namespace

void JsonFields::WriteText(std::string& out, std::string_view key,
                           const std::shared_ptr<const Engine::Material>& value) {
    Key(out, key);
    AssetReferenceText(out, value.get(), "material");
}

void JsonFields::WriteText(std::string& out, std::string_view key,
                           const std::shared_ptr<const Engine::Prefab>& value) {
    Key(out, key);
    AssetReferenceText(out, value.get(), "template");
}

bool JsonFields::SameText(float a, float b) {
    // Every non-finite value is written as 0; every finite one by its own shortest form.
    // The bits compared (memcpy: not every standard library has std::bit_cast).
    std::uint32_t bitsA = 0;
    std::uint32_t bitsB = 0;
    std::memcpy(&bitsA, &a, sizeof a);
    std::memcpy(&bitsB, &b, sizeof b);
    // Bits rather than ==, which would call 0.0f and -0.0f equal. A finite and a non-finite value
    // never share bits, so that pair gives false.
    return (!std::isfinite(a) && !std::isfinite(b)) || bitsA == bitsB;
}

bool JsonFields::ReadBack(float from, float& to, FieldRule) {
    if (!std::isfinite(from)) {
        return false;  // written as the integer 0: a record holding 0 would be written otherwise
    }
    // The same two steps as a real save and load: FloatValue as in Write, then AsFloat as in Read.
    const std::optional<float> value = AsFloat(FloatValue(from).get<double>());
    to = value.value_or(0.0f);
    return value.has_value();
}

// Indexing turns a null Json into an object, so `out` may start default-constructed. New keys go
// at the end, so call order is member order in the file.
void JsonFields::Write(Json& out, std::string_view key, const std::string& value) {
    out[std::string(key)] = value;
}

void JsonFields::Write(Json& out, std::string_view key, int value) {
    out[std::string(key)] = value;
}

void JsonFields::Write(Json& out, std::string_view key, bool value) {
    out[std::string(key)] = value;
}

void JsonFields::Write(Json& out, std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Engine::Log::Warning("member \"" + std::string(key) + "\" is not finite; written as 0");
    }
    out[std::string(key)] = FloatValue(value);
}

void JsonFields::Write(Json& out, std::string_view key,
                       const std::shared_ptr<const Engine::Material>& value) {
    out[std::string(key)] = AssetReference(value.get(), "material");
}

void JsonFields::Write(Json& out, std::string_view key, const std::shared_ptr<const Engine::Prefab>& value) {
    out[std::string(key)] = AssetReference(value.get(), "template");
}

const Json* JsonFields::Object(const Json& in, std::string_view key) {
    const Json* v = Member(in, key);
    // The nested-record Read checks for the key before calling, so there nullptr can only mean
    // null, and it unsets the record.
    if (v == nullptr || v->is_null()) {
        return nullptr;
    }
    if (!v->is_object()) {
        WrongType(key, "an object");
    }
    return v;
}

// Shared by Check, which throws on reading, and the integer ReadBack, so both refuse the same
// values. For Cost, 1000000000 passes and 1000000001 does not.
bool JsonFields::Passes(int value, FieldRule rule) {
    switch (rule) {
        case FieldRule::None:
            return true;
        case FieldRule::Cost:
            return value >= 0 && value <= maxCost;
        case FieldRule::NonNegative:
            return value >= 0;
    }
    return false;
}

void JsonFields::Check(std::string_view key, int value, FieldRule rule) {
    if (Passes(value, rule)) {
        return;
    }
    if (rule == FieldRule::Cost) {
        WrongType(key, ("a price from 0 to " + std::to_string(maxCost)).c_str());
    }
    // Only NonNegative gets here: None passes every value, and Cost has thrown above.
    WrongType(key, "0 or more");
}

}  // namespace Core::Data
