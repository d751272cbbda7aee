/*
 * Loads before adding, so the new order joins the stored ones; the factory then shares the same
 * order object.
 */
#include "management/PutOrderToFactoryCurrentOrder.h"

#include "management/OrderFactory.h"

namespace Management {

void PutOrderToFactoryCurrentOrder::PutOrder() {
    acceptedOrders->Load();
    acceptedOrders->Add(order);
    acceptedOrders->Save();
    OrderFactory::SetCurrentOrder(order);
}

}  // namespace Management
