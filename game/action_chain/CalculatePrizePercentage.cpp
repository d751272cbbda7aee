#include "game/action_chain/CalculatePrizePercentage.h"

#include <cstdint>

#include "engine/math/Mathf.h"

namespace Game::ActionChain {

void CalculatePrizePercentage::Init() {
    acceptedOrders->Load();
    acceptedOrders->RemoveNotCompleted();
    acceptedOrders->Save();

    const int count = acceptedOrders->Count();
    _currentOrderCount = Engine::Mathf::ModInt(count, ordersToPrize);

    // 64-bit: |INT_MIN| and r * 100 do not fit an int. The results lie in [0, 100].
    const std::int64_t n = ordersToPrize < 0 ? -static_cast<std::int64_t>(ordersToPrize) : ordersToPrize;
    const std::int64_t r = _currentOrderCount;
    std::int64_t start = 0;
    std::int64_t end = 0;
    if (n != 0 && count > 0) {
        if (r == 0) {
            // This order completes a cycle: the last step, up to the full bar.
            start = (n - 1) * 100 / n;
            end = 100;
        } else {
            start = (r * 100 - 100) / n;
            end = r * 100 / n;
        }
    }
    progressBar->startValue = static_cast<float>(start);
    progressBar->endValue = static_cast<float>(end);
}

}  // namespace Game::ActionChain
