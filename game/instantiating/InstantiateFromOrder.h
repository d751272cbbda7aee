#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/events/EventWithSceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Ref.h"
#include "models/AcceptedOrdersModel.h"

namespace Game::Instantiating {

// The common steps of the staging components. When first enabled (OnStart): loads acceptedOrders,
// takes the last order, creates an instance of the template that Describe names as a child of this
// object (keeping the template's local pose), moves the instance's root (not its children) to the
// "GemShape" layer when asked, sets the root's tag, replaces the materials of the root's mesh renderer
// and invokes onInstantiate with the instance. Acts once; never destroys the instance.
//
// A missing order item, template or mesh renderer throws MissingReferenceError (the world logs it) and
// onInstantiate is not invoked. An undefined "GemShape" layer leaves the layer as it is.
class InstantiateFromOrder : public Engine::Component {
public:
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrders;
    Core::Events::EventWithSceneObject onInstantiate;

    void OnStart() final;

protected:
    struct Staging {
        const Engine::Prefab* shapeModel = nullptr;
        std::string tag;
        bool gemShapeLayer = false;
        std::vector<std::shared_ptr<const Engine::Material>> materials;
    };

    // What to stage for this order.
    virtual Staging Describe(const Models::Items::Order& order) const = 0;

    // *item, or MissingReferenceError naming `what`.
    template <class T>
    static T& Required(const std::shared_ptr<T>& item, const char* what) {
        if (!item) {
            throw Engine::MissingReferenceError(std::string(what) + " is not set");
        }
        return *item;
    }

private:
    Engine::Ref<Engine::GameObject> _instance;
    Engine::Ref<Engine::MeshRenderer> _renderer;
};

}  // namespace Game::Instantiating
