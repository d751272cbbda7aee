/*
 * Sends engine logging to the fixture's recorder and advances input and world together, frame by
 * frame.
 */
#include "tests/support/WorldTest.h"

namespace TestSupport {

WorldTest::WorldTest() {
    Engine::Log::SetSink(&log);
}

void WorldTest::Frames(int n, double seconds) {
    for (int i = 0; i < n; ++i) {
        Engine::Input::State().NewFrame(static_cast<float>(seconds));
        world.Frame(seconds);
    }
}

}  // namespace TestSupport
