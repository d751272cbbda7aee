/*
 * Saves the six models in turn without calling Load on them first, so each writes what it holds at
 * that moment.
 */
#include "game/helpers/ResetModelsData.h"

#include "engine/platform/Log.h"

namespace Game::Helpers {

void ResetModelsData::OnStart() {
    acceptedOrdersModel->Save();
    gemMaterialsModel->Save();
    gemShapesModel->Save();
    jewelryMaterialsModel->Save();
    jewelryShapesModel->Save();
    rawStoneShapesModel->Save();
    Engine::Log::Info("Models Data Reset");
}

}  // namespace Game::Helpers
