/*
 * Checks how interface rectangles are computed from anchors, pivots and offsets, scaled from
 * canvas units to screen pixels, and hit by a point. The first tables feed a parent rectangle
 * straight into RectIn; later tests build a canvas with nested elements and compare canvas and
 * screen rectangles. Rectangles are x, y, width, height with y growing upwards, so a top edge is y
 * plus height. Resolution and safe-area insets are static state of Screen, and several tests count
 * on starting at 1080 by 1920 without insets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/scene/Layers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/engine/ui/UiTestSupport.h"
#include "tests/support/WorldTest.h"

namespace Engine {
namespace {

using Testing::RectNear;

// --- Screen ---------------------------------------------------------------------------------------------

using ScreenTest = TestSupport::EngineTest;

TEST_F(ScreenTest, DefaultsToPortraitAndRefusesEmptySizes) {
    EXPECT_EQ(Screen::width(), 1080);
    EXPECT_EQ(Screen::height(), 1920);
    EXPECT_TRUE(Screen::rect().ExactlyEquals({0, 0, 1080, 1920}));

    EXPECT_TRUE(Screen::SetResolution(1920, 1080));
    EXPECT_TRUE(Screen::size().ExactlyEquals({1920, 1080}));
    // A refused size must leave the earlier one whole: neither the valid 500 nor the bad value is
    // taken over.
    EXPECT_FALSE(Screen::SetResolution(0, 500));
    EXPECT_FALSE(Screen::SetResolution(500, -1));
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
}

// --- Anchoring maths ------------------------------------------------------------------------------------

struct AnchorCase {
    const char* name;
    Rect parent;
    // The anchors and pivot are fractions, of the parent and of the element itself; the position
    // and size delta are in units.
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expected;
};

const Rect kParent(0, 0, 1000, 2000);

// The size is the anchor box plus sizeDelta. The pivot lies at its own fraction of the anchor box,
// moved by anchoredPosition. For "StretchedInsetShifted" the size is 1000 - 40 by 2000 - 60, or
// 960 by 1940; the pivot is at 500 + 10 and 1000 - 5, and taking off half the size gives the
// corner 30, 25. "ShrunkPastZeroIsNegative" keeps its width of 1000 - 1200 = -200 unclamped, so
// its x is 500 + 100 = 600.
const AnchorCase kAnchorCases[] = {
    {"CentredByDefault",
     kParent,
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 100},
     {450, 950, 100, 100}},
    {"PinnedBottomLeft", kParent, {0, 0}, {0, 0}, {0, 0}, {20, 30}, {200, 80}, {20, 30, 200, 80}},
    {"PinnedTopRight", kParent, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {200, 80}, {780, 1890, 200, 80}},
    {"PinnedTopCentreByItsTop",
     kParent,
     {0.5f, 1},
     {0.5f, 1},
     {0.5f, 1},
     {0, -100},
     {300, 120},
     {350, 1780, 300, 120}},
    {"PivotMovesTheRectNotTheAnchor",
     kParent,
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 1},
     {10, 0},
     {100, 50},
     {510, 950, 100, 50}},
    {"StretchedFull", kParent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, kParent},
    {"StretchedInset", kParent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -60}, {20, 30, 960, 1940}},
    {"StretchedInsetShifted",
     kParent,
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {10, -5},
     {-40, -60},
     {30, 25, 960, 1940}},
    {"StretchedWidthBottomBar", kParent, {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 150}, {0, 10, 1000, 150}},
    {"StretchedHeightRightColumn",
     kParent,
     {1, 0},
     {1, 1},
     {1, 0.5f},
     {0, 0},
     {120, -100},
     {880, 50, 120, 1900}},
    {"AnchorBoxPartOfParent",
     kParent,
     {0.25f, 0.5f},
     {0.75f, 0.75f},
     {0.5f, 0.5f},
     {0, 0},
     {0, 0},
     {250, 1000, 500, 500}},
    {"AnchorBoxGrownBySizeDelta",
     kParent,
     {0.25f, 0.5f},
     {0.75f, 0.75f},
     {0, 0},
     {0, 0},
     {100, 40},
     {250, 1000, 600, 540}},
    {"OffsetParent",
     {100, 200, 400, 600},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 100},
     {250, 450, 100, 100}},
    {"OffsetParentStretched",
     {100, 200, 400, 600},
     {0, 0},
     {1, 1},
     {0, 0},
     {5, 5},
     {-10, -10},
     {105, 205, 390, 590}},
    {"ShrunkPastZeroIsNegative",
     kParent,
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-1200, 0},
     {600, 0, -200, 2000}},
};

class AnchorTest : public TestSupport::WorldTest, public testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, RectInParent) {
    const AnchorCase& c = GetParam();
    auto& element = world.CreateObject("element").AddComponent<RectTransform>();
    element.anchorMin = c.anchorMin;
    element.anchorMax = c.anchorMax;
    element.pivot = c.pivot;
    element.anchoredPosition = c.anchoredPosition;
    element.sizeDelta = c.sizeDelta;
    // The parent rectangle is passed in, so neither a canvas nor a parent object is needed.
    EXPECT_TRUE(RectNear(element.RectIn(c.parent), c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchorTest, testing::ValuesIn(kAnchorCases),
                         [](const auto& info) { return std::string(info.param.name); });

using RectTransformTest = TestSupport::WorldTest;

TEST_F(RectTransformTest, DefaultsAreACentredHundredUnitSquareThatCanBeHit) {
    // Belongs to no object, which is enough here because only field defaults are read.
    RectTransform element;
    EXPECT_TRUE(element.anchorMin.ExactlyEquals({0.5f, 0.5f}));
    EXPECT_TRUE(element.anchorMax.ExactlyEquals({0.5f, 0.5f}));
    EXPECT_TRUE(element.pivot.ExactlyEquals({0.5f, 0.5f}));
    EXPECT_TRUE(element.anchoredPosition.ExactlyEquals({0, 0}));
    EXPECT_TRUE(element.sizeDelta.ExactlyEquals({100, 100}));
    EXPECT_TRUE(element.raycastTarget);
}

TEST_F(RectTransformTest, OffsetsInsetAStretchedElement) {
    auto& element = world.CreateObject("inset").AddComponent<RectTransform>();
    element.anchorMin = {0, 0};
    element.anchorMax = {1, 1};
    // Off centre on purpose: the offsets are stored as position and size, and that conversion
    // depends on the pivot, so a formula that assumed the middle would fail here.
    element.pivot = {0.25f, 0.75f};
    element.SetOffsetMin({20, 30});
    element.SetOffsetMax({-40, -50});
    EXPECT_TRUE(element.offsetMin() == Vector2(20, 30));
    EXPECT_TRUE(element.offsetMax() == Vector2(-40, -50));
    // The corners lie at 20, 30 and at 1000 - 40, 2000 - 50, that is 960, 1950, which leaves 940
    // by 1920.
    EXPECT_TRUE(RectNear(element.RectIn(kParent), {20, 30, 940, 1920}));

    // Moving one corner keeps the other.
    element.SetOffsetMin({0, 0});
    EXPECT_TRUE(RectNear(element.RectIn(kParent), {0, 0, 960, 1950}));
}

TEST_F(RectTransformTest, OffsetsOfAPinnedElementAreItsCornersFromTheAnchor) {
    auto& element = world.CreateObject("pinned").AddComponent<RectTransform>();
    element.anchoredPosition = {10, 20};
    element.sizeDelta = {100, 60};
    // With the pivot in the middle, the corners are the position minus and plus half the size: 10
    // - 50 and 20 - 30, then 10 + 50 and 20 + 30.
    EXPECT_TRUE(element.offsetMin() == Vector2(-40, -10));
    EXPECT_TRUE(element.offsetMax() == Vector2(60, 50));
}

// --- Hierarchy ------------------------------------------------------------------------------------------

TEST_F(RectTransformTest, NestedElementsAnchorInTheirParentsRect) {
    GameObject& canvasObject = world.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), 1);
    EXPECT_TRUE(canvas.CanvasRect().ExactlyEquals({0, 0, 1080, 1920}));

    auto& panel = RectTransform::Create(world, "Panel", &canvasObject.transform());
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    panel.SetOffsetMin({40, 40});
    panel.SetOffsetMax({-40, -40});
    auto& button = RectTransform::Create(world, "Button", &panel.transform());
    button.anchorMin = button.anchorMax = {0.5f, 1};
    button.pivot = {0.5f, 1};
    button.anchoredPosition = {0, -20};
    button.sizeDelta = {400, 100};

    EXPECT_TRUE(RectNear(panel.CanvasRect(), {40, 40, 1000, 1840}));
    EXPECT_TRUE(RectNear(button.ParentRect(), {40, 40, 1000, 1840}));
    // The panel's top centre is at 540, 1880. Going down 20 and then by the button's height of 100
    // gives y 1760, and half its width to the left gives x 340.
    EXPECT_TRUE(RectNear(button.CanvasRect(), {340, 1760, 400, 100}));
    EXPECT_TRUE(RectNear(button.ScreenRect(), {340, 1760, 400, 100}));
    EXPECT_EQ(button.canvas(), &canvas);
    // Nothing here sets the layer, so RectTransform::Create must have done it.
    EXPECT_EQ(button.gameObject().layer, Layers::NameToLayer("UI"));
}

TEST_F(RectTransformTest, ObjectsWithoutARectTransformAreSkipped) {
    GameObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    auto& panel = RectTransform::Create(world, "Panel", &canvasObject.transform());
    panel.anchorMin = {0, 0};
    panel.anchorMax = {0, 0};
    panel.pivot = {0, 0};
    panel.anchoredPosition = {100, 200};
    panel.sizeDelta = {500, 600};
    // Two plain objects stand between the leaf and the panel, so the search for a parent rectangle
    // has to climb past both.
    GameObject& group = world.CreateObject("Group", &panel.transform());
    auto& leaf =
        RectTransform::Create(world, "Leaf", &world.CreateObject("Inner", &group.transform()).transform());
    leaf.anchorMin = leaf.anchorMax = {1, 1};
    leaf.pivot = {1, 1};
    // The panel reaches from 100, 200 to 600, 800, and the default 100 by 100 leaf hangs from its
    // top-right corner.
    EXPECT_TRUE(RectNear(leaf.CanvasRect(), {500, 700, 100, 100}));
}

TEST_F(RectTransformTest, TheThreeDimensionalPoseIsIgnored) {
    GameObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    auto& element = RectTransform::Create(world, "Element", &canvasObject.transform());
    const Rect before = element.ScreenRect();
    // Moves, scales and turns both the canvas and the element. The rectangle must stay bit for bit
    // the same, since layout reads only the RectTransform's own fields.
    canvasObject.transform().SetLocalPosition({300, -20, 5});
    element.transform().SetLocalPosition({50, 60, 70});
    element.transform().SetLocalScale({3, 3, 3});
    element.transform().SetLocalEulerAngles({0, 0, 45});
    EXPECT_TRUE(element.ScreenRect().ExactlyEquals(before));
    EXPECT_TRUE(RectNear(before, {490, 910, 100, 100}));
}

TEST_F(RectTransformTest, TheCanvasObjectsOwnRectTransformIsTheCanvasRect) {
    GameObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    auto& own = canvasObject.AddComponent<RectTransform>();
    // Values that would show at once if the canvas object's own element were laid out like any
    // other.
    own.anchoredPosition = {123, 456};
    own.sizeDelta = {10, 10};
    EXPECT_TRUE(own.CanvasRect().ExactlyEquals({0, 0, 1080, 1920}));
    auto& child = RectTransform::Create(world, "Child", &canvasObject.transform());
    child.anchorMin = {0, 0};
    child.anchorMax = {1, 1};
    child.sizeDelta = {0, 0};
    // The child stretches over the whole canvas, not over the 10 by 10 size given to the canvas
    // object's element.
    EXPECT_TRUE(RectNear(child.CanvasRect(), {0, 0, 1080, 1920}));
}

TEST_F(RectTransformTest, OutsideACanvasTheScreenIsTheParentAtOnePixelPerUnit) {
    Screen::SetResolution(800, 600);
    auto& element = RectTransform::Create(world, "Loose");
    element.anchorMin = {0, 0};
    element.anchorMax = {1, 1};
    // Stretched and centred, so losing 100 units in each direction leaves a margin of 50 on every
    // side.
    element.sizeDelta = {-100, -100};
    EXPECT_EQ(element.canvas(), nullptr);
    EXPECT_TRUE(RectNear(element.ParentRect(), {0, 0, 800, 600}));
    EXPECT_TRUE(RectNear(element.ScreenRect(), {50, 50, 700, 500}));
}

TEST_F(RectTransformTest, ANestedCanvasFillsTheScreenItself) {
    GameObject& outer = world.CreateObject("Outer");
    outer.AddComponent<Canvas>();
    auto& holder = RectTransform::Create(world, "Holder", &outer.transform());
    holder.sizeDelta = {200, 200};
    auto& inner = holder.gameObject().AddComponent<Canvas>();
    // Half the screen size on both axes, so the inner canvas has a scale of 2 whatever the outer
    // one uses.
    inner.referenceResolution = {540, 960};
    auto& element = RectTransform::Create(world, "Element", &holder.transform());
    element.anchorMin = element.anchorMax = element.pivot = {0, 0};
    element.sizeDelta = {100, 50};
    // The nearest canvas up the hierarchy wins. Its holder is only 200 by 200 and centred, yet the
    // element sits in the corner of the screen, so the holder's rectangle plays no part.
    EXPECT_EQ(element.canvas(), &inner);
    EXPECT_TRUE(RectNear(element.CanvasRect(), {0, 0, 100, 50}));
    EXPECT_TRUE(RectNear(element.ScreenRect(), {0, 0, 200, 100}));
}

// --- Scaling with the screen size -----------------------------------------------------------------------

struct ScaleCase {
    const char* name;
    int width, height;
    // 0 follows the width, 1 the height, and values between blend the two; the table also goes
    // outside that range.
    float match;
    float scale;
};

// The scale is (width / 1080)^(1 - match) * (height / 1920)^match. For 1920 by 1080 the two ratios
// are 1.7778 and 0.5625; their product is 1, so a match of 0.5 gives exactly 1, where an
// arithmetic mean would give about 1.17.
const ScaleCase kScaleCases[] = {
    {"Reference", 1080, 1920, 0, 1},
    {"HalfSize", 540, 960, 0, 0.5f},
    {"DoubleSizeMatchHeight", 2160, 3840, 1, 2},
    {"TallerPhoneMatchWidth", 1080, 2400, 0, 1},
    {"TallerPhoneMatchHeight", 1080, 2400, 1, 1.25f},
    {"TallerPhoneBlend", 1080, 2400, 0.5f, 1.118034f},  // sqrt(1.25)
    {"LandscapeMatchWidth", 1920, 1080, 0, 1.777778f},
    {"LandscapeMatchHeight", 1920, 1080, 1, 0.5625f},
    {"LandscapeBlendIsTheGeometricMean", 1920, 1080, 0.5f, 1},
    {"MatchAboveOneClamps", 1080, 2400, 3, 1.25f},
    {"MatchBelowZeroClamps", 1080, 2400, -2, 1},
    {"MatchNaNCountsAsZero", 1080, 2400, std::numeric_limits<float>::quiet_NaN(), 1},
};

class CanvasScaleTest : public TestSupport::WorldTest, public testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaleTest, ScaleRectAndPlacement) {
    const ScaleCase& c = GetParam();
    ASSERT_TRUE(Screen::SetResolution(c.width, c.height));
    GameObject& canvasObject = world.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.matchWidthOrHeight = c.match;
    const float scale = canvas.ScaleFactor();
    EXPECT_NEAR(scale, c.scale, 1e-5f);

    const Rect canvasRect = canvas.CanvasRect();
    // The canvas is the screen measured in canvas units: at 1080 by 2400 with a scale of 1.25 it
    // is 864 by 1920.
    EXPECT_TRUE(RectNear(canvasRect, {0, 0, c.width / scale, c.height / scale}));
    EXPECT_TRUE(RectNear(canvas.ToScreen(canvasRect), {0, 0, float(c.width), float(c.height)}, 1e-2f));

    // A full-screen panel covers the screen; a button pinned to the top centre stays there, scaled.
    auto& panel = RectTransform::Create(world, "Panel", &canvasObject.transform());
    panel.anchorMin = {0, 0};
    panel.anchorMax = {1, 1};
    panel.sizeDelta = {0, 0};
    EXPECT_TRUE(RectNear(panel.ScreenRect(), {0, 0, float(c.width), float(c.height)}, 1e-2f));

    auto& button = RectTransform::Create(world, "Button", &panel.transform());
    button.anchorMin = button.anchorMax = button.pivot = {0.5f, 1};
    button.anchoredPosition = {0, -100};
    button.sizeDelta = {300, 120};
    // The button's top is 100 units below the screen's top and it is 120 high, so its bottom is
    // 220 units down; 150 is half its width. At 540 by 960 with a scale of 0.5 this gives 195,
    // 850, 150, 60.
    const Rect expected(c.width * 0.5f - 150 * scale, c.height - 220 * scale, 300 * scale, 120 * scale);
    EXPECT_TRUE(RectNear(button.ScreenRect(), expected, 1e-2f));
    // Converting to the screen and back must return the same point at every scale in the table.
    EXPECT_TRUE(canvas.ScreenToCanvas(canvas.ToScreen(Vector2{10, 20})) == Vector2(10, 20));
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScaleTest, testing::ValuesIn(kScaleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Fitting the reference frame into the safe area -------------------------------------------------------

struct FitCase {
    const char* name;
    int width, height;
    float left, top, right, bottom;  ///< Safe-area insets, pixels.
    // The smaller of safe width / 1080 and safe height / 1920, so the whole reference frame fits.
    // With insets of 47 and 34 a 390 by 844 screen keeps 390 by 763, and 390 / 1080 = 0.3611 is
    // less than 763 / 1920 = 0.3974.
    float scale;
    // For "TallPhoneWithNotch" the column starts at 34 / 0.3611 = 94.15 and is 763 / 0.3611 =
    // 2112.92 high. The reference frame is centred in it, 96.46 further up, at 190.61. The screen
    // region ignores the insets.
    Rect reference, column, screen;  ///< Canvas units.
};

// clang-format off
const FitCase kFitCases[] = {
    {"Reference", 1080, 1920, 0, 0, 0, 0, 1, {0, 0, 1080, 1920}, {0, 0, 1080, 1920}, {0, 0, 1080, 1920}},
    // Wider: a column of the reference width in the middle, the screen beside it.
    {"Landscape", 1280, 720, 0, 0, 0, 0, 0.375f,
     {1166.667f, 0, 1080, 1920}, {1166.667f, 0, 1080, 1920}, {0, 0, 3413.333f, 1920}},
    {"Tablet", 768, 1024, 0, 0, 0, 0, 0.533333f, {180, 0, 1080, 1920}, {180, 0, 1080, 1920}, {0, 0, 1440, 1920}},
    // Taller: the reference frame in the middle of the safe area, the column over the whole of it.
    {"TallPhoneWithNotch", 390, 844, 0, 47, 0, 34, 0.361111f,
     {0, 190.615f, 1080, 1920}, {0, 94.154f, 1080, 2112.923f}, {0, 0, 1080, 2337.231f}},
    {"SidewaysPhone", 844, 390, 47, 0, 47, 21, 0.192188f,
     {1655.772f, 109.268f, 1080, 1920}, {1655.772f, 109.268f, 1080, 1920}, {0, 0, 4391.545f, 2029.268f}},
};
// clang-format on

class CanvasFitTest : public TestSupport::WorldTest, public testing::WithParamInterface<FitCase> {
protected:
    // The insets outlive the test, so they are cleared here and not at the end of the body, which
    // a failed ASSERT would leave early.
    ~CanvasFitTest() override { Screen::SetSafeAreaInsets(0, 0, 0, 0); }
};

TEST_P(CanvasFitTest, RegionsAndHits) {
    const FitCase& c = GetParam();
    ASSERT_TRUE(Screen::SetResolution(c.width, c.height));
    Screen::SetSafeAreaInsets(c.left, c.top, c.right, c.bottom);
    GameObject& canvasObject = world.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    // The expected regions hold for this mode only, so it has to be set before anything is
    // measured.
    canvas.scaleMode = Canvas::ScaleMode::FitReference;
    EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
    EXPECT_TRUE(RectNear(canvas.RegionRect(LayoutRegion::Reference), c.reference, 1e-2f));
    EXPECT_TRUE(RectNear(canvas.RegionRect(LayoutRegion::Column), c.column, 1e-2f));
    EXPECT_TRUE(RectNear(canvas.RegionRect(LayoutRegion::Screen), c.screen, 1e-2f));

    // An element on each region, pinned to its top-left corner: laid out, drawn and hit in that region.
    for (const LayoutRegion region : {LayoutRegion::Reference, LayoutRegion::Column, LayoutRegion::Screen}) {
        auto& corner = RectTransform::Create(world, "Corner", &canvasObject.transform());
        corner.region = region;
        corner.anchorMin = corner.anchorMax = corner.pivot = {0, 1};
        corner.sizeDelta = {200, 100};
        const Rect area = canvas.RegionRect(region);
        // Pinned by its top-left corner, so the bottom edge that y stands for is 100 below the
        // region's top.
        EXPECT_TRUE(RectNear(corner.CanvasRect(), {area.x, area.y + area.height - 100, 200, 100}, 1e-2f));
        EXPECT_EQ(canvas.Raycast(corner.ScreenRect().Center()), &corner.gameObject());
        // Regions can coincide, as the reference frame and the column do on a landscape screen, so
        // a leftover corner would lie under the next one. Destruction takes effect at the end of a
        // frame, hence the frame run after it.
        world.Destroy(corner.gameObject());
        Frames(1);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasFitTest, testing::ValuesIn(kFitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenTest, InsetsNarrowTheSafeAreaAndBadOnesCountAsNone) {
    Screen::SetResolution(390, 844);
    Screen::SetSafeAreaInsets(0, 47, 0, 34);
    // The bottom inset becomes the y origin, and the height is 844 - 47 - 34 = 763.
    EXPECT_TRUE(Screen::safeArea().ExactlyEquals({0, 34, 390, 763}));
    // One negative, one NaN and one infinite inset: each has to count as zero for the full screen
    // to come back.
    Screen::SetSafeAreaInsets(-5, std::numeric_limits<float>::quiet_NaN(),
                              std::numeric_limits<float>::infinity(), 0);
    EXPECT_TRUE(Screen::safeArea().ExactlyEquals({0, 0, 390, 844}));
    // Insets wider than the screen leave at least a pixel.
    Screen::SetSafeAreaInsets(300, 0, 300, 0);
    EXPECT_GE(Screen::safeArea().width, 1);
    // Put back because the insets are static and this fixture does not reset them as CanvasFitTest
    // does.
    Screen::SetSafeAreaInsets(0, 0, 0, 0);
}

TEST_F(RectTransformTest, UnusableReferenceResolutionScalesByOne) {
    auto& canvas = world.CreateObject("Canvas").AddComponent<Canvas>();
    for (const Vector2 reference :
         {Vector2{0, 1920}, Vector2{1080, -1}, Vector2{std::numeric_limits<float>::infinity(), 1920}}) {
        // Changed on the same canvas without running a frame, so the scale must be worked out from
        // the current fields at each call. Zero, negative and infinite sizes must all fall back to
        // 1 and not reach a division.
        canvas.referenceResolution = reference;
        EXPECT_EQ(canvas.ScaleFactor(), 1) << reference;
    }
}

TEST_F(RectTransformTest, ScreenSizeChangesAreSeenAtOnce) {
    GameObject& canvasObject = world.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    auto& corner = RectTransform::Create(world, "Corner", &canvasObject.transform());
    corner.anchorMin = corner.anchorMax = corner.pivot = {1, 1};
    EXPECT_TRUE(RectNear(corner.ScreenRect(), {980, 1820, 100, 100}));
    Screen::SetResolution(540, 960);
    // No frame runs between the two checks, so rectangles cannot be cached across a change of
    // resolution. Half the screen halves the scale, the position and the size.
    EXPECT_TRUE(RectNear(corner.ScreenRect(), {490, 910, 50, 50}));
}

// The centre of an element's ScreenRect hits that element, at awkward screen sizes too (what the
// self-playing bot relies on).
TEST_F(RectTransformTest, TheCentreOfEveryScreenRectHitsItsElement) {
    GameObject& canvasObject = world.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    // An uneven blend, so that most of the screen sizes below give scales that are not round and
    // rounding errors can show.
    canvas.matchWidthOrHeight = 0.37f;
    std::vector<RectTransform*> elements;
    for (int i = 0; i < 6; ++i) {
        auto& row = RectTransform::Create(world, "Row" + std::to_string(i), &canvasObject.transform());
        // The rows tile the canvas in sixths of its height, and the cells tile each row in thirds
        // of its width.
        row.anchorMin = {0, i / 6.0f};
        row.anchorMax = {1, (i + 1) / 6.0f};
        row.sizeDelta = {0, 0};
        for (int j = 0; j < 3; ++j) {
            auto& cell = RectTransform::Create(world, "Cell", &row.transform());
            cell.anchorMin = {j / 3.0f, 0};
            cell.anchorMax = {(j + 1) / 3.0f, 1};
            // The odd pivot, size and position put cell edges on fractional coordinates, yet each
            // cell stays inside its own third of the row. No two cells overlap, so every centre
            // has one right answer.
            cell.pivot = {0.3f, 0.7f};
            cell.sizeDelta = {-7.3f, -11.1f};
            cell.anchoredPosition = {0.7f, -1.3f};
            elements.push_back(&cell);
        }
    }
    for (const auto& [w, h] : {std::pair{1179, 2556}, std::pair{720, 1280}, std::pair{1000, 1000},
                               std::pair{2388, 1668}, std::pair{333, 777}}) {
        Screen::SetResolution(w, h);
        for (RectTransform* cell : elements) {
            // The row behind each cell also covers the point and is a raycast target by default,
            // so the hit must go to the child and not to its parent.
            EXPECT_EQ(EventSystem::RaycastTopmost(world, cell->ScreenRect().Center()), &cell->gameObject())
                << w << "x" << h << " " << cell->ScreenRect();
        }
    }
}

}  // namespace
}  // namespace Engine
