#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/render/Material.h"
#include "engine/scene/Prefab.h"

namespace Core::Data {

using Json = nlohmann::ordered_json;

// A saved file whose contents do not fit the records (a wrong member type, an unknown asset).
class JsonFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reading and writing record members. Reads are tolerant of missing members (the field keeps its
// value) and strict about types: a member of the wrong type throws JsonFormatError naming it.
// Materials and templates are written as references to registered assets, {"asset": "<name>"}, or
// null when unset; reading resolves the name again and throws when no such asset exists.
class JsonFields {
public:
    static void Read(const Json& in, std::string_view key, std::string& out);
    static void Read(const Json& in, std::string_view key, int& out);
    static void Read(const Json& in, std::string_view key, bool& out);
    static void Read(const Json& in, std::string_view key, float& out);
    static void Read(const Json& in, std::string_view key, std::shared_ptr<const Engine::Material>& out);
    static void Read(const Json& in, std::string_view key, std::shared_ptr<const Engine::Prefab>& out);

    // A float as its shortest decimal form (0.1f is written 0.1, not 0.10000000149011612).
    static Json FloatValue(float value);
    // Throws std::logic_error for an asset that is not registered: it could not be read back.
    static Json AssetValue(const Engine::Material* material);
    static Json AssetValue(const Engine::Prefab* prefab);

    // The member as an object, or nullptr when it is missing or null; throws when it is another type.
    static const Json* Object(const Json& in, std::string_view key);
};

}  // namespace Core::Data
