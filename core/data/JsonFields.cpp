#include "core/data/JsonFields.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/platform/Log.h"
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
        if (!std::isfinite(value) || std::fabs(value) > std::numeric_limits<float>::max()) {
            WrongType(key, "a finite single-precision number");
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
        return 0;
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
    if (v == nullptr || v->is_null()) {
        return nullptr;
    }
    if (!v->is_object()) {
        WrongType(key, "an object");
    }
    return v;
}

void JsonFields::Check(std::string_view key, int value, FieldRule rule) {
    switch (rule) {
        case FieldRule::None:
            return;
        case FieldRule::Cost:
            if (value < 0 || value > maxCost) {
                WrongType(key, ("a price from 0 to " + std::to_string(maxCost)).c_str());
            }
            return;
        case FieldRule::NonNegative:
            if (value < 0) {
                WrongType(key, "0 or more");
            }
            return;
    }
}

}  // namespace Core::Data
