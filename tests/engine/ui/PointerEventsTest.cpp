/*
 * Sends clicks and drags to a scene object and checks which of its components hear them, in what
 * order and what the sender returns. Probe components append to one journal owned by the fixture,
 * so a single comparison covers both order and absence. The later tests let a handler throw, add
 * components, or disable and destroy things in the middle of a delivery, which pins down what the
 * sender must look at again before it calls the next handler.
 */
#include "engine/ui/PointerEvents.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/support/WorldTest.h"

namespace Engine {
namespace {

using Journal = std::vector<std::string>;

// Notes every pointer callback as "<label>.<hook>" and runs an optional reaction.
class ClickProbe : public Component, public PointerClickHandler {
public:
    ClickProbe(Journal& journal, std::string label) : _journal(journal), _label(std::move(label)) {}

    void OnPointerClick(const PointerEventData& data) override {
        _journal.push_back(_label + ".click");
        // The journal entry and the data are stored before the reaction runs, so a handler that
        // throws still leaves its trace.
        last = data;
        // Most probes have no reaction, and calling an empty std::function would throw.
        if (react) {
            react();
        }
    }

    std::function<void()> react;
    PointerEventData last;

private:
    // A reference to the fixture's vector, so that several probes on one object write into the
    // same sequence.
    Journal& _journal;
    std::string _label;
};

class DragProbe : public Component, public PointerDragHandler {
public:
    explicit DragProbe(Journal& journal) : _journal(journal) {}

    void OnBeginDrag(const PointerEventData& data) override { Note("begin", data); }
    void OnDrag(const PointerEventData& data) override { Note("drag", data); }
    void OnEndDrag(const PointerEventData& data) override { Note("end", data); }

    PointerEventData last;

private:
    // Entries carry a fixed prefix instead of a label, which is enough for tests that attach a
    // single drag probe.
    void Note(const char* hook, const PointerEventData& data) {
        _journal.push_back(std::string("drag.") + hook);
        last = data;
    }

    Journal& _journal;
};

// Implements only OnDrag: begin and end still count as handled.
class DragOnly : public Component, public PointerDragHandler {
public:
    void OnDrag(const PointerEventData&) override { ++drags; }
    int drags = 0;
};

class PointerEventsTest : public TestSupport::WorldTest {
protected:
    GameObject& object = world.CreateObject("gem");
    Journal journal;
};

TEST_F(PointerEventsTest, ObjectWithoutHandlersDoesNotHandle) {
    EXPECT_FALSE(PointerEvents::SendClick(object, {}));
    // An image is a component but not a pointer handler, so having components is not enough to
    // count as handled.
    object.AddComponent<Image>();
    EXPECT_FALSE(PointerEvents::SendClick(object, {}));
    EXPECT_FALSE(PointerEvents::SendBeginDrag(object, {}));
    EXPECT_FALSE(PointerEvents::SendDrag(object, {}));
    EXPECT_FALSE(PointerEvents::SendEndDrag(object, {}));
}

TEST_F(PointerEventsTest, EveryEnabledHandlerReceivesTheDataInComponentOrder) {
    auto& a = object.AddComponent<ClickProbe>(journal, "a");
    // Placed between the two enabled probes to show that a disabled one is passed over without
    // ending the delivery.
    object.AddComponent<ClickProbe>(journal, "off").enabled = false;
    auto& b = object.AddComponent<ClickProbe>(journal, "b");
    const PointerEventData data{{12, 34}, {1, -2}, 1};
    EXPECT_TRUE(PointerEvents::SendClick(object, data));
    EXPECT_EQ(journal, (Journal{"a.click", "b.click"}));
    for (const ClickProbe* p : {&a, &b}) {
        EXPECT_TRUE(p->last.position.ExactlyEquals({12, 34}));
        EXPECT_TRUE(p->last.delta.ExactlyEquals({1, -2}));
        EXPECT_EQ(p->last.button, 1);
    }
}

// The return value reports whether a handler was called, not whether one is attached.
TEST_F(PointerEventsTest, OnlyDisabledHandlersDoesNotHandle) {
    object.AddComponent<ClickProbe>(journal, "a").enabled = false;
    EXPECT_FALSE(PointerEvents::SendClick(object, {}));
    EXPECT_TRUE(journal.empty());
}

TEST_F(PointerEventsTest, DeliveredToTheTargetOnlyNotItsChildrenOrParent) {
    GameObject& child = world.CreateObject("facet", &object.transform());
    child.AddComponent<ClickProbe>(journal, "child");
    // Only the child has a handler at this point, so true here would mean the sender searches
    // downwards.
    EXPECT_FALSE(PointerEvents::SendClick(object, {}));
    object.AddComponent<ClickProbe>(journal, "parent");
    // The parent now has a handler too, and its absence from the journal shows that a click does
    // not travel upwards.
    EXPECT_TRUE(PointerEvents::SendClick(child, {}));
    EXPECT_EQ(journal, (Journal{"child.click"}));
}

// Each sender reaches its own hook and nothing else.
struct Route {
    const char* name;
    // The four senders share this signature, so one test body can run over them all.
    bool (*send)(GameObject&, const PointerEventData&);
    const char* dragHook;  ///< Entry the drag probe writes; nullptr for a click.
};

const Route kRoutes[] = {
    {"Click", &PointerEvents::SendClick, nullptr},
    {"BeginDrag", &PointerEvents::SendBeginDrag, "drag.begin"},
    {"Drag", &PointerEvents::SendDrag, "drag.drag"},
    {"EndDrag", &PointerEvents::SendEndDrag, "drag.end"},
};

class PointerRouteTest : public PointerEventsTest, public testing::WithParamInterface<Route> {};

// Both kinds of probe are attached, and the journal has to hold exactly one entry, so a sender
// that also reached another hook would fail.
TEST_P(PointerRouteTest, ReachesOnlyItsHook) {
    const Route& route = GetParam();
    object.AddComponent<ClickProbe>(journal, "click");
    auto& drag = object.AddComponent<DragProbe>(journal);
    EXPECT_TRUE(route.send(object, {{3, 4}, {5, 6}, 2}));
    EXPECT_EQ(journal, (Journal{route.dragHook != nullptr ? route.dragHook : "click.click"}));
    if (route.dragHook != nullptr) {
        EXPECT_TRUE(drag.last.position.ExactlyEquals({3, 4}));
        EXPECT_TRUE(drag.last.delta.ExactlyEquals({5, 6}));
        EXPECT_EQ(drag.last.button, 2);
    }
}

// Attaches only the kind of probe that the route does not address.
TEST_P(PointerRouteTest, OtherKindOfHandlerDoesNotHandle) {
    const Route& route = GetParam();
    if (route.dragHook != nullptr) {
        object.AddComponent<ClickProbe>(journal, "click");
    } else {
        object.AddComponent<DragProbe>(journal);
    }
    EXPECT_FALSE(route.send(object, {}));
    EXPECT_TRUE(journal.empty());
}

TEST_P(PointerRouteTest, InactiveOrDestroyedTargetDoesNotHandle) {
    const Route& route = GetParam();
    object.AddComponent<ClickProbe>(journal, "click");
    object.AddComponent<DragProbe>(journal);
    object.SetActive(false);
    EXPECT_FALSE(route.send(object, {}));
    // Reactivated first, so that the next refusal can come only from the destruction.
    object.SetActive(true);
    world.Destroy(object);
    // The reference is still passed on after Destroy(), so the object has to stay readable for a
    // while once it is marked as destroyed.
    EXPECT_FALSE(route.send(object, {}));
    EXPECT_TRUE(journal.empty());
}

INSTANTIATE_TEST_SUITE_P(Routes, PointerRouteTest, testing::ValuesIn(kRoutes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PointerEventsTest, DragHandlerWithDefaultBeginAndEndStillHandlesThem) {
    auto& drag = object.AddComponent<DragOnly>();
    EXPECT_TRUE(PointerEvents::SendBeginDrag(object, {}));
    EXPECT_TRUE(PointerEvents::SendDrag(object, {}));
    EXPECT_TRUE(PointerEvents::SendEndDrag(object, {}));
    // Begin and end were reported as handled but did not fall through to OnDrag().
    EXPECT_EQ(drag.drags, 1);
}

// --- Handlers that throw or change the object ------------------------------------------------------------

TEST_F(PointerEventsTest, ThrowingHandlerIsLoggedAndTheOthersStillRun) {
    object.AddComponent<ClickProbe>(journal, "a").react = [] { throw std::runtime_error("cracked facet"); };
    // An int is not a std::exception and has no message, so catching that base class alone would
    // let it escape.
    object.AddComponent<ClickProbe>(journal, "b").react = [] { throw 42; };
    object.AddComponent<ClickProbe>(journal, "c");
    bool handled = false;
    EXPECT_NO_THROW(handled = PointerEvents::SendClick(object, {}));
    EXPECT_TRUE(handled);
    EXPECT_EQ(journal, (Journal{"a.click", "b.click", "c.click"}));
    // The log names the object and the hook beside the exception's own text, so a failure can be
    // traced to its source.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "gem"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnPointerClick"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cracked facet"));
    EXPECT_EQ(log.lines.size(), 2u) << "one line per failure";
}

// The exception starts one level deeper here, in a listener of the button's event, and the click
// still counts as handled.
TEST_F(PointerEventsTest, ThrowingClickListenerOfAButtonIsLogged) {
    auto& button = object.AddComponent<Button>();
    button.onClick.AddListener([] { throw std::logic_error("no such level"); });
    bool handled = false;
    EXPECT_NO_THROW(handled = PointerEvents::SendClick(object, {}));
    EXPECT_TRUE(handled);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no such level"));
}

TEST_F(PointerEventsTest, ThrowingDragHandlerIsLoggedWithItsHook) {
    struct Throwing : Component, PointerDragHandler {
        void OnDrag(const PointerEventData&) override { throw std::runtime_error("slipped"); }
    };
    object.AddComponent<Throwing>();
    EXPECT_TRUE(PointerEvents::SendDrag(object, {}));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "OnDrag"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "slipped"));
}

// The first delivery covers only the handlers present when it began, although the list grows under
// it; walking the live list by iterator would break when it reallocates.
TEST_F(PointerEventsTest, HandlerAddedDuringDeliveryWaitsForTheNextOne) {
    auto& first = object.AddComponent<ClickProbe>(journal, "first");
    first.react = [&] {
        first.react = nullptr;
        // Enough components to make the object's list reallocate.
        for (int i = 0; i < 32; ++i) {
            object.AddComponent<ClickProbe>(journal, "added" + std::to_string(i));
        }
    };
    object.AddComponent<ClickProbe>(journal, "second");
    EXPECT_TRUE(PointerEvents::SendClick(object, {}));
    EXPECT_EQ(journal, (Journal{"first.click", "second.click"}));
    journal.clear();
    EXPECT_TRUE(PointerEvents::SendClick(object, {}));
    // The two original probes and the 32 added ones make 34.
    EXPECT_EQ(journal.size(), 34u);
}

struct Reaction {
    const char* name;
    // Receives the handler that is next in line, so a reaction can act on it or on the object that
    // holds it.
    std::function<void(World&, GameObject&, Component& later)> apply;
};

class HandlerReactionTest : public PointerEventsTest, public testing::WithParamInterface<Reaction> {};

// The set of handlers is fixed when delivery starts, but whether one may still run is decided just
// before its call. The result stays true because the first handler did run.
TEST_P(HandlerReactionTest, LaterHandlersAreSkipped) {
    auto& first = object.AddComponent<ClickProbe>(journal, "first");
    auto& later = object.AddComponent<ClickProbe>(journal, "later");
    first.react = [&] { GetParam().apply(world, object, later); };
    EXPECT_TRUE(PointerEvents::SendClick(object, {}));
    EXPECT_EQ(journal, (Journal{"first.click"}));
}

// Two reactions hit the later component and two the object as a whole; disabling and destroying
// have to stop the delivery alike.
INSTANTIATE_TEST_SUITE_P(
    Reactions, HandlerReactionTest,
    testing::Values(Reaction{"DisablesIt", [](World&, GameObject&, Component& c) { c.enabled = false; }},
                    Reaction{"DestroysIt", [](World& w, GameObject&, Component& c) { w.Destroy(c); }},
                    Reaction{"DeactivatesTheObject",
                             [](World&, GameObject& o, Component&) { o.SetActive(false); }},
                    Reaction{"DestroysTheObject", [](World& w, GameObject& o, Component&) { w.Destroy(o); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine
