/*
 * Checks that a click or a drag sent to a hint object deactivates that object but not its parent
 * screen, and that the hidden hint then takes no further event.
 */
#include "ui/Tutor.h"

#include <gtest/gtest.h>

#include "engine/ui/PointerEvents.h"
#include "tests/support/WorldTest.h"

namespace {

using Engine::PointerEvents;

class TutorTest : public TestSupport::WorldTest {
protected:
    // Members are built in declaration order: the screen must exist before the hint is parented to
    // it, and the hint before the component is added.
    Engine::GameObject& screen = world.CreateObject("Screen");
    Engine::GameObject& hint = world.CreateObject("Hint", &screen.transform());
    UI::Tutor& tutor = hint.AddComponent<UI::Tutor>();
    Engine::PointerEventData data = Drag();

    static Engine::PointerEventData Drag() {
        Engine::PointerEventData drag;
        drag.position = Engine::Vector2(10, 20);
        drag.delta = Engine::Vector2(0, 5);
        return drag;
    }
};

TEST_F(TutorTest, AClickHidesTheHint) {
    EXPECT_TRUE(PointerEvents::SendClick(hint, data));
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_TRUE(screen.activeSelf());
    // Hidden, it takes no further events.
    EXPECT_FALSE(PointerEvents::SendClick(hint, data));
}

TEST_F(TutorTest, ADragHidesTheHint) {
    EXPECT_TRUE(PointerEvents::SendDrag(hint, data));
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_TRUE(screen.activeSelf());
    EXPECT_FALSE(PointerEvents::SendEndDrag(hint, data));
}

}  // namespace
