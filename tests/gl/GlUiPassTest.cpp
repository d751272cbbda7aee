/*
 * Draws the game's scenes through the GL UI pass into an offscreen framebuffer and judges the
 * resulting pixels: where text lands, which colours appear, how far a bar fills and how many draw
 * calls a screen takes. A test prepares its stored data, calls Enter to load a scene and wait for
 * the fade to end, then calls Render, which rebuilds the draw list from the live world and returns
 * the pixels. Because of that rebuild, tests can change a component in place and render again to
 * see the effect. Pixel rows run from the bottom, and RectOf's rectangles are used in the same
 * coordinates without a flip.
 */
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "content/Catalogues.h"
#include "content/Scenes.h"
#include "content/StartScene.h"
#include "core/common/PersistAcrossScenes.h"
#include "core/data/PlayerPreferences.h"
#include "engine/gl/EglOffscreenSurface.h"
#include "engine/gl/GlUiPass.h"
#include "engine/gl/PngWriter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"
#include "management/OrderFactory.h"
#include "models/items/Order.h"
#include "tests/support/DataTest.h"
#include "tests/support/content/OfferOrder.h"
#include "ui/ScreenFade.h"

namespace {

// Channels are widened from bytes to int so that differences between two pixels can go negative.
// Alpha is dropped, so it plays no part in comparisons.
struct Pixel {
    int r, g, b;
    bool operator==(const Pixel&) const = default;
};

// The authored screens drawn through the GL UI pass offscreen at kWidth x kHeight, probed at their
// elements' rects. With LAPIDARY_UI_SHOTS=DIR every screen drawn is also written to DIR as a PNG.
template <int kWidth, int kHeight>
class GlScreens : public TestSupport::DataTest {
protected:
    GlScreens() : surface(Engine::EglOffscreenSurface::Create(kWidth, kHeight, surfaceError)) {
        Engine::Screen::SetResolution(kWidth, kHeight);
        Content::Catalogues::Register();
        Content::RegisterScenes(world.Scenes());
        // The factory's run state and the persistent instance are static and outlive a test's
        // world. They are cleared before any scene loads, and the destructor resets the factory
        // again for whichever test follows.
        Management::OrderFactory::ResetRunState();
        Core::Common::PersistAcrossScenes::currentInstance = nullptr;
    }
    ~GlScreens() override { Management::OrderFactory::ResetRunState(); }

    // The constructor finishes even when no surface could be made. Skipping here keeps the test
    // body from running, so Render can use the surface without checking it.
    void SetUp() override {
        if (!surface) {
            GTEST_SKIP() << "no offscreen GL: " << surfaceError;
        }
    }

    // Loads the scene and waits out its fade-in, which covers it.
    void Enter(const char* scene) {
        ASSERT_TRUE(world.LoadSceneNow(scene));
        PhysicsSteps(2);
        // The wait ends as soon as nothing is fading and gives up after 100 steps, so a fade that
        // never finishes cannot hang the run.
        for (int i = 0; i < 100 && UI::ScreenFade::AnyFading(); ++i) {
            PhysicsSteps(1);
        }
    }

    // Draws the UI over a black framebuffer and reads it back.
    std::vector<std::uint8_t> Render(const std::string& shot = "") {
        // The target, viewport and clear colour are set on each call, so a render does not depend
        // on what the previous one left bound. The clear matters too: the label and fill checks
        // compare renders, and old pixels would hide a change.
        glBindFramebuffer(GL_FRAMEBUFFER, surface->OutputFramebuffer());
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        Engine::UiRenderer::Build(world, list);
        pass.Draw(list, kWidth, kHeight);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kWidth) * kHeight * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // A picture is written only when the variable is set and the caller gave a name. The many
        // renders made while probing labels pass no name and so leave no files.
        if (const char* dir = std::getenv("LAPIDARY_UI_SHOTS"); dir != nullptr && !shot.empty()) {
            // GL's rows run from the bottom, a PNG's from the top.
            std::vector<std::uint8_t> flipped(pixels.size());
            const std::size_t row = static_cast<std::size_t>(kWidth) * 4;
            // At 960 rows, picture row 0 is copied from GL row 959 and picture row 959 from GL row
            // 0.
            for (int y = 0; y < kHeight; ++y) {
                std::memcpy(flipped.data() + static_cast<std::size_t>(y) * row,
                            pixels.data() + static_cast<std::size_t>(kHeight - 1 - y) * row, row);
            }
            Engine::PngWriter::Write(std::string(dir) + "/" + shot + ".png", flipped, kWidth, kHeight);
        }
        return pixels;
    }

    // The coordinates are not range-checked: x must lie in 0 to kWidth - 1 and y in 0 to kHeight -
    // 1, with y counted from the bottom row.
    static Pixel At(const std::vector<std::uint8_t>& pixels, int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }

    static Engine::Rect RectOf(const Engine::GameObject& object) {
        return object.GetComponent<Engine::RectTransform>()->ScreenRect();
    }

    // Every active label with text below `root`.
    static void Labels(Engine::Transform& root, std::vector<Engine::Text*>& out) {
        // An inactive object ends the walk for its whole subtree, so a label that is itself active
        // but sits under a hidden panel is left out. It would draw nothing and fail the check for
        // changed pixels.
        if (!root.gameObject().activeSelf()) {
            return;
        }
        if (auto* text = root.gameObject().GetComponent<Engine::Text>(); text && !text->text.empty()) {
            out.push_back(text);
        }
        for (Engine::Transform* child : root.children()) {
            Labels(*child, out);
        }
    }

    // For every label of the scene: the pixels that change when its text is removed lie inside its
    // rect (one pixel of antialiasing allowed), and some do.
    void ExpectLabelsDrawInsideTheirRects() {
        std::vector<Engine::Text*> labels;
        for (Engine::GameObject* root : world.RootObjects()) {
            Labels(root->transform(), labels);
        }
        ASSERT_FALSE(labels.empty());
        // One full render serves as the reference for all labels, which works because each label
        // gets its text back before the next one is tried.
        const std::vector<std::uint8_t> full = Render();
        for (Engine::Text* label : labels) {
            const std::string text = label->text;
            // Only the text is emptied and the object stays active, so what differs between the
            // two renders comes from this label's text. The copy taken above is put back right
            // after the render.
            label->text.clear();
            const std::vector<std::uint8_t> without = Render();
            label->text = text;
            const Engine::Rect rect = RectOf(label->gameObject());
            int inside = 0;
            int outside = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) {
                    if (At(full, x, y) == At(without, x, y)) {
                        continue;
                    }
                    // A pixel covers x to x + 1, and the rect is widened by one on each side. For
                    // a rect at x = 10 that is 20 wide, columns 8 to 31 count as inside.
                    const bool in = x + 1 >= rect.x - 1 && x <= rect.x + rect.width + 1 &&
                                    y + 1 >= rect.y - 1 && y <= rect.y + rect.height + 1;
                    ++(in ? inside : outside);
                }
            }
            // Text that is hidden behind something else, or has the same colour as what lies
            // behind it, changes no pixel and fails here just like text that was never drawn.
            EXPECT_GT(inside, 0) << label->gameObject().name << " \"" << text << "\" draws nothing";
            EXPECT_EQ(outside, 0) << label->gameObject().name << " \"" << text << "\" spills out of its rect";
        }
    }

    // Members are built in the order declared: the error string must exist before Create writes to
    // it. The pass comes after the surface, so it is also destroyed while the surface is still
    // there.
    std::string surfaceError;
    std::unique_ptr<Engine::EglOffscreenSurface> surface;
    Engine::GlUiPass pass;
    Engine::UiDrawList list;
};

class GlUiPassTest : public GlScreens<540, 960> {};
// A quarter of the pixels: small text must still fit its rects.
class GlUiSmallScreenTest : public GlScreens<270, 480> {};

TEST_F(GlUiPassTest, OrderScreenLabelsStayInsideTheirRectsAndTheMissingMaterialIsRed) {
    // The order is offered before the scene loads, so that the screen has it to show from the
    // start.
    TestSupport::OfferOrder("Diamond", "Princess");
    Enter(Content::kOrdersScene);
    const std::vector<std::uint8_t> pixels = Render("orders");
    const Engine::Rect rect = RectOf(*world.Find("Gem Material"));
    int red = 0;
    for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.height); ++y) {
        for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.width); ++x) {
            const Pixel p = At(pixels, x, y);
            // The warning's light red: red well above green and blue.
            red += p.r > 200 && p.g < 130 && p.b < 130 && p.r - std::max(p.g, p.b) > 90 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 50) << "the material to buy is written in red";
    ExpectLabelsDrawInsideTheirRects();
}

TEST_F(GlUiSmallScreenTest, OrderAndShopLabelsStayInsideTheirRects) {
    TestSupport::OfferOrder("Diamond", "Heart");
    Enter(Content::kOrdersScene);
    ExpectLabelsDrawInsideTheirRects();
    Enter(Content::kShopScene);
    ExpectLabelsDrawInsideTheirRects();
}

TEST_F(GlUiPassTest, ShopLabelsStayInsideTheirRects) {
    Core::Data::PlayerPreferences::SetCashAmount(250);
    Enter(Content::kShopScene);
    Render("shop");
    ExpectLabelsDrawInsideTheirRects();
}

TEST_F(GlUiPassTest, PrizeBarFillsItsShareOfTheWidth) {
    TestSupport::OfferOrder("Ruby", "Princess");
    // The offered order is moved to the accepted list and saved before the level scene is entered,
    // so the scene loads with an accepted order in storage.
    auto orders = Content::Catalogues::AcceptedOrders();
    orders->Add(Management::OrderFactory::OrderOnOffer());
    orders->Save();
    Enter(Content::kLevelScene);
    world.Find("Canvas")->transform().Find("Finish Panel")->gameObject().SetActive(true);
    PhysicsSteps(20);  // past its slide-in
    Render("Level-finish");
    Engine::GameObject* fill = world.Find("Prize Fill");
    ASSERT_NE(fill, nullptr);
    auto* image = fill->GetComponent<Engine::Image>();
    const Engine::Rect rect = RectOf(*fill);
    // One row through the middle of the bar is enough, since the test measures only width.
    const int y = static_cast<int>(rect.y + rect.height * 0.5f);
    for (const float amount : {0.0f, 0.25f, 0.37f, 0.5f, 1.0f}) {
        image->SetFillAmount(amount);
        const std::vector<std::uint8_t> pixels = Render();
        // The fill's colour against the track behind it: count the row's pixels that match the fill.
        const Pixel expected{static_cast<int>(image->color.r * 255 + 0.5f),
                             static_cast<int>(image->color.g * 255 + 0.5f),
                             static_cast<int>(image->color.b * 255 + 0.5f)};
        int filled = 0;
        // The scan starts two pixels before the bar and ends two after it, so a fill that runs
        // past either end raises the count instead of going unseen.
        for (int x = static_cast<int>(rect.x) - 2; x < static_cast<int>(rect.x + rect.width) + 2; ++x) {
            const Pixel p = At(pixels, x, y);
            filled +=
                std::abs(p.r - expected.r) + std::abs(p.g - expected.g) + std::abs(p.b - expected.b) < 30 ? 1
                                                                                                          : 0;
        }
        // The expected count is the share of the rect's width: a bar 200 pixels wide at 0.25
        // should match on 50 pixels, give or take 2. The amounts 0 and 1 check that an empty bar
        // shows no fill and a full one no gap.
        EXPECT_NEAR(filled, amount * rect.width, 2.0) << "fill amount " << amount;
    }
}

TEST_F(GlUiPassTest, AnSrgbTargetGetsLinearColours) {
    Enter(Content::kSettingsScene);
    auto* background = world.Find("Background")->GetComponent<Engine::Image>();
    background->color = Engine::Color(0.5f, 0.5f, 0.5f, 1);
    background->bottomTint = Engine::Color::White;
    const Engine::Vector2 corner(3, 3);  // under nothing but the background
    // Half intensity is 127.5 of 255, so the stored byte is 128 within one step.
    EXPECT_NEAR(At(Render(), static_cast<int>(corner.x), static_cast<int>(corner.y)).r, 128, 1);
    // Only this flag changes between the two renders, so the drop from 128 to 55 (0.214 times 255)
    // is the pass's own conversion. The pass belongs to the fixture, which is made anew for each
    // test, so the flag does not spread.
    pass.srgbTarget = true;
    EXPECT_NEAR(At(Render(), static_cast<int>(corner.x), static_cast<int>(corner.y)).r, 55, 1)
        << "0.5 in sRGB is 0.214 linear";
}

// Not a probe: draws every screen for LAPIDARY_UI_SHOTS (and at least proves each one draws).
TEST_F(GlUiPassTest, EveryScreenDraws) {
    TestSupport::OfferOrder("Ruby", "Princess");
    const char* scenes[] = {Content::kWelcomeScene,  Content::kOrdersScene,    Content::kShopScene,
                            Content::kSettingsScene, Content::kRawStonesScene, Content::kLevelScene,
                            Content::kJewelryScene};
    for (const char* scene : scenes) {
        // These three scenes are entered with an accepted order in storage. The list is loaded
        // afresh each time and filled only when empty, so an order saved on an earlier turn of the
        // loop is not added again. Wrapping the name in std::string compares text instead of
        // addresses.
        if (std::string(scene) == Content::kRawStonesScene || std::string(scene) == Content::kJewelryScene ||
            std::string(scene) == Content::kLevelScene) {
            auto orders = Content::Catalogues::AcceptedOrders();
            orders->Load();
            if (orders->Count() == 0) {
                orders->Add(Management::OrderFactory::OrderOnOffer());
                orders->Save();
            }
        }
        Enter(scene);
        const std::vector<std::uint8_t> pixels = Render(scene);
        // The framebuffer was cleared to black, so a pixel with any colour in it was drawn by the
        // pass. Over 1000 of the 518400 must be lit.
        int lit = 0;
        for (std::size_t i = 0; i < pixels.size(); i += 4) {
            lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 0 ? 1 : 0;
        }
        EXPECT_GT(lit, 1000) << scene;
        EXPECT_LE(pass.drawCalls(), 60) << scene;
    }
    // The interstitial over the order screen.
    Enter(Content::kStartScene);
    PhysicsSteps(2);
    Engine::GameObject* host = world.Find(Content::kPersistentObject);
    ASSERT_NE(host, nullptr);
    Engine::Transform* panel = host->transform().Find("Interstitial Canvas")->Find("Interstitial");
    ASSERT_NE(panel, nullptr);
    panel->gameObject().SetActive(true);
    // Turns on the panel's last child, index 2 of three, for example. The panel must have at least
    // one child, and the choice depends on the order of its children.
    panel->GetChild(panel->childCount() - 1)->gameObject().SetActive(true);
    Render("Interstitial");
}

}  // namespace
