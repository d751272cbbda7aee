#include "models/items/Order.h"

namespace Models::Items {

namespace {

template <class R>
std::shared_ptr<R> OwnCopy(const std::shared_ptr<R>& record) {
    return record ? std::make_shared<R>(*record) : nullptr;
}

}  // namespace

std::shared_ptr<Order> CopyOf(const Order& order) {
    auto copy = std::make_shared<Order>(order);
    copy->gemMaterial = OwnCopy(order.gemMaterial);
    copy->gemShape = OwnCopy(order.gemShape);
    copy->jewelryMaterial = OwnCopy(order.jewelryMaterial);
    copy->jewelryShape = OwnCopy(order.jewelryShape);
    copy->rawStoneShape = OwnCopy(order.rawStoneShape);
    return copy;
}

}  // namespace Models::Items
