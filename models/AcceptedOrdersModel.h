#pragma once

#include "core/data/Model.h"
#include "models/items/Order.h"

namespace Models {

// The orders the player accepted, oldest first; the order being worked on is always the last one.
class AcceptedOrdersModel : public Core::Data::Model<Items::Order> {
public:
    using Model::Model;

    // Drops every order that is not completed, keeping the others in order. Does not save.
    void RemoveNotCompleted();
};

}  // namespace Models
