#pragma once

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "management/OrderFactory.h"
#include "models/AcceptedOrdersModel.h"
#include "models/items/Order.h"

namespace UI {

// The order screen: shows the order on offer (number, gem shape and material, a preview of the gem)
// when first enabled, marks the parts the player does not own and then blocks accepting it.
class OrderPanel : public Engine::Component {
public:
    /// The colour of a part still to buy: red, light enough for 4.5:1 against the order card.
    static constexpr Engine::Color kWarningColor{1.0f, 0.38f, 0.32f, 1};

    Engine::Ref<Management::OrderFactory> orderFactory;
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders;
    Engine::Ref<Engine::GameObject> gemPlaceholder;
    Engine::Ref<Engine::Text> orderNumberText;
    Engine::Ref<Engine::Text> gemShapeText;
    Engine::Ref<Engine::Text> gemMaterialText;
    Engine::Ref<Engine::Text> jewelryText;  ///< Optional: the piece ordered ("Silver Ring").
    Engine::Ref<Engine::Button> acceptButton;
    Engine::Ref<Engine::Animator> animator;

    // Reads the factory's current order and builds the screen for it.
    void OnStart() override;

    // Loads the accepted orders, appends the order shown and saves them.
    void AcceptOrder();
    // Plays the decline animation ("Declined" set); the authored animation and hooks do the rest.
    void DeclineOrder();

    // The order shown, unset before the first-enable step.
    const std::shared_ptr<Models::Items::Order>& ShownOrder() const { return _order; }
    // The preview gem, unset before the first-enable step.
    Engine::GameObject* Preview() const { return _gemInstance.Get(); }

private:
    static void ShowName(Engine::Text& label, const std::string& name, bool owned);

    Engine::Ref<Engine::MeshRenderer> _gemInstanceMeshRenderer;
    Engine::Ref<Engine::GameObject> _gemInstance;
    std::shared_ptr<Models::Items::Order> _order;
};

}  // namespace UI
