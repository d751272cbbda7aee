/*
 * Passes a pointer event to those components of one object that implement the matching handler
 * interface. Each public method names a handler type and a callback and leaves the rest to Send,
 * which finds the handlers by dynamic_cast and runs the callbacks through the object's World.
 */
#include "engine/ui/PointerEvents.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

namespace {
template <class Handler, class F>
bool Send(GameObject& target, const char* hook, F&& fn) {
    // An inactive or dying object gets no callback and reports the event as unhandled.
    if (!target.activeInHierarchy() || target.IsDestroyPending()) {
        return false;
    }
    bool handled = false;
    // Handlers may add components to the target: snapshot first.
    std::vector<Component*> components;
    for (const auto& c : target.components()) {
        components.push_back(c.get());
    }
    for (Component* c : components) {
        auto* handler = dynamic_cast<Handler*>(c);
        // Checked just before each call, so a handler that an earlier one disabled during the same
        // event is skipped.
        if (handler != nullptr && c->isActiveAndEnabled()) {
            // Counts as handled once a handler is found, whatever its callback does.
            handled = true;
            target.world().Call(*c, hook, [&] { fn(*handler); });
        }
    }
    return handled;
}
}  // namespace

bool PointerEvents::SendClick(GameObject& target, const PointerEventData& data) {
    return Send<PointerClickHandler>(target, "OnPointerClick",
                                     [&](PointerClickHandler& h) { h.OnPointerClick(data); });
}

bool PointerEvents::SendBeginDrag(GameObject& target, const PointerEventData& data) {
    return Send<PointerDragHandler>(target, "OnBeginDrag",
                                    [&](PointerDragHandler& h) { h.OnBeginDrag(data); });
}

bool PointerEvents::SendDrag(GameObject& target, const PointerEventData& data) {
    return Send<PointerDragHandler>(target, "OnDrag", [&](PointerDragHandler& h) { h.OnDrag(data); });
}

bool PointerEvents::SendEndDrag(GameObject& target, const PointerEventData& data) {
    return Send<PointerDragHandler>(target, "OnEndDrag", [&](PointerDragHandler& h) { h.OnEndDrag(data); });
}

}  // namespace Engine
