#include "core/data/JsonFields.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/scene/Assets.h"

namespace Core::Data {

namespace {
const Json* Member(const Json& in, std::string_view key) {
    const auto it = in.find(key);
    return it == in.end() ? nullptr : &*it;
}

[[noreturn]] void WrongType(std::string_view key, const char* expected) {
    throw JsonFormatError("member \"" + std::string(key) + "\" must be " + expected);
}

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
        if (!v->is_number()) {
            WrongType(key, "a number");
        }
        const double value = v->get<double>();
        // Beyond the float range it would read as infinity, which JSON cannot hold when written again.
        if (!(std::fabs(value) <= std::numeric_limits<float>::max())) {
            WrongType(key, "a number within the float range");
        }
        out = static_cast<float>(value);
    }
}

void JsonFields::Read(const Json& in, std::string_view key, std::shared_ptr<const Engine::Material>& out) {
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
        return nullptr;  // JSON has no infinities; the serialiser writes null for them too
    }
    char text[32];
    const auto [end, ec] = std::to_chars(text, text + sizeof(text), value);
    if (ec != std::errc()) {
        return static_cast<double>(value);
    }
    double shortest = 0;
    std::from_chars(text, end, shortest);
    return shortest;
}

Json JsonFields::AssetValue(const Engine::Material* material) {
    return AssetReference(material, "material");
}

Json JsonFields::AssetValue(const Engine::Prefab* prefab) {
    return AssetReference(prefab, "template");
}

const Json* JsonFields::Object(const Json& in, std::string_view key) {
    const Json* v = Member(in, key);
    if (v == nullptr || v->is_null()) {
        return nullptr;
    }
    if (!v->is_object()) {
        WrongType(key, "an object");
    }
    return v;
}

}  // namespace Core::Data
