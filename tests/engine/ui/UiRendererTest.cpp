/*
 * Builds small UI trees in a test world, turns them into a draw list and checks the vertices,
 * indices and commands that come out, in pixels. A shared fixture holds the root canvas, the font
 * atlas and the list. A typical test creates elements, runs a frame, builds the list and then
 * reads it back. Vertices follow drawing order, parents before children and siblings in order of
 * creation, so tests find an element by its vertex index or by a colour given to it as a tag.
 * Creation order is therefore part of what many of the tests check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FontAtlas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "tests/support/WorldTest.h"

namespace Engine {
namespace {

// A canvas at the reference resolution (one canvas unit per pixel) and a helper for pinned elements.
class UiRendererTest : public TestSupport::WorldTest {
protected:
    // Sorting order 0 puts this canvas beneath those the tests add with order 5.
    UiRendererTest() { root = &MakeCanvas("Canvas", 0); }

    // Each canvas gets the same reference resolution, so rects written in the tests can be
    // compared directly with vertex positions while the screen is 1080 by 1920.
    Transform& MakeCanvas(const char* name, int sortingOrder) {
        RectTransform& rect = RectTransform::Create(world, name);
        auto& canvas = rect.gameObject().AddComponent<Canvas>();
        canvas.referenceResolution = Vector2(1080, 1920);
        canvas.sortingOrder = sortingOrder;
        return rect.transform();
    }

    // An element whose lower-left corner is at `rect`'s position, in its parent's lower-left frame.
    RectTransform& Element(Transform& parent, const std::string& name, Rect rect) {
        RectTransform& element = RectTransform::Create(world, name, &parent);
        // With both anchors on one point, sizeDelta is the element's real size and does not depend
        // on the parent's. A test that moves the pivot afterwards must change anchoredPosition
        // too, or the element shifts.
        element.anchorMin = element.anchorMax = Vector2(0, 0);
        element.pivot = Vector2(0, 0);
        element.anchoredPosition = rect.Min();
        element.sizeDelta = rect.Size();
        return element;
    }

    Image& MakeImage(Transform& parent, const std::string& name, Rect rect, Color color) {
        auto& image = Element(parent, name, rect).gameObject().AddComponent<Image>();
        image.color = color;
        return image;
    }

    // Runs a frame first so that changes made by the test, input included, have taken effect when
    // the list is built. Tests call this repeatedly and rely on the list holding just the latest
    // build.
    void Build() {
        Frames(1);
        UiRenderer::Build(world, list, fonts);
    }

    // Bounds of every vertex, pixels.
    Rect Bounds() const {
        // The limits start inside out so that the first vertex replaces all four. An empty list
        // would leave them that way and give a negative size, so callers first make sure that
        // something was drawn.
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (const UiVertex& v : list.vertices) {
            x0 = std::min(x0, v.x);
            y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x);
            y1 = std::max(y1, v.y);
        }
        return Rect::MinMaxRect(x0, y0, x1, y1);
    }

    // Alpha is the top byte of the packed colour and red the lowest: 0x80000033 has alpha 128 and
    // red 51.
    static int Alpha(const UiVertex& v) { return static_cast<int>(v.rgba >> 24); }
    static int Red(const UiVertex& v) { return static_cast<int>(v.rgba & 0xff); }

    Transform* root = nullptr;
    FontAtlas fonts;
    UiDrawList list;
};

// One fill amount and the width it should leave of a bar 400 pixels wide, so 0.25 gives 100.
struct FillCase {
    float amount;
    float width;  ///< of the drawn part, pixels
};

TEST_F(UiRendererTest, HorizontalFillDrawsTheLeftShareOfTheRect) {
    Image& image = MakeImage(*root, "Bar", {100, 200, 400, 50}, Color::White);
    const FillCase cases[] = {{1, 400}, {0.5f, 200}, {0.25f, 100}, {0.01f, 4}, {0, 0}};
    for (const FillCase& c : cases) {
        image.SetFillAmount(c.amount);
        Build();
        // With nothing drawn there are no bounds to compare, so the zero case ends here.
        if (c.width == 0) {
            EXPECT_TRUE(list.indices.empty()) << "an empty fill draws nothing";
            continue;
        }
        const Rect bounds = Bounds();
        // The left edge stays at 100 for each amount: a smaller fill takes away from the right.
        EXPECT_FLOAT_EQ(bounds.x, 100) << c.amount;
        EXPECT_FLOAT_EQ(bounds.width, c.width) << c.amount;
        EXPECT_FLOAT_EQ(bounds.height, 50) << c.amount;
    }
}

// The fill must shorten the quad without changing the shape it samples. If the shape shrank with
// the fill, a half-full bar would get a rounded right end.
TEST_F(UiRendererTest, RoundedFillIsCutStraightInsideTheFullShape) {
    Image& image = MakeImage(*root, "Bar", {100, 200, 400, 50}, Color::White);
    image.shape = ImageShape::RoundedRectangle;
    image.cornerRadius = 100;  // more than half the height: limited to 25
    image.SetFillAmount(0.5f);
    Build();
    // Half a rounded bar is still one quad; the rounding comes from the shape fields carried by
    // its vertices.
    ASSERT_EQ(list.vertices.size(), 4u);
    for (const UiVertex& v : list.vertices) {
        EXPECT_FLOAT_EQ(v.halfWidth, 200) << "the shape stays the whole bar";
        EXPECT_FLOAT_EQ(v.halfHeight, 25);
        EXPECT_FLOAT_EQ(v.radius, 25);
        // shapeX is measured from the centre of the whole bar, 100 + 400 / 2 = 300, so a vertex on
        // the cut has shapeX 0.
        EXPECT_FLOAT_EQ(v.shapeX, v.x - 300);
    }
    EXPECT_FLOAT_EQ(Bounds().x + Bounds().width, 300) << "cut at half the width, no soft edge past it";
}

// Checks the covered area through the bounds alone, so it does not depend on how many triangles
// the fan uses.
TEST_F(UiRendererTest, RadialFillCoversTheClockwiseShareFromTheTop) {
    Image& image = MakeImage(*root, "Dial", {100, 100, 200, 200}, Color::White);
    image.shape = ImageShape::Circle;
    image.fillMethod = FillMethod::Radial;
    const Vector2 centre(200, 200);
    struct Case {
        float amount;
        bool rightHalfOnly;  ///< no vertex left of the centre
        bool topRightOnly;   ///< no vertex below the centre either
    };
    // Clockwise from the top, a quarter covers the top right, a half adds the bottom right, and
    // three quarters add the bottom left, which is the first case to reach left of the centre.
    for (const Case c : {Case{0.25f, true, true}, Case{0.5f, true, false}, Case{0.75f, false, false}}) {
        image.SetFillAmount(c.amount);
        Build();
        ASSERT_FALSE(list.indices.empty());
        const Rect bounds = Bounds();
        if (c.rightHalfOnly) {
            EXPECT_GE(bounds.x, centre.x - 1e-3f) << c.amount;
        } else {
            // The dial reaches 100 pixels to each side; going more than 50 past the centre shows a
            // real sector there and not a rounding error.
            EXPECT_LT(bounds.x, centre.x - 50) << c.amount;
        }
        if (c.topRightOnly) {
            EXPECT_GE(bounds.y, centre.y - 1e-3f) << c.amount;
        }
        for (const UiVertex& v : list.vertices) {
            EXPECT_FLOAT_EQ(v.radius, 100) << "the fan is clipped to the circle";
        }
    }
}

TEST_F(UiRendererTest, RotationTurnsTheRectAndItsChildrenAboutItsPivot) {
    RectTransform& pointer = Element(*root, "Pointer", {500, 300, 16, 180});
    pointer.anchoredPosition = Vector2(508, 300);
    pointer.pivot = Vector2(0.5f, 0);  // bottom centre, at (508, 300)
    pointer.gameObject().AddComponent<Image>();
    // The tip spans 170 to 180 above the pointer's lower edge, so its centre is 300 + 175 = 475
    // high, and it is centred on x = 508 like the pivot.
    MakeImage(pointer.transform(), "Tip", {0, 170, 16, 10}, Color::Red);
    pointer.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    Build();
    // The angle is read back from the quaternion, so the test holds for either turning direction
    // and fixes only the size of the turn.
    const Vector3 axis = pointer.transform().localRotation() * Vector3(1, 0, 0);
    const float angle = Mathf::Atan2(axis.y, axis.x);
    ASSERT_NEAR(std::abs(angle), Mathf::Pi / 2, 1e-4f);
    // The unrotated tip centre (508, 475) lands 175 px from the pivot along the turned up direction.
    const Vector2 up(-Mathf::Sin(angle), Mathf::Cos(angle));
    // For an angle of +90 degrees, up is (-1, 0) and the tip is expected at (333, 300); for -90
    // degrees it would be at (683, 300).
    const Vector2 expectedTip = Vector2(508, 300) + up * 175;
    Vector2 tip;
    int tipVertices = 0;
    for (const UiVertex& v : list.vertices) {
        // Picks out the tip by its pure red. The pointer's own image must not match, or the count
        // below would exceed four.
        if (Red(v) == 255 && (v.rgba & 0xff00) == 0) {
            tip += Vector2(v.x, v.y);
            ++tipVertices;
        }
    }
    ASSERT_EQ(tipVertices, 4);
    // The mean of the four corners is the centre, whatever order they come in.
    tip = tip / 4;
    EXPECT_NEAR(tip.x, expectedTip.x, 1e-2f);
    EXPECT_NEAR(tip.y, expectedTip.y, 1e-2f);
    // The shape fields stay in the element's own frame.
    EXPECT_FLOAT_EQ(list.vertices[0].halfWidth, 8);
    // The pointer is drawn before its child, so vertex 0 is its own. Half of 16 by 180 stays 8 by
    // 90 even though the quad now lies on its side.
    EXPECT_FLOAT_EQ(list.vertices[0].halfHeight, 90);
}

// A popping element: its scale shrinks or grows it and its children about its pivot.
TEST_F(UiRendererTest, ScaleSizesTheRectAndItsChildrenAboutItsPivot) {
    RectTransform& badge = Element(*root, "Badge", {400, 200, 200, 100});
    badge.pivot = Vector2(0.5f, 0.5f);
    badge.anchoredPosition = Vector2(500, 250);  // centred on (500, 250)
    badge.gameObject().AddComponent<Image>().color = Color::Red;
    // The child sits in the badge's top right corner, away from the pivot, so scaling must move it
    // as well as resize it.
    MakeImage(badge.transform(), "Corner", {180, 80, 20, 20}, Color::Green);
    Build();
    // A copy, because the next build replaces the list's contents.
    const std::vector<UiVertex> whole = list.vertices;
    badge.transform().SetLocalScale(Vector3(0.5f, 1.5f, 1));
    list.Clear();
    // Called directly, with no frame in between, so the new scale has to show in the build itself.
    UiRenderer::Build(world, list, fonts);
    ASSERT_EQ(list.vertices.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // The badge's right edge at 600 moves to 500 + 100 * 0.5 = 550, and its top at 300 moves
        // to 250 + 50 * 1.5 = 325.
        EXPECT_NEAR(list.vertices[i].x, 500 + (whole[i].x - 500) * 0.5f, 1e-3f) << i;
        EXPECT_NEAR(list.vertices[i].y, 250 + (whole[i].y - 250) * 1.5f, 1e-3f) << i;
        EXPECT_FLOAT_EQ(list.vertices[i].halfWidth, whole[i].halfWidth) << "the shape stays in its own frame";
    }
}

TEST_F(UiRendererTest, GroupAlphaMultipliesDownTheTree) {
    RectTransform& outer = Element(*root, "Outer", {0, 0, 500, 500});
    outer.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    RectTransform& inner = Element(outer.transform(), "Inner", {0, 0, 500, 500});
    inner.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    // Inner was created before this image, so Inner's content is drawn first: Quarter has vertices
    // 0 to 3, Half 4 to 7 and Whole 8 to 11. The groups themselves add no vertices.
    MakeImage(outer.transform(), "Half", {0, 0, 10, 10}, Color::White);
    MakeImage(inner.transform(), "Quarter", {20, 0, 10, 10}, Color(1, 1, 1, 0.8f));
    MakeImage(*root, "Whole", {40, 0, 10, 10}, Color::White);
    Build();
    ASSERT_EQ(list.vertices.size(), 12u);
    EXPECT_EQ(Alpha(list.vertices[0]), 51);  // 0.8 x 0.25, in Inner (the first child of Outer)
    // One group of 0.5 gives 127.5, which rounds up to 128.
    EXPECT_EQ(Alpha(list.vertices[4]), 128);
    EXPECT_EQ(Alpha(list.vertices[8]), 255) << "a sibling of the group is not faded";
}

// Keeps two separate walks of the UI tree in agreement: the renderer's drawing order and the event
// system's hit test. If they differed, a press could go to an element covered by another.
TEST_F(UiRendererTest, WhatIsDrawnLastAtAPointIsWhatThePointerHits) {
    // Two canvases, siblings and nested children overlapping, an inactive subtree and a hidden image.
    Transform& top = MakeCanvas("Top Canvas", 5);
    // Each image gets its own red value as a tag. Counting starts at 1 so that 0 can mean that
    // nothing is there.
    int colour = 1;
    auto image = [&](Transform& parent, const char* name, Rect rect) -> Image& {
        return MakeImage(parent, name, rect, Color(static_cast<float>(colour++) / 255.0f, 0, 0, 1));
    };
    Image& back = image(*root, "Back", {0, 0, 600, 600});
    image(back.transform(), "Back Child", {100, 100, 300, 300});
    image(*root, "Sibling", {200, 200, 300, 300});
    Image& gone = image(*root, "Inactive", {0, 0, 1000, 1000});
    gone.gameObject().SetActive(false);
    image(top, "Top Left", {0, 0, 150, 150});
    Image& topParent = image(top, "Top Parent", {450, 450, 300, 300});
    image(topParent.transform(), "Top Child", {0, 0, 100, 100});
    Build();
    // The expected tags are 5, 5, 3, 1, 7, 6 and 0. At (250, 250), for instance, Back, Back Child
    // and Sibling overlap and Sibling, tag 3, is on top; (900, 900) lies only in the inactive
    // image.
    const Vector2 points[] = {{50, 50},   {120, 120}, {250, 250}, {550, 100},
                              {460, 460}, {700, 700}, {900, 900}};
    for (const Vector2 point : points) {
        int lastRed = 0;
        // Each image is one upright quad of four vertices, with corners 0 and 2 opposite each
        // other. Later matches overwrite earlier ones, which leaves the topmost.
        for (std::size_t i = 0; i + 3 < list.vertices.size(); i += 4) {
            const Rect quad = Rect::MinMaxRect(list.vertices[i].x, list.vertices[i].y, list.vertices[i + 2].x,
                                               list.vertices[i + 2].y);
            if (quad.Contains(point)) {
                lastRed = Red(list.vertices[i]);
            }
        }
        const GameObject* hit = EventSystem::RaycastTopmost(world, point);
        // Rounding turns the stored fraction, such as 3 / 255, back into its whole tag; a plain
        // cast could land one lower.
        const int hitRed =
            hit != nullptr ? static_cast<int>(std::lround(hit->GetComponent<Image>()->color.r * 255)) : 0;
        EXPECT_EQ(lastRed, hitRed) << point;
    }
}

// Rounded panels, plain panels and text alternate, so a batch that broke on a change of shape or
// on text would show up as extra commands.
TEST_F(UiRendererTest, ManyElementsShareOneDrawCall) {
    for (int i = 0; i < 60; ++i) {
        Image& panel = MakeImage(*root, "Panel " + std::to_string(i),
                                 {0, static_cast<float>(i) * 30, 1000, 28}, Color::Gray);
        panel.shape = i % 2 == 0 ? ImageShape::RoundedRectangle : ImageShape::Rectangle;
        panel.cornerRadius = 10;
        auto& label = Element(panel.transform(), "Label", {0, 0, 1000, 28}).gameObject().AddComponent<Text>();
        label.text = "Item " + std::to_string(i) + " 120$";
    }
    Build();
    EXPECT_EQ(list.commands.size(), 1u);
    // The single command must cover each index, or part of the interface would be left undrawn.
    EXPECT_EQ(list.commands[0].indexCount, list.indices.size());
    EXPECT_EQ(list.commands[0].texture, 1);
    EXPECT_EQ(list.font, &fonts.texture());
}

// Previews cannot share a draw call with the quads, so each must split the batch at the right
// place for what lies under and over it to come out correctly.
TEST_F(UiRendererTest, PreviewsComeInTheirPlaceAmongTheCanvases) {
    // A shop well with its gem and a price after it; a gem placed in the world; a popup canvas over all.
    Transform& popupCanvas = MakeCanvas("Popup Canvas", 5);
    // Indexed by the red value each image is given below, so 1 / 255 reads back as "Well".
    const char* names[] = {"", "Well", "Price", "Popup"};
    Image& well = MakeImage(*root, "Well", {100, 100, 200, 200}, Color(1 / 255.0f, 0, 0, 1));
    RectTransform& placeholder = Element(well.transform(), "Gem Placeholder", {0, 0, 200, 200});
    GameObject& shopGem = world.CreateObject("Shop Gem");
    // The gem has no canvas element of its own; hanging under the placeholder is what gives it a
    // place in the drawing order.
    shopGem.transform().SetParent(&placeholder.transform(), false);
    MakeImage(*root, "Price", {300, 100, 200, 100}, Color(2 / 255.0f, 0, 0, 1));
    const GameObject& worldGem = world.CreateObject("World Gem");
    MakeImage(popupCanvas, "Popup", {0, 0, 1080, 1920}, Color(3 / 255.0f, 0, 0, 1));
    // A command's preview number is an index into this array. The empty slot must be passed over
    // without renumbering the rest, so the shop gem stays number 2.
    const GameObject* previews[] = {&worldGem, nullptr, &shopGem};
    Frames(1);
    UiRenderer::Build(world, list, fonts, previews);

    std::vector<std::string> order;
    for (const UiDrawCommand& command : list.commands) {
        if (command.preview >= 0) {
            EXPECT_EQ(command.indexCount, 0u);
            order.push_back("preview " + std::to_string(command.preview));
            continue;
        }
        // A command may hold several quads, each of six indices, so one index in six is enough to
        // name each quad.
        for (std::uint32_t i = command.firstIndex; i < command.firstIndex + command.indexCount; i += 6) {
            order.emplace_back(names[Red(list.vertices[list.indices[i]])]);
        }
    }
    // The shop gem over its well and under the price drawn after it; the world's gem over the lowest
    // canvas; the popup over both.
    EXPECT_EQ(order, (std::vector<std::string>{"Well", "preview 2", "Price", "preview 0", "Popup"}));
}

TEST_F(UiRendererTest, DisabledButtonsAreGreyWithAFadedCaptionAndPressedOnesAreTinted) {
    world.CreateObject("EventSystem").AddComponent<EventSystem>();
    Image& background = MakeImage(*root, "Accept", {100, 100, 400, 120}, Color(0.2f, 0.8f, 0.4f, 1));
    auto& button = background.gameObject().AddComponent<Button>();
    auto& caption =
        Element(background.transform(), "Label", {0, 0, 400, 120}).gameObject().AddComponent<Text>();
    caption.text = "Accept";
    Build();
    // The background takes vertices 0 to 3, so vertex 4 belongs to the caption's first glyph.
    ASSERT_GT(list.vertices.size(), 4u);
    EXPECT_EQ(Red(list.vertices[0]), 51);
    EXPECT_EQ(Alpha(list.vertices[4]), 255);

    // Held down by the pointer: tinted.
    Input::State().PushMousePosition(Vector2(300, 160));
    // The pointer is at the button's centre, (100 + 200, 100 + 60). The press takes effect in the
    // frame that the next build runs.
    Input::State().PushMouseButton(0, true);
    Build();
    // The pressed tint multiplies the image's own red of 0.2, whereas the disabled colour checked
    // further down replaces it outright.
    EXPECT_EQ(Red(list.vertices[0]), static_cast<int>(std::lround(0.2f * button.pressedTint.r * 255)));
    Input::State().PushMouseButton(0, false);
    Build();
    EXPECT_EQ(Red(list.vertices[0]), 51) << "released";

    button.interactable = false;
    Build();
    EXPECT_EQ(Red(list.vertices[0]), static_cast<int>(std::lround(button.disabledColor.r * 255)));
    EXPECT_EQ(Alpha(list.vertices[4]), static_cast<int>(std::lround(button.disabledContentAlpha * 255)))
        << "the caption fades";
}

// Glyphs must be baked again for the screen's real pixels; stretching a bitmap made for another
// size would blur the text.
TEST_F(UiRendererTest, TextIsBakedAtThePixelSizeOfTheScreen) {
    if (!fonts.HasFont(FontWeight::Regular)) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    auto& label = Element(*root, "Label", {0, 0, 1000, 100}).gameObject().AddComponent<Text>();
    label.text = "H";
    label.fontSize = 80;
    // Builds again and measures the single glyph between opposite corners, with vertex 2 the upper
    // one.
    auto glyphHeight = [&] {
        Build();
        EXPECT_EQ(list.vertices.size(), 4u);
        return list.vertices[2].y - list.vertices[0].y;
    };
    const float full = glyphHeight();
    // Half of 1080 by 1920, so a font size of 80 canvas units now covers 40 pixels.
    ASSERT_TRUE(Screen::SetResolution(540, 960));
    const float half = glyphHeight();
    // A glyph's bitmap is a whole number of pixels high, so half the height may be off by up to
    // one.
    EXPECT_NEAR(half, full / 2, 1.0f) << "half the screen, half the pixels";
    // Texels map one to one on pixels: the quad is as tall as its bitmap.
    EXPECT_FLOAT_EQ(list.vertices[0].v - list.vertices[2].v, half);
}

TEST_F(UiRendererTest, BestFitKeepsLongTextInsideItsRect) {
    if (!fonts.HasFont(FontWeight::Regular)) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    const Rect rect(100, 100, 300, 120);
    auto& label = Element(*root, "Label", rect).gameObject().AddComponent<Text>();
    // Far too long for a rect of 300 by 120 at size 60, which has room for about two lines, so the
    // text has to shrink to pass.
    label.text = "Drag up to push the knife through the stone, then let go in the green zone.";
    label.fontSize = 60;
    Build();
    ASSERT_FALSE(list.vertices.empty());
    const Rect bounds = Bounds();
    EXPECT_GE(bounds.x, rect.x);
    EXPECT_GE(bounds.y, rect.y);
    EXPECT_LE(bounds.x + bounds.width, rect.x + rect.width);
    EXPECT_LE(bounds.y + bounds.height, rect.y + rect.height);
}

// NaN needs its own case beside infinity: comparisons with it are false, so a check such as size
// <= 0 lets it through.
TEST_F(UiRendererTest, NonFiniteSizesDrawNothingAndHugeTextStillFits) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    Image& image = MakeImage(*root, "Image", {0, 0, 100, 100}, Color::White);
    auto& label = Element(*root, "Label", {0, 200, 400, 100}).gameObject().AddComponent<Text>();
    label.text = "120$";
    RectTransform& imageRect = *image.gameObject().GetComponent<RectTransform>();
    RectTransform& labelRect = *label.gameObject().GetComponent<RectTransform>();
    for (const float bad : {nan, inf}) {
        // The image gets a bad width and the label a bad height, so both axes and both kinds of
        // element are covered.
        imageRect.sizeDelta = Vector2(bad, 100);
        labelRect.sizeDelta = Vector2(400, bad);
        Build();
        EXPECT_TRUE(list.vertices.empty()) << bad;
    }
    // Empties the image so that the list holds just the label's vertices; at y 0 to 100 the image
    // would fail the bounds below.
    imageRect.sizeDelta = Vector2(0, 0);
    labelRect.sizeDelta = Vector2(400, 100);
    // Not a positive size: automatic. Too large: baked at the largest size, then fitted to the rect.
    for (const float size : {nan, 1e9f, inf}) {
        label.fontSize = size;
        Build();
        EXPECT_FALSE(list.vertices.empty()) << size;
        for (const UiVertex& v : list.vertices) {
            // The label spans y 200 to 300, with half a pixel allowed for rounding. A NaN position
            // would fail both comparisons too.
            EXPECT_LE(v.y, 300.5f) << size;
            EXPECT_GE(v.y, 199.5f) << size;
        }
    }
}

}  // namespace
}  // namespace Engine
