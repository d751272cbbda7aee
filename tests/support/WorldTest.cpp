#include "tests/support/WorldTest.h"

namespace TestSupport {

WorldTest::WorldTest() : _previousSink(Engine::Log::SetSink(&log)) {
    Engine::Input::State().Reset();
    Engine::Input::State().SetTouchSupported(false);
}

WorldTest::~WorldTest() {
    Engine::Log::SetSink(_previousSink);
}

void WorldTest::Frames(int n, double seconds) {
    for (int i = 0; i < n; ++i) {
        Engine::Input::State().NewFrame(static_cast<float>(seconds));
        world.Frame(seconds);
    }
}

}  // namespace TestSupport
