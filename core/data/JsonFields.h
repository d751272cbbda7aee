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

// A record nested in another one, written as an object of its own members; held as a `const` record
// when it is shared read-only (the records of an order).
template <class R>
concept NestedRecord = std::is_default_constructible_v<std::remove_const_t<R>> &&
    requires(std::remove_const_t<R>& r, const R& c, Json& j) {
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

    // The record as one JSON object of `fields` appended to `out`: the very text `dump()` gives of the
    // object WriteFields builds, without building it.
    template <class R, class... F>
    static void WriteFieldsText(std::string& out, const R& record, const std::tuple<F...>& fields) {
        out += '{';
        std::apply([&](const auto&... f) { (WriteText(out, f.key, record.*f.member), ...); }, fields);
        out += '}';
    }

    // Sets `to` (a fresh record) to what reading the text of `from` back gives. False when that text
    // would not read back (a value its field's rule refuses) or `to` would be written otherwise; `to` is
    // then incomplete.
    template <class R, class... F>
    static bool ReadBackFields(const R& from, R& to, const std::tuple<F...>& fields) {
        return std::apply(
            [&](const auto&... f) { return (ReadBack(from.*f.member, to.*f.member, f.rule) && ...); },
            fields);
    }

    // Whether `a` and `b` are written as the same text (assets compared as the objects they are).
    template <class R, class... F>
    static bool SameTextFields(const R& a, const R& b, const std::tuple<F...>& fields) {
        return std::apply([&](const auto&... f) { return (SameText(a.*f.member, b.*f.member) && ...); },
                          fields);
    }
    template <class T>
    static bool SameText(const T& a, const T& b) {
        return a == b;
    }
    static bool SameText(float a, float b);
    template <NestedRecord R>
    static bool SameText(const std::shared_ptr<R>& a, const std::shared_ptr<R>& b) {
        if (a == b) {
            return true;
        }
        const std::remove_const_t<R> defaults;
        return SameTextFields(a ? *a : defaults, b ? *b : defaults, R::FileFields());
    }

    // Whether `a` and `b` hold the same values, nested records and assets being the same objects.
    template <class R, class... F>
    static bool SameObjectsFields(const R& a, const R& b, const std::tuple<F...>& fields) {
        return std::apply([&](const auto&... f) { return (SameObjects(a.*f.member, b.*f.member) && ...); },
                          fields);
    }
    template <class T>
    static bool SameObjects(const T& a, const T& b) {
        return a == b;
    }
    static bool SameObjects(float a, float b) { return SameText(a, b); }

    // No two fields share a key: an object written member by member must not repeat one.
    template <class... F>
    static constexpr bool UniqueKeys(const std::tuple<F...>& fields) {
        return std::apply(
            [](const auto&... f) {
                const std::string_view keys[] = {f.key...};
                for (std::size_t i = 0; i < sizeof...(F); ++i) {
                    for (std::size_t j = i + 1; j < sizeof...(F); ++j) {
                        if (keys[i] == keys[j]) {
                            return false;
                        }
                    }
                }
                return true;
            },
            fields);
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
            std::remove_const_t<R>().WriteJson(object);
        }
        out[std::string(key)] = std::move(object);
    }

    // The members as text, each appended to an object being written (a comma first unless it is the
    // object's first member), byte for byte as `dump()` writes what Write puts in a Json object.
    static void WriteText(std::string& out, std::string_view key, const std::string& value);
    static void WriteText(std::string& out, std::string_view key, int value);
    static void WriteText(std::string& out, std::string_view key, bool value);
    static void WriteText(std::string& out, std::string_view key, float value);
    static void WriteText(std::string& out, std::string_view key,
                          const std::shared_ptr<const Engine::Material>& value);
    static void WriteText(std::string& out, std::string_view key,
                          const std::shared_ptr<const Engine::Prefab>& value);
    template <NestedRecord R>
    static void WriteText(std::string& out, std::string_view key, const std::shared_ptr<R>& value) {
        Key(out, key);
        if (value) {
            value->WriteText(out);
        } else {
            std::remove_const_t<R>().WriteText(out);
        }
    }

    // The key of the first template reference of `fields` that is unset in `record`; empty when none
    // is (or the record holds no template references).
    template <class R, class... F>
    static std::string_view UnsetTemplate(const R& record, const std::tuple<F...>& fields) {
        std::string_view unset;
        std::apply(
            [&](const auto&... f) {
                ((unset = unset.empty() && IsUnsetTemplate(record.*f.member) ? f.key : unset), ...);
            },
            fields);
        return unset;
    }

    // A JSON string as `dump()` writes it (escaped; throws Json::exception for text that is not UTF-8).
    static void StringText(std::string& out, std::string_view value);
    // A float as `dump()` writes FloatValue(value).
    static void FloatText(std::string& out, float value);

    // `to` set to the value reading back the member Write gives for `from`; false when the read would
    // refuse it, or when `to` would not be written as the same text again (a non-finite float).
    template <class T>
    static bool ReadBack(const T& from, T& to, FieldRule rule) {
        if constexpr (std::is_same_v<T, int>) {
            to = from;
            return Passes(from, rule);
        } else {
            to = from;
            return true;
        }
    }
    static bool ReadBack(float from, float& to, FieldRule rule);
    template <NestedRecord R>
    static bool ReadBack(const std::shared_ptr<R>& from, std::shared_ptr<R>& to, FieldRule) {
        // An unset record is written with its default values and reads back as a record holding them.
        const std::remove_const_t<R> defaults;
        auto record = std::make_shared<std::remove_const_t<R>>();
        to = record;
        return ReadBackFields(from ? *from : defaults, *record, R::FileFields());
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
        auto record = std::make_shared<std::remove_const_t<R>>();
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
    template <class T>
    static bool IsUnsetTemplate(const T&) {
        return false;
    }
    static bool IsUnsetTemplate(const std::shared_ptr<const Engine::Prefab>& prefab) {
        return prefab == nullptr;
    }

    static bool Passes(int value, FieldRule rule);
    static void Check(std::string_view key, int value, FieldRule rule);
    // The member's key and separator, after a comma unless the object has no member yet.
    static void Key(std::string& out, std::string_view key);
};

}  // namespace Core::Data
