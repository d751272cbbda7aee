#include "content/StorageRecovery.h"

#include <exception>
#include <optional>

#include "content/Catalogues.h"
#include "engine/analytics/AnalyticsReporter.h"
#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"
#include "game/progress/CutRecord.h"

namespace Content {

namespace {

// Reads the catalogue; when that fails, keeps its saved text aside and saves the authored entries (the
// list a failed load leaves) in its place. True when it had to.
template <class ModelT>
bool Recover(ModelT& catalogue) {
    try {
        catalogue.Load();
        return false;
    } catch (const std::exception& error) {
        Engine::Log::Warning(std::string("Setting aside what cannot be read: ") + error.what());
    }
    Engine::FileSystem& files = Engine::Platform::Files();
    const std::string name = catalogue.FileName();
    try {
        std::optional<std::string> text;
        try {
            text = Engine::Platform::Preferences().PendingContents(name, files);
        } catch (const std::exception& error) {
            // A change of the file's end that no longer fits the file: keep the file.
            Engine::Log::Warning(error.what());
        }
        if (!text) {
            text = files.Read(name);
        }
        if (text) {
            files.Write(
                StorageRecovery::AsideName(name, [&files](const std::string& n) { return files.Exists(n); }),
                *text);
        }
    } catch (const std::exception& error) {
        // Not kept aside, but not lost either: the damaged file is only replaced once a copy is written.
        Engine::Log::Warning("Could not keep " + name + " aside: " + error.what());
        return true;
    }
    try {
        catalogue.Save();
    } catch (const std::exception& error) {
        Engine::Log::Warning("Could not save " + name + " afresh: " + error.what());
    }
    return true;
}

}  // namespace

std::vector<std::string> StorageRecovery::CheckCatalogues() {
    std::vector<std::string> parts;
    if (Recover(*Catalogues::AcceptedOrders())) {
        parts.emplace_back("your accepted orders");
    }
    if (Recover(*Catalogues::GemMaterials())) {
        parts.emplace_back("the gem materials you own");
    }
    if (Recover(*Catalogues::GemShapes())) {
        parts.emplace_back("the gem shapes you own");
    }
    if (Recover(*Catalogues::JewelryMaterials())) {
        parts.emplace_back("the jewelry materials");
    }
    if (Recover(*Catalogues::JewelryShapes())) {
        parts.emplace_back("the jewelry shapes");
    }
    if (Recover(*Catalogues::RawStoneShapes())) {
        parts.emplace_back("the raw stones");
    }
    return parts;
}

std::string StorageRecovery::Notice(const std::vector<std::string>& parts) {
    if (parts.empty()) {
        return "";
    }
    std::string list;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            list += i + 1 == parts.size() ? " and " : ", ";
        }
        list += parts[i];
    }
    return "Could not read " + list + ": started afresh, the rest is kept.";
}

void StorageRecovery::Tell(const std::vector<std::string>& parts) {
    if (!parts.empty()) {
        Engine::Platform::Saves().Tell(Notice(parts));
    }
}

void StorageRecovery::Reset() {
    Engine::FileSystem& files = Engine::Platform::Files();
    Engine::PreferenceStore& store = Engine::Platform::Preferences();
    // Pending saves are written first, so that none comes back in place of a removed file.
    store.FinishPending(files, Catalogues::CheckSavedFile);
    store.DeleteAll();
    for (const auto& name : {Catalogues::AcceptedOrders()->FileName(), Catalogues::GemMaterials()->FileName(),
                             Catalogues::GemShapes()->FileName(), Catalogues::JewelryMaterials()->FileName(),
                             Catalogues::JewelryShapes()->FileName(),
                             Catalogues::RawStoneShapes()->FileName(), Game::Progress::CutRecord::fileName}) {
        files.Remove(name);
    }
    for (int age = 0; age < Engine::AnalyticsReporter::Shared().segments; ++age) {
        files.Remove(Engine::AnalyticsReporter::SegmentName(age));
    }
    Catalogues::Register();
    Engine::Log::Info("Game data reset");
}

}  // namespace Content
