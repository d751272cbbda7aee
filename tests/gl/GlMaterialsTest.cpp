/*
 * Draws the catalogue's materials offscreen and judges the pixels by statistics, not by stored
 * reference images. SetUp makes the GL surface, renderer and camera and keeps a frame of the bare
 * background. Each test then draws one object at a time, takes the pixels that differ from that
 * background as the object's area, and measures brightness, hue or the difference from a second
 * frame there. Thresholds are loose bounds on 8-bit channel values, so they describe how a
 * material looks without fixing exact pixels.
 */
#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Catalogues.h"
#include "engine/gl/EglOffscreenSurface.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/PngWriter.h"
#include "engine/math/Quaternion.h"
#include "engine/mesh/MeshPrimitives.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneExtractor.h"
#include "engine/scene/GameObject.h"
#include "tests/support/WorldTest.h"

namespace {

using Engine::Material;
using Engine::Shading;

// Side of the square frame. It holds 40000 pixels, so the area checks below, such as more than
// 2000, can be read as shares of that: here 5 percent.
constexpr int kSize = 200;

// The catalogue's materials drawn offscreen one object at a time, close up, on the gradient background.
// With LAPIDARY_MATERIAL_SHOTS naming a folder, every frame drawn is also written there as a PNG.
class GlMaterialsTest : public TestSupport::WorldTest {
protected:
    void SetUp() override {
        std::string error;
        auto surface = Engine::EglOffscreenSurface::Create(kSize, kSize, error);
        if (!surface) {
            // GTEST_SKIP returns from SetUp and the test body does not run, so nothing uses the
            // renderer, which is still null.
            GTEST_SKIP() << "no offscreen GL: " << error;
        }
        renderer = std::make_unique<Engine::GlRenderer>(std::move(surface));
        Content::Catalogues::Register();
        auto& cameraObject = world.CreateObject("Main Camera");
        cameraObject.transform().SetPosition({0, 0, -2.6f});
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        camera.fieldOfView = 40;
        camera.FitTo(kSize, kSize);
        Frames(1);
        // Must be drawn while the world holds nothing but the camera, because Covered compares
        // later frames with it. An object present here would be missed in all of them.
        background = Draw("background");
    }

    // The object made by `build`, drawn at `time` seconds (the moving glints' clock), then removed.
    std::vector<std::uint8_t> DrawObject(const std::string& name,
                                         const std::function<Engine::GameObject&()>& build,
                                         float time = 1.0f) {
        Engine::GameObject& object = build();
        object.transform().SetRotation(Engine::Quaternion::Euler(-35, 25, 10));
        // Gives the new object one frame in the world before it is drawn.
        Frames(1);
        std::vector<std::uint8_t> pixels = Draw(name, time);
        // Removed before the next object is built. If it stayed, both would be drawn and the
        // covered area would mix two materials.
        object.SetActive(false);
        world.Destroy(object);
        return pixels;
    }

    Engine::GameObject& Instance(const Engine::Prefab& prefab,
                                 std::vector<std::shared_ptr<const Material>> materials) {
        Engine::GameObject& object = world.Instantiate(prefab);
        // Replaces the prefab's whole material list, so the caller must give one for each slot in
        // slot order. The prefab's root must carry a MeshRenderer, as the pointer is used
        // unchecked.
        object.GetComponent<Engine::MeshRenderer>()->materials = std::move(materials);
        return object;
    }

    Engine::GameObject& Drawn(Engine::Mesh mesh, std::shared_ptr<const Material> material) {
        Engine::GameObject& object = world.CreateObject("drawn");
        object.AddComponent<Engine::MeshFilter>().sharedMesh =
            std::make_shared<Engine::Mesh>(std::move(mesh));
        object.AddComponent<Engine::MeshRenderer>().materials = {std::move(material)};
        return object;
    }

    std::vector<std::uint8_t> Draw(const std::string& name, float time = 1.0f) {
        Engine::SceneExtractor::Extract(world, kSize, kSize, frame);
        // Set after Extract has filled the frame, so the renderer gets the time asked for.
        frame.time = time;
        renderer->Draw(frame);
        // A GL error stays recorded until it is read, so this also reports errors raised by calls
        // before the draw. The check is not fatal, and the pixels are still read and returned.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << name;
        std::vector<std::uint8_t> pixels;
        int w = 0;
        int h = 0;
        renderer->ReadPixels(pixels, w, h);
        if (const char* folder = std::getenv("LAPIDARY_MATERIAL_SHOTS")) {
            std::string file = name;
            // Makes names usable as file names: "metal Rose Gold" becomes "metal-Rose-Gold.png".
            std::replace(file.begin(), file.end(), ' ', '-');
            Engine::PngWriter::Write(std::filesystem::path(folder) / (file + ".png"), pixels, w, h);
        }
        return pixels;
    }

    // Pixel indices (of RGBA quadruples) where `pixels` differ clearly from the background.
    std::vector<std::size_t> Covered(const std::vector<std::uint8_t>& pixels) const {
        std::vector<std::size_t> covered;
        // The index kept is the byte offset of the pixel's red value, not the pixel number: the
        // third pixel is 8. Callers add 1 or 2 to reach green and blue.
        for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
            int d = 0;
            for (int c = 0; c < 3; ++c) {
                d += std::abs(static_cast<int>(pixels[i + c]) - static_cast<int>(background[i + c]));
            }
            // The three colour differences are summed and alpha is left out. A change of 8 in each
            // channel gives 24 and is still background; 9 in each gives 27 and counts.
            if (d > 24) {
                covered.push_back(i);
            }
        }
        return covered;
    }

    struct Stats {
        double meanLuma = 0;
        double lumaDeviation = 0;
        double mean[3] = {0, 0, 0};
        int brightest = 0;
    };
    static Stats Measure(const std::vector<std::uint8_t>& pixels, const std::vector<std::size_t>& where) {
        Stats s;
        if (where.empty()) {
            // With nothing covered the figures stay zero, which avoids dividing by zero below.
            return s;
        }
        double sum = 0;
        double squares = 0;
        for (std::size_t i : where) {
            // The Rec. 709 weights add up to 1, so luma keeps the 0 to 255 range of the channels.
            const double luma = 0.2126 * pixels[i] + 0.7152 * pixels[i + 1] + 0.0722 * pixels[i + 2];
            sum += luma;
            squares += luma * luma;
            for (int c = 0; c < 3; ++c) {
                s.mean[c] += pixels[i + static_cast<std::size_t>(c)];
            }
            s.brightest = std::max(s.brightest, static_cast<int>(luma));
        }
        const double n = static_cast<double>(where.size());
        s.meanLuma = sum / n;
        // Variance as the mean of the squares minus the square of the mean. Lumas 100 and 200 give
        // 25000 - 22500 = 2500, a deviation of 50. On a flat area rounding can push the difference
        // just below zero, and the max keeps the square root from returning NaN.
        s.lumaDeviation = std::sqrt(std::max(0.0, squares / n - s.meanLuma * s.meanLuma));
        for (double& m : s.mean) {
            m /= n;
        }
        return s;
    }

    // Average absolute difference per colour channel over the given pixels. Both frames must have
    // the size the offsets came from. One pixel whose red alone differs by 30 gives 30 / 3 = 10.
    static double MeanDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b,
                                 const std::vector<std::size_t>& where) {
        double sum = 0;
        for (std::size_t i : where) {
            for (std::size_t c = 0; c < 3; ++c) {
                sum += std::abs(static_cast<int>(a[i + c]) - static_cast<int>(b[i + c]));
            }
        }
        return where.empty() ? 0 : sum / static_cast<double>(where.size() * 3);
    }

    std::unique_ptr<Engine::GlRenderer> renderer;
    Engine::RenderFrame frame;
    std::vector<std::uint8_t> background;
};

// Every shading compiles into the one program (the renderer links it on construction) and draws without
// a GL error.
TEST_F(GlMaterialsTest, EveryShadingDraws) {
    for (Shading shading : {Shading::LitStone, Shading::FacetedGem, Shading::Metal, Shading::Unlit,
                            Shading::SeeThrough, Shading::RoughCrystal}) {
        auto material = std::make_shared<Material>();
        material->color = Engine::Color(0.8f, 0.3f, 0.2f, 0.9f);
        material->shading = shading;
        // Grain, dispersion and sparkle are all non-zero for each shading, so none is drawn with
        // these inputs switched off.
        material->grain = 0.5f;
        material->dispersion = 0.02f;
        material->sparkle = 1;
        const std::string name = "shading-" + std::to_string(static_cast<int>(shading));
        const auto pixels = DrawObject(name, [&]() -> Engine::GameObject& {
            return Drawn(Engine::MeshPrimitives::Box({1, 1, 1}), material);
        });
        EXPECT_GT(Covered(pixels).size(), 2000u) << name;
    }
}

class GlGemMaterialTest : public GlMaterialsTest, public ::testing::WithParamInterface<const char*> {};

// The raw stone reads as crystal of its material: its pixels vary (thin bright edges, a deep middle,
// glints), its hue is the material's, and it is far from the matte stone it used to be.
TEST_P(GlGemMaterialTest, TheRawStoneIsCrystalNotMatte) {
    const auto material = Content::Catalogues::GemMaterials()->Get(GetParam());
    const auto nugget = Content::Catalogues::RawStoneShapes()->Get("Nugget");
    ASSERT_TRUE(material && nugget);
    const auto crystal = DrawObject(std::string(GetParam()) + " raw", [&]() -> Engine::GameObject& {
        return Instance(*nugget->shapeModel, {material->rawMaterial});
    });
    // A copy, so the shared catalogue material stays unchanged for later tests. Only the shading
    // differs, and with it the difference measured below comes from the shading alone.
    auto matte = std::make_shared<Material>(*material->rawMaterial);
    matte->shading = Shading::LitStone;
    const auto old = DrawObject(std::string(GetParam()) + " raw matte", [&]() -> Engine::GameObject& {
        return Instance(*nugget->shapeModel, {matte});
    });
    // The area comes from the crystal frame and is used for the matte one too, so both are
    // compared at the same pixels.
    const auto where = Covered(crystal);
    ASSERT_GT(where.size(), 4000u);
    const Stats s = Measure(crystal, where);
    EXPECT_GT(s.lumaDeviation, 12) << "flat";
    EXPECT_GT(MeanDifference(crystal, old, where), 10) << "still the matte stone";
    const Engine::Color c = material->rawMaterial->color;
    const float top = std::max({c.r, c.g, c.b});
    // Hue is checked only for clearly coloured materials. A colour of 0.9, 0.2, 0.3 has a spread
    // of 0.7 and must stay strongest in red, while 0.9, 0.95, 1.0 spreads by 0.1 and has no hue
    // worth holding to.
    if (top - std::min({c.r, c.g, c.b}) > 0.3f) {
        // Exact comparison works here because top is a copy of one of the three channels.
        const int dominant = top == c.r ? 0 : (top == c.g ? 1 : 2);
        for (int other = 0; other < 3; ++other) {
            if (other != dominant) {
                EXPECT_GT(s.mean[dominant], s.mean[other]) << "hue lost in channel " << other;
            }
        }
    }
}

// The finished gem is not flat, splits the colours at its facets (the frame with its dispersion differs
// from one without it in red and blue unequally), and its glints move with time.
TEST_P(GlGemMaterialTest, TheCutGemRefractsWithFringesAndSparkles) {
    const auto material = Content::Catalogues::GemMaterials()->Get(GetParam());
    const auto shape = Content::Catalogues::GemShapes()->Get("Round Brilliant");
    ASSERT_TRUE(material && shape);
    auto gem = [&](std::shared_ptr<const Material> front, std::shared_ptr<const Material> back) {
        // The inner lambda copies front and back, since the outer call's parameters are gone by
        // the time DrawObject runs it. The shape is taken by reference and lives as long as the
        // test.
        return [&, front, back]() -> Engine::GameObject& {
            return Instance(*shape->shapeModel, {front, back});
        };
    };
    const std::string name = GetParam();
    const auto dispersed =
        DrawObject(name + " gem", gem(material->cutFrontMaterial, material->cutBackMaterial));
    auto front = std::make_shared<Material>(*material->cutFrontMaterial);
    auto back = std::make_shared<Material>(*material->cutBackMaterial);
    // Both sides must lose it: a back material that still dispersed would leave fringes in the
    // plain frame.
    front->dispersion = back->dispersion = 0;
    const auto plain = DrawObject(name + " gem undispersed", gem(front, back));
    // Same materials and pose as the first frame, drawn at 2.7 seconds instead of 1, so what
    // changes is what depends on time.
    const auto later =
        DrawObject(name + " gem later", gem(material->cutFrontMaterial, material->cutBackMaterial), 2.7f);

    const auto where = Covered(dispersed);
    ASSERT_GT(where.size(), 2500u);
    const Stats s = Measure(dispersed, where);
    EXPECT_GT(s.lumaDeviation, 20) << "flat";
    EXPECT_GT(s.brightest, 200) << "no highlight";
    double fringe = 0;
    for (std::size_t i : where) {
        const int red = dispersed[i] - plain[i];
        const int blue = dispersed[i + 2] - plain[i + 2];
        // Taking red minus blue cancels a shift common to both. Red +5 and blue +5 add 0, while
        // red +6 and blue -2 add 8, which is a colour fringe and not a change in brightness.
        fringe += std::abs(red - blue);
    }
    EXPECT_GT(fringe / static_cast<double>(where.size()), 0.4) << "no colour fringes";
    // The bound is low because glints are small and their change is averaged over the whole gem.
    EXPECT_GT(MeanDifference(dispersed, later, where), 0.05) << "the sparkles stand still";
}

// Both parameterised tests run for each of these six names, which must be keys in the GemMaterials
// catalogue.
INSTANTIATE_TEST_SUITE_P(Catalogue, GlGemMaterialTest,
                         ::testing::Values("Ruby", "Amethyst", "Topaz", "Sapphire", "Emerald", "Diamond"));

// Every jewelry metal mirrors the studio: bright highlights and dark bands, tinted by the metal.
TEST_F(GlMaterialsTest, MetalsMirrorTheStudio) {
    for (const char* name : {"Silver", "Rose Gold", "Gold", "Platinum"}) {
        const auto metal = Content::Catalogues::JewelryMaterials()->Get(name);
        ASSERT_TRUE(metal) << name;
        const auto pixels = DrawObject(std::string("metal ") + name, [&]() -> Engine::GameObject& {
            return Drawn(Engine::MeshPrimitives::Sphere(1500, 0.55f, false), metal->jewelryMaterial);
        });
        const auto where = Covered(pixels);
        ASSERT_GT(where.size(), 3000u) << name;
        const Stats s = Measure(pixels, where);
        // A mirror shows light and dark surroundings side by side, so its luma spreads widely; an
        // evenly shaded ball would fall short of this or of the highlight check.
        EXPECT_GT(s.lumaDeviation, 25) << name;
        EXPECT_GT(s.brightest, 200) << name;
    }
}

}  // namespace
