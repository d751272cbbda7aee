// One catalogue's loading on an arbitrary saved file (the catalogue type is LAPIDARY_FUZZ_CATALOGUE):
// the file is either refused with an error or loaded, and what the catalogue then saves loads again and
// saves to the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/render/Material.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Prefab.h"
#include "models/AcceptedOrdersModel.h"
#include "models/GemMaterialsModel.h"
#include "models/GemShapesModel.h"
#include "models/JewelryMaterialsModel.h"
#include "models/JewelryShapesModel.h"
#include "models/RawStoneShapesModel.h"

namespace {
using Catalogue = LAPIDARY_FUZZ_CATALOGUE;
const std::string kName = "FuzzCatalogue";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Assets a saved file may name (see the seed corpus).
    for (const char* name : {"fuzz", "gold"}) {
        auto material = std::make_shared<Engine::Material>();
        material->name = name;
        Engine::Assets::Register<Engine::Material>(name, material);
        auto prefab = std::make_shared<Engine::Prefab>();
        prefab->name = name;
        Engine::Assets::Register<Engine::Prefab>(name, prefab);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Engine::FileSystem& files = Engine::Platform::Files();
    Catalogue catalogue(kName);
    files.Write(catalogue.FileName(), std::string(reinterpret_cast<const char*>(data), size));
    try {
        catalogue.Load();
    } catch (const std::runtime_error&) {
        return 0;
    }
    catalogue.Save();
    const std::string saved = files.Read(catalogue.FileName()).value();
    Catalogue again(kName);
    again.Load();  // what the game wrote, it must read
    again.Save();
    if (files.Read(again.FileName()).value() != saved || again.Count() != catalogue.Count()) {
        std::abort();
    }
    return 0;
}
