#pragma once

#include <string>
#include <string_view>

namespace Engine {

// Persistent key-value settings holding ints, floats and texts.
// Every Set and Delete takes effect at once; there is no separate save step. A store kept on disk
// throws std::runtime_error when a write fails.
// Reading a key that holds a value of another type gives the default, as does reading a missing key.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;

    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;

    virtual std::string GetString(std::string_view key, std::string_view defaultValue = "") const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
};

}  // namespace Engine
