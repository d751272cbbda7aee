#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "core/data/JsonFields.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Assets.h"

// Saving and loading of any data asset type T that has WriteJson(Json&) and ReadJson(const Json&)
// and is default-constructible: the file is "<fileName>.json" in the data directory.
class LoadSaveSystem {
public:
    static inline const std::string fileExtension = "json";

    template <class T>
    static void Save(const T& data, const std::string& fileName) {
        Core::Data::Json out;
        data.WriteJson(out);
        Engine::Platform::Files().Write(fileName + "." + fileExtension, out.dump());
    }

    // A fresh T read from the file when it exists; otherwise the authored asset of type T named
    // fileName (nullptr when there is none). Throws std::runtime_error naming the file on bad contents.
    template <class T>
    static void Load(std::shared_ptr<T>& data, const std::string& fileName) {
        const std::string file = fileName + "." + fileExtension;
        const auto text = Engine::Platform::Files().Read(file);
        if (!text) {
            data = Engine::Assets::Find<T>(fileName);
            return;
        }
        auto fresh = std::make_shared<T>();
        try {
            fresh->ReadJson(Core::Data::Json::parse(*text));
        } catch (const Core::Data::Json::exception& e) {
            throw std::runtime_error(file + ": not valid JSON: " + e.what());
        } catch (const Core::Data::JsonFormatError& e) {
            throw std::runtime_error(file + ": " + e.what());
        }
        data = std::move(fresh);
    }
};
