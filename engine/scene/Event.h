#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"

namespace Engine {

using ListenerId = std::uint64_t;

// An event hook: a list of listeners invoked synchronously, in the order they were added.
// Listeners added while the hook runs are first called at the next Invoke; listeners removed while it
// runs are not called any more. A listener bound to an owner object is skipped once the owner is
// destroyed. Exceptions thrown by a listener propagate to the caller of Invoke.
template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ListenerId AddListener(Listener listener) { return Add(std::move(listener), {}, false); }

    // Calls listener only while owner lives.
    ListenerId AddListener(const Object& owner, Listener listener) {
        return Add(std::move(listener), owner.LifeToken(), true);
    }

    // Calls (target->*method)(args...) while target lives: the usual wiring of a hook to a component.
    template <class T, class C>
    ListenerId AddListener(T* target, void (C::*method)(Args...)) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<Object, T>);
        C* receiver = target;
        return Add([receiver, method](Args... args) { (receiver->*method)(std::forward<Args>(args)...); },
                   static_cast<const Object*>(target)->LifeToken(), true);
    }

    bool RemoveListener(ListenerId id) {
        for (auto& entry : _entries) {
            if (entry->id == id && !entry->removed) {
                entry->removed = true;
                Compact();
                return true;
            }
        }
        return false;
    }

    void RemoveAllListeners() {
        for (auto& entry : _entries) {
            entry->removed = true;
        }
        Compact();
    }

    std::size_t ListenerCount() const {
        std::size_t count = 0;
        for (const auto& entry : _entries) {
            count += entry->removed ? 0 : 1;
        }
        return count;
    }

    void Invoke(Args... args) {
        const std::size_t count = _entries.size();
        ++_invokeDepth;
        struct DepthGuard {
            Event* event;
            ~DepthGuard() {
                --event->_invokeDepth;
                event->Compact();
            }
        } guard{this};
        for (std::size_t i = 0; i < count; ++i) {
            // Hold the entry: a listener may add listeners (reallocating the list) or remove itself.
            std::shared_ptr<Entry> entry = _entries[i];
            if (entry->removed || (entry->bound && entry->owner.expired())) {
                continue;
            }
            entry->listener(args...);
        }
    }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        std::weak_ptr<const void> owner;
        bool bound;
        bool removed = false;
    };

    ListenerId Add(Listener listener, std::weak_ptr<const void> owner, bool bound) {
        const ListenerId id = _nextId++;
        _entries.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), std::move(owner), bound}));
        return id;
    }

    void Compact() {
        if (_invokeDepth > 0) {
            return;
        }
        std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    }

    std::vector<std::shared_ptr<Entry>> _entries;
    ListenerId _nextId = 1;
    int _invokeDepth = 0;
};

}  // namespace Engine
