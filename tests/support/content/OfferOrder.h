#pragma once

#include <memory>
#include <string>

#include "content/Catalogues.h"
#include "management/OrderFactory.h"
#include "models/items/Order.h"

namespace TestSupport {

// Makes the next order screen offer an order for the named gem material and shape (the first jewelry and
// raw stone of their catalogues), number 4242 at a cost of 350; the catalogues must be registered.
inline std::shared_ptr<Models::Items::Order> OfferOrder(const std::string& material,
                                                        const std::string& shape) {
    auto order = std::make_shared<Models::Items::Order>();
    order->name = "Test Order";
    order->hash = 4242;
    order->cost = 350;
    order->gemMaterial = Content::Catalogues::GemMaterials()->Get(material);
    order->gemShape = Content::Catalogues::GemShapes()->Get(shape);
    order->jewelryMaterial = Content::Catalogues::JewelryMaterials()->Get(0);
    order->jewelryShape = Content::Catalogues::JewelryShapes()->Get(0);
    order->rawStoneShape = Content::Catalogues::RawStoneShapes()->Get(0);
    Management::OrderFactory::SetCurrentOrder(order);
    return order;
}

}  // namespace TestSupport
