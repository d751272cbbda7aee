#pragma once

#include "management/OrderFactory.h"

namespace Management::Facades {

class OrderFactoryFacade {
public:
    // The OrderFactory on the active scene object named "Order Factory"; throws std::runtime_error
    // when there is none.
    static OrderFactory& GetInstance();
};

}  // namespace Management::Facades
