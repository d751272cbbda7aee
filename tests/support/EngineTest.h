#pragma once

#include <gtest/gtest.h>

#include "engine/platform/EngineContext.h"

namespace TestSupport {

// A fresh engine for every test: the fixture's context is current while the test runs, so the platform
// services, log sink, input, world pointer, assets, layer names, shared random generator, ui
// registries and screen size, debug lines and analytics reporter start from their defaults, and
// whatever a test leaves in them is destroyed with it.
class EngineTest : public ::testing::Test {
protected:
    Engine::EngineContext engine;
};

}  // namespace TestSupport
