/*
 * Gives each new object its own life token and the next id, counting from 1.
 */
#include "engine/scene/Object.h"

namespace Engine {

namespace {
std::uint64_t g_nextInstanceId = 1;
}

Object::Object() : _life(std::make_shared<const int>(0)), _instanceId(g_nextInstanceId++) {}

Object::~Object() = default;

}  // namespace Engine
