#pragma once

#include <memory>
#include <string>

#include "models/AcceptedOrdersModel.h"
#include "models/GemMaterialsModel.h"
#include "models/GemShapesModel.h"
#include "models/JewelryMaterialsModel.h"
#include "models/JewelryShapesModel.h"
#include "models/RawStoneShapesModel.h"

namespace Content {

// The six authored catalogues and the materials and templates they name, registered with
// Engine::Assets. Each catalogue is one object for the whole run, shared by every scene.
class Catalogues {
public:
    // Registers everything (again, replacing earlier registrations). Called once at start-up.
    static void Register();

    static std::shared_ptr<Models::AcceptedOrdersModel> AcceptedOrders();
    static std::shared_ptr<Models::GemMaterialsModel> GemMaterials();
    static std::shared_ptr<Models::GemShapesModel> GemShapes();
    static std::shared_ptr<Models::JewelryMaterialsModel> JewelryMaterials();
    static std::shared_ptr<Models::JewelryShapesModel> JewelryShapes();
    static std::shared_ptr<Models::RawStoneShapesModel> RawStoneShapes();

    // Why `contents` may not be written as the data directory's file `name`: not one of the six
    // catalogue files, or contents that would not load as it. Empty when they may. After Register.
    static std::string CheckSavedFile(const std::string& name, const std::string& contents);

    // The see-through material of the ordered gem's shape shown inside a raw stone.
    static std::shared_ptr<const Engine::Material> GemProjectionMaterial();
};

}  // namespace Content
