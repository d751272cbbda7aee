#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "models/AcceptedOrdersModel.h"
#include "models/GemMaterialsModel.h"
#include "models/GemShapesModel.h"
#include "models/JewelryMaterialsModel.h"
#include "models/JewelryShapesModel.h"
#include "models/RawStoneShapesModel.h"

namespace Game::Helpers {

// Overwrites the six catalogue files with what the catalogues hold in memory when its scene starts;
// at the start of a run that is the authored content, so saved progress is reset.
class ResetModelsData : public Engine::Component {
public:
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrdersModel;
    std::shared_ptr<Models::GemMaterialsModel> gemMaterialsModel;
    std::shared_ptr<Models::GemShapesModel> gemShapesModel;
    std::shared_ptr<Models::JewelryMaterialsModel> jewelryMaterialsModel;
    std::shared_ptr<Models::JewelryShapesModel> jewelryShapesModel;
    std::shared_ptr<Models::RawStoneShapesModel> rawStoneShapesModel;

    void OnStart() override;
};

}  // namespace Game::Helpers
