// lapidary-icon SIZE FILE: the game's icon, a cut ruby on the game's background, drawn by the game's own
// renderer offscreen (EGL) and written as a SIZE x SIZE PNG. The browser build's page uses it.
#include <charconv>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "content/Catalogues.h"
#include "engine/app/Application.h"
#include "engine/gl/EglOffscreenSurface.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/PngWriter.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/EngineContext.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Screen.h"

namespace {
constexpr int kExitUsage = 2;
constexpr const char* kShape = "Round Brilliant";
constexpr const char* kMaterial = "Ruby";

// Builds a one-gem scene, renders a single frame and saves it. Returns 0 on success and 1 on a
// failure at run time, which keeps those apart from the usage error's 2.
int Draw(int size, const std::string& file) {
    Engine::EngineContext engine;
    Engine::Application app;
    Content::Catalogues::Register();
    Engine::World& world = app.world();
    Engine::Screen::SetResolution(size, size);

    std::string error;
    auto surface = Engine::EglOffscreenSurface::Create(size, size, error);
    if (!surface) {
        std::cerr << "lapidary-icon: cannot draw offscreen: " << error << "\n";
        return 1;
    }
    auto renderer = std::make_unique<Engine::GlRenderer>(std::move(surface));
    // The renderer's ownership moves to the render system on the next line. This reference keeps
    // it reachable for ReadPixels and must not be used after the backend is replaced.
    Engine::GlRenderer& gl = *renderer;
    Engine::RenderSystem::Current().SetBackend(std::move(renderer));

    Engine::GameObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform().SetPosition({0, 0, -1.3f});
    cameraObject.AddComponent<Engine::Camera>();

    const auto shape = Content::Catalogues::GemShapes()->Get(kShape);
    const auto material = Content::Catalogues::GemMaterials()->Get(kMaterial);
    // Checked together before the model and the materials are dereferenced below.
    if (!shape || !shape->shapeModel || !material) {
        std::cerr << "lapidary-icon: no " << kMaterial << " " << kShape << " in the catalogues\n";
        return 1;
    }
    // The gem seen from above its girdle, the table tipped towards the viewer.
    Engine::GameObject& gem = world.Instantiate(*shape->shapeModel, nullptr);
    gem.transform().SetPosition({0, 0, 0});
    gem.transform().SetRotation(Engine::Quaternion::Euler(-30, 20, 0));
    Engine::MeshRenderer* meshRenderer = gem.GetComponentInChildren<Engine::MeshRenderer>(true);
    // A model that brings no renderer of its own gets one on its root, so the materials have
    // somewhere to go.
    if (meshRenderer == nullptr) {
        meshRenderer = &gem.AddComponent<Engine::MeshRenderer>();
    }
    // The order matters: the front material takes slot 0 and the back material slot 1.
    meshRenderer->materials = {material->cutFrontMaterial, material->cutBackMaterial};

    app.Frame(Engine::Application::kHeadlessFrameTime);
    Engine::RenderSystem::FitCameras(world, size, size);
    if (!Engine::RenderSystem::Current().Render(world, size, size, true)) {
        std::cerr << "lapidary-icon: nothing was drawn\n";
        return 1;
    }
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    // The pixels are copied out while the backend is still installed; the PNG is written from the
    // copy after it has been dropped.
    gl.ReadPixels(pixels, width, height);
    Engine::RenderSystem::Current().SetBackend(nullptr);
    if (!Engine::PngWriter::Write(file, pixels, width, height)) {
        std::cerr << "lapidary-icon: cannot write " << file << "\n";
        return 1;
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    int size = 0;
    // argv[1] is read only when both arguments are there. Otherwise the text is empty, from_chars
    // fails and size stays 0.
    const std::string text = argc == 3 ? argv[1] : "";
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
    // The end check rejects trailing text: "64px" parses as 64 but stops at the p. The size bounds
    // are inclusive, so 16 and 4096 both pass.
    if (argc != 3 || ec != std::errc() || end != text.data() + text.size() || size < 16 || size > 4096) {
        std::cerr << "usage: lapidary-icon SIZE FILE   (SIZE 16 to 4096 pixels)\n";
        return kExitUsage;
    }
    return Draw(size, argv[2]);
}
