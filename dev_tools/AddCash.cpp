/*
 * Writes CashAmount, converted to float, into the player preferences on start.
 */
#include "dev_tools/AddCash.h"

#include "core/data/PlayerPreferences.h"

namespace Temporary {

void AddCash::OnStart() {
    Core::Data::PlayerPreferences::SetCashAmount(static_cast<float>(CashAmount));
}

}  // namespace Temporary
