#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Text.h"
#include "models/AcceptedOrdersModel.h"

namespace UI {

// On the order screen: when a level was left in progress for the last accepted order (a saved
// CutRecord that continues it), shows `panel` over the screen with the order in `text`, until the
// player continues the cut (a button that loads the level) or discards it (Discard), which drops the
// record and leaves the order abandoned, as a level left unfinished is.
class CutInProgressPanel : public Engine::Component {
public:
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders;
    Engine::Ref<Engine::GameObject> panel;
    Engine::Ref<Engine::Text> text;

    void OnStart() override;
    void Discard();

    bool IsShowing() const { return _showing; }

private:
    bool _showing = false;
};

}  // namespace UI
