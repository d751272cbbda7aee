#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "core/data/Field.h"
#include "engine/render/Material.h"
#include "engine/scene/Prefab.h"

namespace Core::Data {

using Json = nlohmann::ordered_json;

// A saved file whose contents do not fit the records (a wrong member type, an unknown asset, a value
// out of its range).
class JsonFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A record nested in another one, written as an object of its own members.
template <class R>
concept NestedRecord = std::is_default_constructible_v<R> && requires(R& r, const R& c, Json& j) {
    r.ReadJson(std::as_const(j));
    c.WriteJson(j);
};

// Reading and writing record members. Reads are tolerant of missing members (the field keeps its
// value) and strict about types: a member of the wrong type throws JsonFormatError naming it.
// Materials and templates are written as references to registered assets, {"asset": "<name>"}, or
// null when unset; reading resolves the name again and throws when no such asset exists. A nested
// record is written in full, an unset one with its default values; a null read back unsets it.
class JsonFields {
public:
    // The largest price a catalogue may hold; an order's cost (four prices) saturates at INT_MAX.
    static constexpr int maxCost = 1'000'000'000;

    // Every field of `fields`, in order.
    template <class R, class... F>
    static void WriteFields(Json& out, const R& record, const std::tuple<F...>& fields) {
        std::apply([&](const auto&... f) { (Write(out, f.key, record.*f.member), ...); }, fields);
    }
    template <class R, class... F>
    static void ReadFields(const Json& in, R& record, const std::tuple<F...>& fields) {
        std::apply([&](const auto&... f) { (Read(in, f.key, record.*f.member, f.rule), ...); }, fields);
    }

    static void Write(Json& out, std::string_view key, const std::string& value);
    static void Write(Json& out, std::string_view key, int value);
    static void Write(Json& out, std::string_view key, bool value);
    // Shortest decimal form; a non-finite value (JSON has none) is written as 0 and logged.
    static void Write(Json& out, std::string_view key, float value);
    // Throws std::logic_error for an asset that is not registered: it could not be read back.
    static void Write(Json& out, std::string_view key, const std::shared_ptr<const Engine::Material>& value);
    static void Write(Json& out, std::string_view key, const std::shared_ptr<const Engine::Prefab>& value);
    template <NestedRecord R>
    static void Write(Json& out, std::string_view key, const std::shared_ptr<R>& value) {
        Json object = Json::object();
        if (value) {
            value->WriteJson(object);
        } else {
            R().WriteJson(object);
        }
        out[std::string(key)] = std::move(object);
    }

    static void Read(const Json& in, std::string_view key, std::string& out);
    static void Read(const Json& in, std::string_view key, int& out);
    static void Read(const Json& in, std::string_view key, bool& out);
    // Refuses a number that is not finite as a single-precision float (1e39 among them).
    static void Read(const Json& in, std::string_view key, float& out);
    static void Read(const Json& in, std::string_view key, std::shared_ptr<const Engine::Material>& out);
    static void Read(const Json& in, std::string_view key, std::shared_ptr<const Engine::Prefab>& out);
    template <NestedRecord R>
    static void Read(const Json& in, std::string_view key, std::shared_ptr<R>& out) {
        if (in.find(key) == in.end()) {
            return;
        }
        const Json* object = Object(in, key);
        if (object == nullptr) {
            out.reset();  // null, as older files hold for an unset record
            return;
        }
        auto record = std::make_shared<R>();
        try {
            record->ReadJson(*object);
        } catch (const JsonFormatError& e) {
            throw JsonFormatError("in \"" + std::string(key) + "\": " + e.what());
        }
        out = std::move(record);
    }

    // Read, then the field's rule on the value; the field keeps its old value when either fails.
    template <class T>
    static void Read(const Json& in, std::string_view key, T& out, FieldRule rule) {
        if (rule == FieldRule::None) {
            Read(in, key, out);
            return;
        }
        if constexpr (std::is_same_v<T, int>) {
            int value = out;
            Read(in, key, value);
            Check(key, value, rule);
            out = value;
        }
    }

    // A float as its shortest decimal form (0.1f is written 0.1, not 0.10000000149011612); 0 for a
    // value that is not finite.
    static Json FloatValue(float value);

    // The member as an object, or nullptr when it is missing or null; throws when it is another type.
    static const Json* Object(const Json& in, std::string_view key);

private:
    static void Check(std::string_view key, int value, FieldRule rule);
};

}  // namespace Core::Data
