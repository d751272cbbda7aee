#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/controls/CarouselRotate.h"
#include "models/AcceptedOrdersModel.h"
#include "models/RawStoneShapesModel.h"

namespace UI {

// Confirms the raw stone chosen on the wheel: stores the raw stone shape at the carousel's selected index
// in the last accepted order.
class AcceptRawStoneShape : public Engine::Component {
public:
    Engine::Ref<Game::Controls::CarouselRotate> carouselRotate;
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders;
    std::shared_ptr<Models::RawStoneShapesModel> rawStoneShapes;

    // Loads the accepted orders, then the raw stone shapes; sets the last order's rawStoneShape to the
    // shape at the selected index and saves the accepted orders. With no accepted order, or an index
    // outside the raw stone shapes, throws std::out_of_range and changes and saves nothing.
    void Accept();
};

}  // namespace UI
