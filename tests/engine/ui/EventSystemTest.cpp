/*
 * Feeds simulated mouse and touch input to an EventSystem and checks which UI element is hit,
 * clicked or dragged. The fixture's input helpers push a state change and then run one frame, in
 * which the event system reads it and calls the handlers. Results come back through click
 * counters, which listeners raise by reference, and through a journal that drag probes append to
 * in call order. Hit tests query the event system directly and need no frame. Later tests let
 * handlers destroy, hide or replace the UI while a press is being processed, and switch event
 * systems off or add a second one.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "tests/support/WorldTest.h"

namespace Engine {
namespace {

using Journal = std::vector<std::string>;

// Notes every drag callback as "<label>.<hook> <delta>" and runs an optional reaction.
class DragProbe : public Component, public PointerDragHandler {
public:
    // Keeps a reference to the journal, so several probes can share one and their calls stay in
    // order. The journal must outlive the probe.
    DragProbe(Journal& journal, std::string label) : _journal(journal), _label(std::move(label)) {}

    void OnBeginDrag(const PointerEventData& data) override { Note("begin", data); }
    void OnDrag(const PointerEventData& data) override {
        Note("drag", data);
        // Sums the OnDrag deltas alone. OnBeginDrag carries the same delta as the first OnDrag, so
        // adding it too would count the first movement twice.
        total += data.delta;
    }
    void OnEndDrag(const PointerEventData& data) override { Note("end", data); }

    // Optional; called with "begin", "drag" or "end" once the call has been noted, so a reaction
    // that destroys the object still leaves its entry in the journal.
    std::function<void(const char* hook)> react;
    PointerEventData last;
    Vector2 total;

private:
    void Note(const char* hook, const PointerEventData& data) {
        _journal.push_back(_label + "." + hook + " " + data.delta.ToString());
        last = data;
        if (react) {
            react(hook);
        }
    }

    Journal& _journal;
    std::string _label;
};

// Screen coordinates equal canvas units here (default screen, reference resolution): 1080 x 1920.
class EventSystemTest : public TestSupport::WorldTest {
protected:
    EventSystemTest() { Input::State().SetTouchSupported(true); }

    GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        GameObject& object = world.CreateObject(name);
        object.AddComponent<Canvas>().sortingOrder = sortingOrder;
        return object;
    }

    // An element at rect (canvas units, relative to the parent's lower-left corner).
    GameObject& Element(const std::string& name, GameObject& parent, const Rect& rect) {
        // Anchors and pivot at (0, 0) tie the element's lower-left corner to the parent's, so the
        // anchored position is that corner and sizeDelta is the full size. For example, {300, 300,
        // 600, 600} under the canvas covers 300 to 900 on both axes.
        RectTransform& element = RectTransform::Create(world, name, &parent.transform());
        element.anchorMin = element.anchorMax = element.pivot = {0, 0};
        element.anchoredPosition = rect.Position();
        element.sizeDelta = rect.Size();
        return element.gameObject();
    }

    // The counter is captured by reference and must stay alive for as long as the button can be
    // clicked.
    Button& MakeButton(const std::string& name, GameObject& parent, const Rect& rect, int& clicks) {
        Button& button = Element(name, parent, rect).AddComponent<Button>();
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }

    GameObject* Hit(const Vector2& p) { return events.RaycastTopmost(p); }

    // Input, one frame per call.
    void MouseDown(const Vector2& p) {
        // Position and button are both pushed before the single frame, so the press is seen at p
        // in that frame. A MouseClick therefore takes two frames, one for the press and one for
        // the release.
        Input::State().PushMousePosition(p);
        Input::State().PushMouseButton(0, true);
        Frames(1);
    }
    void MouseMove(const Vector2& p) {
        Input::State().PushMousePosition(p);
        Frames(1);
    }
    void MouseUp(const Vector2& p) {
        // The release may be at a new point, so one frame can carry both a last movement and the
        // release.
        Input::State().PushMousePosition(p);
        Input::State().PushMouseButton(0, false);
        Frames(1);
    }
    void MouseClick(const Vector2& p) {
        MouseDown(p);
        MouseUp(p);
    }
    // The finger number identifies the touch across begin, move and end; tests with several
    // fingers pass it explicitly.
    void TouchBegin(const Vector2& p, int finger = 0) {
        Input::State().PushTouchBegin(finger, p);
        Frames(1);
    }
    void TouchMove(const Vector2& p, int finger = 0) {
        Input::State().PushTouchMove(finger, p);
        Frames(1);
    }
    void TouchEnd(const Vector2& p, int finger = 0) {
        Input::State().PushTouchEnd(finger, p);
        Frames(1);
    }
    void Tap(const Vector2& p, int finger = 0) {
        TouchBegin(p, finger);
        TouchEnd(p, finger);
    }

    // One per scene, created first.
    EventSystem& events = world.CreateObject("EventSystem").AddComponent<EventSystem>();
    GameObject& canvas = MakeCanvas("Canvas");
    Journal journal;
    int clicks = 0;
};

// --- Hit testing ----------------------------------------------------------------------------------------

TEST_F(EventSystemTest, LaterSiblingsAndChildrenAreOnTop) {
    GameObject& back = Element("Back", canvas, {0, 0, 600, 600});
    GameObject& front = Element("Front", canvas, {300, 300, 600, 600});
    GameObject& child = Element("Child", back, {100, 100, 100, 100});      // inside Back only
    GameObject& covered = Element("Covered", back, {350, 350, 100, 100});  // under Front

    // Back covers 0 to 600 and Front 300 to 900. The point (400, 400) lies in Back, in its child
    // Covered and in Front, and Front wins because the whole subtree of an earlier sibling is
    // below a later one.
    EXPECT_EQ(Hit({50, 50}), &back);
    EXPECT_EQ(Hit({150, 150}), &child);
    EXPECT_EQ(Hit({400, 400}), &front) << "a later sibling is over the earlier one's children too";
    EXPECT_EQ(Hit({800, 800}), &front);
    EXPECT_EQ(Hit({1000, 1000}), nullptr);
    (void)covered;
}

TEST_F(EventSystemTest, HigherSortingOrderIsOnTopAndTiesGoToTheLaterCanvas) {
    GameObject& low = Element("Low", canvas, {0, 0, 500, 500});
    GameObject& popupCanvas = MakeCanvas("Popup", 10);
    GameObject& popup = Element("Popup Panel", popupCanvas, {100, 100, 200, 200});
    GameObject& overlayCanvas = MakeCanvas("Overlay", 0);  // same order as "Canvas", created later
    GameObject& overlay = Element("Overlay Panel", overlayCanvas, {0, 0, 150, 150});
    // A canvas created earlier with a higher order still wins over a later one.
    EXPECT_EQ(Hit({120, 120}), &popup);
    // Only Low and Overlay Panel contain this point. Both canvases have order 0, so the later one
    // wins.
    EXPECT_EQ(Hit({50, 50}), &overlay);
    EXPECT_EQ(Hit({400, 400}), &low);

    // Orders are read at each query, so changing one takes effect without a frame. At (250, 250)
    // the popup now loses with -1 against 0, and wins again once the first canvas drops to -2.
    popupCanvas.GetComponent<Canvas>()->sortingOrder = -1;
    EXPECT_EQ(Hit({120, 120}), &overlay);
    EXPECT_EQ(Hit({250, 250}), &low);
    canvas.GetComponent<Canvas>()->sortingOrder = -2;
    EXPECT_EQ(Hit({250, 250}), &popup);
}

TEST_F(EventSystemTest, AFullScreenPanelBlocksTheScreenBehindIt) {
    Button& button = MakeButton("Play", canvas, {400, 800, 280, 120}, clicks);
    GameObject& panelCanvas = MakeCanvas("Dialog", 1);
    RectTransform& panel = RectTransform::Create(world, "Shade", &panelCanvas.transform());
    // Anchors from (0, 0) to (1, 1) with a zero sizeDelta stretch the panel over its whole canvas,
    // whatever the canvas size.
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    panel.sizeDelta = {0, 0};

    // The button spans 400 to 680 by 800 to 920, so its centre is (540, 860), which the panel
    // covers too.
    const Vector2 centre = button.gameObject().GetComponent<RectTransform>()->ScreenRect().Center();
    EXPECT_EQ(Hit(centre), &panel.gameObject());
    MouseClick(centre);
    EXPECT_EQ(clicks, 0);

    // Two separate ways to open the panel to clicks: no longer a raycast target while still
    // active, then a target again but on an inactive object.
    panel.raycastTarget = false;
    MouseClick(centre);
    EXPECT_EQ(clicks, 1);
    panel.raycastTarget = true;
    panel.gameObject().SetActive(false);
    MouseClick(centre);
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, InactiveDisabledAndDestroyedObjectsAreIgnored) {
    GameObject& bottom = Element("Bottom", canvas, {0, 0, 500, 500});
    GameObject& top = Element("Top", canvas, {0, 0, 500, 500});
    GameObject& topChild = Element("Top Child", top, {0, 0, 100, 100});
    const Vector2 p(50, 50);
    EXPECT_EQ(Hit(p), &topChild);

    topChild.SetActive(false);
    EXPECT_EQ(Hit(p), &top);
    topChild.SetActive(true);
    top.SetActive(false);
    EXPECT_EQ(Hit(p), &bottom) << "an inactive parent hides its children";
    top.SetActive(true);

    // Both objects stay active here; disabling just their RectTransform components takes them out
    // of the hit test.
    top.GetComponent<RectTransform>()->enabled = false;
    topChild.GetComponent<RectTransform>()->enabled = false;
    EXPECT_EQ(Hit(p), &bottom);
    top.GetComponent<RectTransform>()->enabled = true;
    topChild.GetComponent<RectTransform>()->enabled = true;

    // Destroying Top takes Top Child out as well, at once and before any frame has removed them.
    // The query is repeated after the frame, when they are gone.
    world.Destroy(top);
    EXPECT_EQ(Hit(p), &bottom) << "pending destruction";
    Frames(1);
    EXPECT_EQ(Hit(p), &bottom);

    canvas.GetComponent<Canvas>()->enabled = false;
    EXPECT_EQ(Hit(p), nullptr);
    canvas.GetComponent<Canvas>()->enabled = true;
    canvas.SetActive(false);
    EXPECT_EQ(Hit(p), nullptr) << "a canvas on an inactive object takes no input";
}

TEST_F(EventSystemTest, ACanvasBelowAnInactiveParentTakesNoInput) {
    GameObject& screenRoot = world.CreateObject("Shop Screen");
    GameObject& shopCanvas = MakeCanvas("Shop Canvas", 5);
    // The shop canvas itself stays active; only its parent is switched off. With order 5 it would
    // otherwise win over the order 0 canvas below.
    shopCanvas.transform().SetParent(&screenRoot.transform());
    Element("Shop Panel", shopCanvas, {0, 0, 100, 100});
    GameObject& below = Element("Below", canvas, {0, 0, 100, 100});
    screenRoot.SetActive(false);
    EXPECT_EQ(Hit({10, 10}), &below);
}

TEST_F(EventSystemTest, NonTargetsLetPointersThroughButTheirChildrenCanBeHit) {
    GameObject& bottom = Element("Bottom", canvas, {0, 0, 500, 500});
    GameObject& label = Element("Label", canvas, {0, 0, 500, 500});
    // Switching off raycastTarget affects this element alone. The search still goes into its
    // children, so Icon is found, while a point outside Icon falls through to Bottom.
    label.GetComponent<RectTransform>()->raycastTarget = false;
    GameObject& icon = Element("Icon", label, {0, 0, 100, 100});
    EXPECT_EQ(Hit({50, 50}), &icon);
    EXPECT_EQ(Hit({200, 200}), &bottom);
}

TEST_F(EventSystemTest, TheCanvasObjectItselfIsNeverHit) {
    // Even with a RectTransform on the canvas object, the centre of the 1080 x 1920 screen hits
    // nothing, so an empty canvas does not swallow input.
    canvas.AddComponent<RectTransform>();
    EXPECT_EQ(Hit({540, 960}), nullptr);
}

TEST_F(EventSystemTest, ANestedCanvasIsItsOwnRootWithItsOwnOrder) {
    GameObject& holder = Element("Holder", canvas, {0, 0, 1080, 1920});
    // Holder fills the screen, so it must not be a target, or it could take hits itself and hide
    // what the nested canvas does.
    holder.GetComponent<RectTransform>()->raycastTarget = false;
    GameObject& nested = world.CreateObject("Nested", &holder.transform());
    // The nested canvas sorts by its own order against the outer canvas's 0, not by its place in
    // the hierarchy: at -1 it is below Later, at 1 above it.
    nested.AddComponent<Canvas>().sortingOrder = -1;
    GameObject& inNested = Element("In Nested", nested, {0, 0, 100, 100});
    GameObject& later = Element("Later", canvas, {0, 0, 100, 100});
    EXPECT_EQ(Hit({10, 10}), &later);
    nested.GetComponent<Canvas>()->sortingOrder = 1;
    EXPECT_EQ(Hit({10, 10}), &inNested);
}

TEST_F(EventSystemTest, RaycastWorksWithoutAFrameAndMatchesTheStaticQuery) {
    GameObject& element = Element("Element", canvas, {10, 10, 10, 10});
    // No frame has been run in this test: both the static query and Current() work as soon as the
    // components exist.
    EXPECT_EQ(EventSystem::RaycastTopmost(world, {15, 15}), &element);
    EXPECT_EQ(EventSystem::Current(), &events);
    // The element covers 10 up to but not including 20, so two elements that share an edge do not
    // both contain a point on it.
    EXPECT_EQ(EventSystem::RaycastTopmost(world, {20, 15}), nullptr) << "max edge is outside";
    EXPECT_EQ(EventSystem::RaycastTopmost(world, {10, 10}), &element) << "min edge is inside";
}

// --- Clicks ---------------------------------------------------------------------------------------------

TEST_F(EventSystemTest, ClickOnAChildLabelGoesToTheParentButton) {
    Button& button = MakeButton("Buy", canvas, {100, 100, 400, 150}, clicks);
    // Placed relative to the button, so on screen it covers 120 to 320 by 120 to 170. The press at
    // (150, 150) hits the label, and the later release at (450, 230) misses it but is still inside
    // the button.
    GameObject& label = Element("Label", button.gameObject(), {20, 20, 200, 50});
    label.AddComponent<Text>().text = "Buy";
    ASSERT_EQ(Hit({150, 150}), &label);
    // The search starts at the hit object and climbs to the nearest one with a click handler.
    // Press and release are compared by this result and not by the object hit, so moving from
    // label to button still clicks.
    EXPECT_EQ(EventSystem::FindClickTarget(&label), &button.gameObject());
    MouseClick({150, 150});
    EXPECT_EQ(clicks, 1);

    // Press on the label, release on the button's own area: the same click target.
    MouseDown({150, 150});
    MouseUp({450, 230});
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, ClickNeedsAPressAndAReleaseOverTheSameTarget) {
    int clicksB = 0;
    MakeButton("A", canvas, {0, 0, 100, 100}, clicks);
    MakeButton("B", canvas, {200, 0, 100, 100}, clicksB);

    // Pressed on A and released on B: neither gets a click, since the targets at press and release
    // must match.
    MouseDown({50, 50});
    EXPECT_EQ(clicks, 0) << "nothing before the release";
    MouseUp({250, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(clicksB, 0);

    // Leaving the button while held does not cancel the press; only where it started and where it
    // ends count.
    MouseDown({50, 50});
    MouseMove({500, 500});  // off the button (no drag handler, so no drag) and back
    MouseMove({60, 60});
    MouseUp({60, 60});
    EXPECT_EQ(clicks, 1);

    MouseDown({500, 500});  // pressed on nothing
    MouseUp({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(clicksB, 0);
}

TEST_F(EventSystemTest, ANonInteractableButtonTakesTheClickAndDoesNothing) {
    int parentClicks = 0;
    Button& parent = MakeButton("Card", canvas, {0, 0, 500, 500}, parentClicks);
    // Nested in Card, so (150, 150) lies in both buttons and Locked, as the child, is hit first.
    Button& button = MakeButton("Locked", parent.gameObject(), {100, 100, 100, 100}, clicks);
    button.interactable = false;
    MouseClick({150, 150});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(parentClicks, 0) << "the click stops at the nearest click handler";
    button.interactable = true;
    MouseClick({150, 150});
    EXPECT_EQ(clicks, 1);

    // A disabled handler component is no click target: the parent gets it.
    button.enabled = false;
    MouseClick({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(parentClicks, 1);
}

TEST_F(EventSystemTest, ClicksStopAtTheCanvas) {
    GameObject& root = world.CreateObject("Root");
    int rootClicks = 0;
    root.AddComponent<Button>().onClick.AddListener([&] { ++rootClicks; });
    // Root now has a click handler above the canvas. The search from Panel ends at the canvas and
    // does not reach it.
    canvas.transform().SetParent(&root.transform());
    Element("Panel", canvas, {0, 0, 100, 100});
    MouseClick({50, 50});
    EXPECT_EQ(rootClicks, 0);
}

TEST_F(EventSystemTest, AToggleFlipsOnClick) {
    Toggle& toggle = Element("Sound", canvas, {0, 0, 100, 100}).AddComponent<Toggle>();
    ASSERT_TRUE(toggle.isOn());
    MouseClick({50, 50});
    EXPECT_FALSE(toggle.isOn());
    Tap({50, 50});
    EXPECT_TRUE(toggle.isOn());
}

TEST_F(EventSystemTest, AThrowingClickListenerIsLoggedAndInputGoesOn) {
    Button& button = MakeButton("Broken", canvas, {0, 0, 100, 100}, clicks);
    // Added after the counting listener from MakeButton, so each click is counted before the
    // exception is thrown. The count of 2 at the end shows that the second click was delivered
    // after the first one failed.
    button.onClick.AddListener([] { throw std::runtime_error("no such level"); });
    MouseClick({50, 50});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no such level"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Broken"));
    MouseClick({50, 50});
    EXPECT_EQ(clicks, 2);
}

// --- Drags ----------------------------------------------------------------------------------------------

TEST_F(EventSystemTest, DragBeginsPastTheThresholdReportsDeltasAndSuppressesTheClick) {
    Button& button = MakeButton("Slider", canvas, {0, 0, 1080, 400}, clicks);
    auto& drag = button.gameObject().AddComponent<DragProbe>(journal, "slider");

    // From (100, 100) to (106, 108) is 6 by 8, a distance of exactly 10, and a drag needs more
    // than the threshold.
    MouseDown({100, 100});
    MouseMove({106, 108});  // exactly 10 px: not more than the threshold
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(events.isDragging());
    // Now 12 px from the press. The first delta is measured from the press position, giving (12,
    // 0) and not the (6, -8) since the last frame, so the movement held back below the threshold
    // is not lost. OnBeginDrag and the first OnDrag both carry it in the same frame.
    MouseMove({112, 100});
    EXPECT_EQ(journal, (Journal{"slider.begin (12.00, 0.00)", "slider.drag (12.00, 0.00)"}));
    EXPECT_TRUE(events.isDragging());
    EXPECT_TRUE(drag.last.pressPosition.ExactlyEquals({100, 100}));
    EXPECT_TRUE(drag.last.position.ExactlyEquals({112, 100}));
    journal.clear();

    MouseMove({112, 100});  // no movement, no report
    // Later deltas are frame to frame: (150, 90) less (112, 100) is (38, -10), and (700, 1200)
    // less (150, 90) is (550, 1110).
    MouseMove({150, 90});
    MouseMove({700, 1200});  // off the element: the drag goes on
    EXPECT_EQ(journal, (Journal{"slider.drag (38.00, -10.00)", "slider.drag (550.00, 1110.00)"}));
    journal.clear();

    // Movement in the release frame is reported as a last OnDrag before OnEndDrag, whose own delta
    // is zero. The x deltas 12 + 38 + 550 - 10 give 590, which is 690 - 100.
    MouseUp({690, 1190});
    EXPECT_EQ(journal, (Journal{"slider.drag (-10.00, -10.00)", "slider.end (0.00, 0.00)"}));
    EXPECT_TRUE(drag.total == Vector2(590, 1090)) << "deltas add up to the movement from the press";
    EXPECT_TRUE(drag.last.position.ExactlyEquals({690, 1190}));
    EXPECT_FALSE(events.isDragging());
    EXPECT_EQ(clicks, 0) << "a drag that began suppresses the click";

    // A small wobble stays a click.
    journal.clear();
    MouseDown({100, 100});
    // A move of 5 by 5 is about 7 px, below the threshold, so no drag begins and the release
    // clicks.
    MouseMove({105, 105});
    MouseUp({105, 105});
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, DragAndClickTargetsAreFoundSeparately) {
    GameObject& list = Element("List", canvas, {0, 0, 1080, 1000});
    // The list handles drags and the item clicks. Each kind of handler is looked up separately
    // from the pressed object, so a press on the item can click it or drag the list behind it.
    list.AddComponent<DragProbe>(journal, "list");
    MakeButton("Item", list, {0, 0, 1080, 200}, clicks);

    MouseClick({500, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(journal.empty());

    // Released over the item it was pressed on, but a drag began.
    MouseDown({500, 100});
    MouseMove({500, 150});
    MouseUp({500, 150});
    EXPECT_EQ(journal,
              (Journal{"list.begin (0.00, 50.00)", "list.drag (0.00, 50.00)", "list.end (0.00, 0.00)"}));
    EXPECT_EQ(clicks, 1) << "scrolling the list did not click the item";
}

TEST_F(EventSystemTest, MovingWithoutADragHandlerStillClicks) {
    MakeButton("Wide", canvas, {0, 0, 1080, 500}, clicks);
    MouseDown({100, 100});
    // Over 500 px of movement, but no object from the button upwards handles drags, so none
    // begins. The release is still over the button and clicks it.
    MouseMove({600, 300});
    MouseUp({600, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TheThresholdIsAField) {
    Element("Pad", canvas, {0, 0, 500, 500}).AddComponent<DragProbe>(journal, "pad");
    // With a threshold of 0 a single pixel is already more than the threshold.
    events.dragThreshold = 0;
    MouseDown({100, 100});
    MouseMove({100, 101});
    EXPECT_EQ(journal, (Journal{"pad.begin (0.00, 1.00)", "pad.drag (0.00, 1.00)"}));
    MouseUp({100, 101});
    journal.clear();

    events.dragThreshold = 50;
    MouseDown({100, 100});
    // 40 px stays within the threshold of 50; the next move, at 51 px, begins the drag and adds
    // two entries, begin and drag.
    MouseMove({140, 100});
    EXPECT_TRUE(journal.empty());
    MouseMove({151, 100});
    EXPECT_EQ(journal.size(), 2u);
    MouseUp({151, 100});
}

// --- Touch and mouse ------------------------------------------------------------------------------------

TEST_F(EventSystemTest, ATapClicksLikeTheMouse) {
    MakeButton("Play", canvas, {0, 0, 100, 100}, clicks);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
    TouchBegin({50, 50});
    // Released away from the button: the same rule as for the mouse, so no second click.
    TouchEnd({300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TouchDragReportsDeltasAndTheReleaseMovement) {
    auto& drag = Element("Knife Pad", canvas, {0, 0, 1080, 1920}).AddComponent<DragProbe>(journal, "pad");
    TouchBegin({500, 500});
    TouchMove({500, 530});
    TouchMove({520, 530});
    // The finger lifts 10 px further on, which gives a last drag entry before the end. The deltas
    // (0, 30), (20, 0) and (0, 10) add up to (20, 40), the way from press to release.
    TouchEnd({520, 540});
    EXPECT_EQ(journal, (Journal{"pad.begin (0.00, 30.00)", "pad.drag (0.00, 30.00)", "pad.drag (20.00, 0.00)",
                                "pad.drag (0.00, 10.00)", "pad.end (0.00, 0.00)"}));
    EXPECT_TRUE(drag.total == Vector2(20, 40));
}

TEST_F(EventSystemTest, WithTouchesOnTheScreenTheMouseIsIgnored) {
    MakeButton("Play", canvas, {0, 0, 100, 100}, clicks);
    // The touch is away from the button, so it is its mere presence that keeps the mouse click
    // from being delivered.
    TouchBegin({900, 900});  // a finger held elsewhere
    MouseClick({50, 50});
    EXPECT_EQ(clicks, 0);
    TouchEnd({900, 900});
    Frames(1);
    MouseClick({50, 50});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, OnlyThePrimaryTouchPresses) {
    int otherClicks = 0;
    MakeButton("Play", canvas, {0, 0, 100, 100}, clicks);
    MakeButton("Other", canvas, {500, 500, 100, 100}, otherClicks);
    // Finger 3 is the primary touch because it came down first, not because of its number. The tap
    // by finger 7 is ignored and does not disturb the press, which still clicks on release.
    TouchBegin({50, 50}, 3);
    Tap({550, 550}, 7);  // a second finger meanwhile
    EXPECT_EQ(otherClicks, 0);
    TouchEnd({50, 50}, 3);
    EXPECT_EQ(clicks, 1);

    // The remaining finger after the first lifts does not start a press.
    TouchBegin({900, 900}, 1);
    TouchBegin({550, 550}, 2);
    TouchEnd({900, 900}, 1);
    TouchEnd({550, 550}, 2);
    EXPECT_EQ(otherClicks, 0);
}

TEST_F(EventSystemTest, ACancelledTouchEndsTheDragAndClicksNothing) {
    Button& button = MakeButton("Pad", canvas, {0, 0, 500, 500}, clicks);
    button.gameObject().AddComponent<DragProbe>(journal, "pad");
    TouchBegin({100, 100});
    TouchMove({100, 200});
    // A cancelled touch ends a running drag with OnEndDrag, so a handler that has seen a begin
    // also sees an end.
    Input::State().PushTouchCancel(0);
    Frames(1);
    EXPECT_EQ(journal,
              (Journal{"pad.begin (0.00, 100.00)", "pad.drag (0.00, 100.00)", "pad.end (0.00, 0.00)"}));

    // No movement this time, so no drag could suppress the click. A normal release here would
    // click; the cancel does not.
    TouchBegin({100, 100});
    Input::State().PushTouchCancel(0);
    Frames(1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, PointerOverUIWhileDown) {
    Button& button = MakeButton("Play", canvas, {0, 0, 100, 100}, clicks);
    bool seenByLaterComponent = false;
    // Samples IsPointerOverUI() inside a frame, as game code would. Its object is created after
    // the event system, and it already sees the press in the frame in which it arrives.
    struct Reader : Component {
        EventSystem* events = nullptr;
        bool* seen = nullptr;
        void OnFrame() override { *seen = events->IsPointerOverUI(); }
    };
    auto& reader = world.CreateObject("Knife").AddComponent<Reader>();
    // Both pointers must be set before the next frame, because OnFrame dereferences them without a
    // check.
    reader.events = &events;
    reader.seen = &seenByLaterComponent;

    MouseMove({50, 50});
    EXPECT_FALSE(events.IsPointerOverUI()) << "hovering is not down";
    MouseDown({50, 50});
    EXPECT_TRUE(events.IsPointerOverUI());
    EXPECT_TRUE(seenByLaterComponent);
    EXPECT_EQ(events.pressedObject(), &button.gameObject());
    MouseUp({50, 50});
    // Stays true for the release frame although pressedObject() is already null, so code that
    // reacts to the release can still tell that it belonged to the UI.
    EXPECT_TRUE(events.IsPointerOverUI()) << "the release frame counts";
    EXPECT_EQ(events.pressedObject(), nullptr);
    Frames(1);
    EXPECT_FALSE(events.IsPointerOverUI());

    // A touch that is down over empty screen does not count as over the UI.
    TouchBegin({500, 500});
    EXPECT_FALSE(events.IsPointerOverUI());
    TouchEnd({500, 500});
    TouchBegin({50, 50});
    EXPECT_TRUE(events.IsPointerOverUI());
    TouchEnd({50, 50});
}

// --- Handlers changing the UI ---------------------------------------------------------------------------

TEST_F(EventSystemTest, AButtonThatDestroysItself) {
    GameObject& behind = Element("Behind", canvas, {0, 0, 100, 100});
    int behindClicks = 0;
    behind.AddComponent<Button>().onClick.AddListener([&] { ++behindClicks; });
    Button& button = MakeButton("Once", canvas, {0, 0, 100, 100}, clicks);
    GameObject& object = button.gameObject();
    // The object is destroyed while its own listener is running. Removal waits until the end of
    // the frame, so the call can finish, and Find() returns null after the click.
    button.onClick.AddListener([this, &object] { world.Destroy(object); });

    MouseClick({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world.Find("Once"), nullptr);
    // The same point now reaches Behind, the earlier sibling that the first click did not touch.
    MouseClick({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behindClicks, 1);
}

TEST_F(EventSystemTest, ATargetDestroyedBetweenPressAndRelease) {
    Button& button = MakeButton("Doomed", canvas, {0, 0, 100, 100}, clicks);
    auto& drag = button.gameObject().AddComponent<DragProbe>(journal, "doomed");
    (void)drag;
    MouseDown({50, 50});
    // Destroyed while the mouse button is held. Once it is gone the press has no target: the move
    // of 250 px begins no drag, and the release at the original point clicks nothing.
    world.Destroy(button.gameObject());
    Frames(1);  // removed at the end of this frame
    EXPECT_EQ(events.pressedObject(), nullptr);
    MouseMove({50, 300});
    MouseUp({50, 50});
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, ADragHandlerThatDestroysItsObjectMidDrag) {
    GameObject& gem = Element("Gem", canvas, {0, 0, 500, 500});
    auto& drag = gem.AddComponent<DragProbe>(journal, "gem");
    // Destroys the object from within OnBeginDrag. The OnDrag that normally follows in the same
    // frame is skipped, and no OnEndDrag comes later either, so the journal stays at one entry.
    drag.react = [this, &gem](const char* hook) {
        if (std::string(hook) == "begin") {
            world.Destroy(gem);
        }
    };
    MouseDown({100, 100});
    MouseMove({100, 200});
    EXPECT_EQ(journal, (Journal{"gem.begin (0.00, 100.00)"})) << "pending destruction: no OnDrag";
    MouseMove({100, 300});
    MouseUp({100, 300});
    EXPECT_EQ(journal.size(), 1u);
    EXPECT_FALSE(events.isDragging());
}

TEST_F(EventSystemTest, AButtonThatHidesItsPanel) {
    GameObject& menu = Element("Menu", canvas, {0, 0, 1080, 1920});
    Button& close = MakeButton("Close", menu, {0, 0, 200, 200}, clicks);
    close.onClick.AddListener([&menu] { menu.SetActive(false); });
    int gameClicks = 0;
    // Order -1 puts the full-screen Gem below the menu. The click that hides the menu must not
    // fall through to it; only the next click does.
    GameObject& gameCanvas = MakeCanvas("Game", -1);
    MakeButton("Gem", gameCanvas, {0, 0, 1080, 1920}, gameClicks);

    MouseClick({100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(menu.activeSelf());
    EXPECT_EQ(gameClicks, 0);
    MouseClick({100, 100});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(gameClicks, 1);
}

TEST_F(EventSystemTest, AButtonThatLoadsAScene) {
    int levelClicks = 0;
    // The level builds its own event system and canvas, and the test does not use the fixture's
    // events or canvas once the scene has been loaded.
    world.Scenes().Register("Level", [&levelClicks](World& w) {
        w.CreateObject("EventSystem").AddComponent<EventSystem>();
        GameObject& c = w.CreateObject("Canvas");
        c.AddComponent<Canvas>();
        RectTransform& back = RectTransform::Create(w, "Back", &c.transform());
        // Sets only the corner, so the click at (50, 50) depends on the size that
        // RectTransform::Create gives the element.
        back.anchorMin = back.anchorMax = back.pivot = {0, 0};
        back.gameObject().AddComponent<Button>().onClick.AddListener([&levelClicks] { ++levelClicks; });
    });
    Button& play = MakeButton("Play", canvas, {0, 0, 100, 100}, clicks);
    // LoadScene is called from a listener while the click is being delivered. By the end of that
    // MouseClick the level is active and the old button is gone.
    play.onClick.AddListener([this] { world.LoadScene("Level"); });

    MouseClick({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(world.ActiveSceneName(), "Level");
    EXPECT_EQ(world.Find("Play"), nullptr);
    MouseClick({50, 50});
    EXPECT_EQ(levelClicks, 1);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
}

// --- Several event systems ------------------------------------------------------------------------------

TEST_F(EventSystemTest, ASecondEventSystemStaysIdle) {
    // Created after the fixture's own, which stays current. The second is named in a warning and
    // delivers nothing, so the click is counted once and not twice.
    auto& second = world.CreateObject("Second EventSystem").AddComponent<EventSystem>();
    MakeButton("Play", canvas, {0, 0, 100, 100}, clicks);
    MouseClick({50, 50});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Second EventSystem"));
    EXPECT_EQ(EventSystem::Current(), &events);

    // Disabling the current event system is enough for the second to become current and deliver
    // the next click.
    events.enabled = false;
    MouseClick({50, 50});
    EXPECT_EQ(clicks, 2) << "the other takes over";
    EXPECT_EQ(EventSystem::Current(), &second);
}

TEST_F(EventSystemTest, AnInactiveEventSystemDeliversNothing) {
    MakeButton("Play", canvas, {0, 0, 100, 100}, clicks);
    // With no other event system in the world, Current() is null and input goes nowhere.
    events.gameObject().SetActive(false);
    MouseClick({50, 50});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::Current(), nullptr);
}

TEST_F(EventSystemTest, APressLostWhileInactiveEndsItsDrag) {
    Element("Pad", canvas, {0, 0, 500, 500}).AddComponent<DragProbe>(journal, "pad");
    MouseDown({100, 100});
    MouseMove({100, 200});
    events.gameObject().SetActive(false);
    // The release happens in a frame that the inactive event system does not process, so its drag
    // is still open. In its next active frame it finds the button up and sends the missing
    // OnEndDrag.
    MouseUp({100, 200});
    events.gameObject().SetActive(true);
    Frames(1);
    EXPECT_EQ(journal,
              (Journal{"pad.begin (0.00, 100.00)", "pad.drag (0.00, 100.00)", "pad.end (0.00, 0.00)"}));
}

}  // namespace
}  // namespace Engine
