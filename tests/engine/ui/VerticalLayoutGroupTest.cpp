/*
 * Checks that a vertical layout group stacks its active children downwards from the top and
 * rearranges them when children are added or activated. The layout is applied during a frame, so
 * each change is followed by one before positions are read.
 */
#include <gtest/gtest.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/WorldTest.h"

namespace Engine {
namespace {

class VerticalLayoutGroupTest : public TestSupport::WorldTest {
protected:
    VerticalLayoutGroupTest() {
        RectTransform& canvas = RectTransform::Create(world, "Canvas");
        canvas.gameObject().AddComponent<Canvas>();
        list = &RectTransform::Create(world, "List", &canvas.transform());
        // Anchors at opposite corners with a zero sizeDelta stretch the list over the whole
        // canvas.
        list->anchorMin = Vector2(0, 0);
        list->anchorMax = Vector2(1, 1);
        list->sizeDelta = Vector2(0, 0);
        group = &list->gameObject().AddComponent<VerticalLayoutGroup>();
        group->padding = 20;
        group->spacing = 10;
    }

    // Sets only a size, since the group decides the position.
    RectTransform& Item(const char* name, float height) {
        RectTransform& item = RectTransform::Create(world, name, &list->transform());
        item.sizeDelta = Vector2(300, height);
        return item;
    }

    RectTransform* list = nullptr;
    VerticalLayoutGroup* group = nullptr;
};

TEST_F(VerticalLayoutGroupTest, StacksActiveChildrenFromTheTopAndFollowsChanges) {
    RectTransform& a = Item("A", 100);
    RectTransform& hidden = Item("Hidden", 500);
    hidden.gameObject().SetActive(false);
    RectTransform& b = Item("B", 50);
    Frames(1);
    // Canvas 1080 x 1920; centred columns 300 wide.
    EXPECT_TRUE(Testing::RectNear(a.CanvasRect(), {390, 1920 - 20 - 100, 300, 100}));
    // x is (1080 - 300) / 2 = 390. A's bottom edge is at 1800, so B's is at 1800 - 10 - 50 = 1740.
    EXPECT_TRUE(Testing::RectNear(b.CanvasRect(), {390, 1920 - 20 - 100 - 10 - 50, 300, 50}))
        << "an inactive child takes no room";

    // A child added later is placed by the next frame.
    RectTransform& c = Item("C", 40);
    Frames(1);
    EXPECT_TRUE(Testing::RectNear(c.CanvasRect(), {390, 1920 - 20 - 100 - 10 - 50 - 10 - 40, 300, 40}));

    hidden.gameObject().SetActive(true);
    Frames(1);
    // Once active, the hidden child takes its place between A and B by sibling order and pushes B
    // down by 500 + 10, from 1740 to 1230.
    EXPECT_TRUE(Testing::RectNear(b.CanvasRect(), {390, 1920 - 20 - 100 - 10 - 500 - 10 - 50, 300, 50}));
}

}  // namespace
}  // namespace Engine
