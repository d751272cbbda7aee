#pragma once

#include "engine/scene/Component.h"

namespace Temporary {

// Development aid: sets the cash balance to CashAmount when its scene starts (replacing, not adding).
class AddCash : public Engine::Component {
public:
    int CashAmount = 0;  ///< Cash ($).

    void OnStart() override;
};

}  // namespace Temporary
