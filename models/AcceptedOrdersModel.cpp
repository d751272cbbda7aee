/*
 * Erases unfinished orders from the list in place; entries must not be null.
 */
#include "models/AcceptedOrdersModel.h"

namespace Models {

void AcceptedOrdersModel::RemoveNotCompleted() {
    std::erase_if(All(), [](const Entry& order) { return !order->completed; });
}

}  // namespace Models
