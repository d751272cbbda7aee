#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

// Base of everything the world owns (scene objects, components). Carries a name, a per-run instance
// id and a life token: Ref<T> and owner-bound event listeners watch the token to learn that the
// object has been destroyed, so a stale reference reads as null instead of dangling.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    // Unique for the run, never reused; also serves as the object's identity hash.
    std::uint64_t GetInstanceId() const { return _instanceId; }
    std::weak_ptr<const void> LifeToken() const { return _life; }

private:
    std::shared_ptr<const int> _life;
    std::uint64_t _instanceId;
};

}  // namespace Engine
