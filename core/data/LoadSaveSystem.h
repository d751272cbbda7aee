#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "core/data/JsonFields.h"
#include "engine/platform/JsonNesting.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Assets.h"

// Saving and loading of any data asset type T that has WriteJson(Json&) and ReadJson(const Json&) and is
// constructible from its asset name (as the catalogues are) or by default: the file is "<fileName>.json"
// in the data directory.
class LoadSaveSystem {
public:
    static inline const std::string fileExtension = "json";

    template <class T>
    static void Save(const T& data, const std::string& fileName) {
        Core::Data::Json out;
        data.WriteJson(out);
        Engine::Platform::Files().Write(fileName + "." + fileExtension, out.dump());
    }

    // A fresh T (named fileName when T takes a name) read from the file when it exists; otherwise the
    // authored asset of type T named fileName (nullptr when there is none). Throws std::runtime_error
    // naming the file on bad contents, leaving `data` as it was.
    template <class T>
    static void Load(std::shared_ptr<T>& data, const std::string& fileName) {
        const std::string file = fileName + "." + fileExtension;
        const auto text = Engine::Platform::Files().Read(file);
        if (!text) {
            data = Engine::Assets::Find<T>(fileName);
            return;
        }
        auto fresh = Fresh<T>(fileName);
        try {
            Engine::JsonNesting::Check(*text);
            fresh->ReadJson(Core::Data::Json::parse(*text));
        } catch (const Core::Data::Json::exception& e) {
            throw std::runtime_error(file + ": not valid JSON: " + e.what());
        } catch (const Core::Data::JsonFormatError& e) {
            throw std::runtime_error(file + ": " + e.what());
        } catch (const std::runtime_error& e) {
            throw std::runtime_error(file + ": not valid JSON: " + e.what());
        }
        data = std::move(fresh);
    }

private:
    template <class T>
    static std::shared_ptr<T> Fresh(const std::string& fileName) {
        static_assert(std::is_constructible_v<T, std::string> || std::is_default_constructible_v<T>,
                      "a data asset is made from its name or by default");
        if constexpr (std::is_constructible_v<T, std::string>) {
            return std::make_shared<T>(fileName);
        } else {
            return std::make_shared<T>();
        }
    }
};
