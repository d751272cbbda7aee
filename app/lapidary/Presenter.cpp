/*
 * Runs the game one frame at a time and shows it in a window, on an offscreen surface or not at
 * all. The constructor chooses the surface and hands a renderer over it to the render system,
 * keeping plain pointers to renderer and window. Frame and FrameOf both pass through RunFrame,
 * which settles the frame's time, follows the window's size, polls events, runs the application,
 * then draws and takes a screenshot when one is due. The frame counter, the last scene and the
 * last clock reading are shared by both.
 */
#include "app/lapidary/Presenter.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <vector>

#include "app/lapidary/Recorder.h"
#include "engine/gl/GlRenderer.h"
#include "engine/gl/GlfwWindow.h"
#include "engine/gl/PngWriter.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "ui/ScreenFade.h"

namespace {
constexpr double kLongestFrame = 0.1;  ///< Seconds: a stalled window does not fast-forward the game.

constexpr float kFreePreviewSize = 0.3f;  ///< Of the reference frame's width.
}  // namespace

// Climbs from the object's own transform to the root and stops at the first RectTransform. Without
// one the object is taken as placed in the world; no rect comes back when there is no main camera
// or the object is not in front of it.
std::optional<Engine::Rect> Presenter::PreviewRect(const Engine::GameObject& object) {
    for (const Engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (const auto* rect = t->gameObject().GetComponent<Engine::RectTransform>()) {
            return rect->ScreenRect();
        }
    }
    const Engine::Camera* camera = Engine::Camera::main();
    if (camera == nullptr) {
        return std::nullopt;
    }
    const Engine::Vector3 at = camera->WorldToScreenPoint(object.transform().position());
    if (at.z <= 0) {
        return std::nullopt;
    }
    // With a reference frame 1000 wide the side is 300, and the corner lies 150 below the
    // projected point on both axes, which centres the square on it.
    const float size = kFreePreviewSize * Engine::Screen::ReferenceFrame().width;
    return Engine::Rect(at.x - size * 0.5f, at.y - size * 0.5f, size, size);
}

Presenter::Presenter(Engine::Application& app, const Engine::LaunchOptions& options,
                     const OffscreenFactory& offscreen)
    : _app(app),
      _render(&Engine::RenderSystem::Current()),
      _fixedScreen(options.headless || options.autoplay || options.replay),
      _fixedTime(true),
      _botPlays(options.autoplay || options.replay),
      _recordedTime(options.record.has_value()) {
    _fitCameras = !_fixedScreen;
    Engine::RenderSystem& render = Engine::RenderSystem::Current();
    // Set before the headless return, so the hook is in place even when nothing is drawn.
    render.previewRect = PreviewRect;
    if (options.headless) {
        return;
    }
    std::unique_ptr<Engine::GlSurface> surface;
    std::string error;
    if (!options.offscreen) {
        auto window = Engine::GlfwWindow::Open(options.windowWidth, options.windowHeight, "Lapidary", error);
        if (window) {
            // The plain pointer is taken before the move. It stays good because only ownership
            // travels, first to the renderer and then to the render system.
            _window = window.get();
            surface = std::move(window);
            // A bot plays at the fixed frame time, so that a window does not change its game; a replay
            // at the recorded one.
            _fixedTime = options.autoplay || options.replay;
        } else {
            std::cerr << "lapidary: " << error << ": drawing offscreen instead\n";
        }
    }
    // Reached both when offscreen was asked for and when the window did not open.
    if (!surface && offscreen) {
        surface = offscreen(options.windowWidth, options.windowHeight, error);
    }
    // Not fatal: the game runs on with a null renderer, and since the screenshot options are not
    // read either, no shot ever falls due.
    if (!surface) {
        std::cerr << "lapidary: cannot draw (" << error << "): running without drawing\n";
        return;
    }
    auto renderer = std::make_unique<Engine::GlRenderer>(std::move(surface));
    _renderer = renderer.get();
    render.SetBackend(std::move(renderer));
    if (options.screenshotDir) {
        _screenshotDir = *options.screenshotDir;
        _outputError = PrepareScreenshotDir(*_screenshotDir);
        _screenshotEvery = options.screenshotEvery;
    }
    // The first real-time frame is measured from here, so the time spent opening the window and
    // the renderer is not played.
    if (_window != nullptr) {
        _lastTime = _window->Time();
    }
    if (!_fixedScreen) {
        // The screen is the framebuffer's from the first frame on (a recorder notes it at the start).
        const int w = _renderer->surface().FramebufferWidth();
        const int h = _renderer->surface().FramebufferHeight();
        // A framebuffer can be 0 by 0, as with a minimised window; the earlier resolution is then
        // kept.
        if (w > 0 && h > 0) {
            Engine::Screen::SetResolution(w, h);
        }
    }
}

Presenter::~Presenter() {
    // The GL objects go with the context, before the engine's state.
    _render->SetBackend(nullptr);
}

bool Presenter::TakeEscape() {
    return _window != nullptr && _window->TakeEscape();
}

// Without this the first delta after a pause would cover the whole pause, cut only to
// kLongestFrame.
void Presenter::RestartClock() {
    if (_window != nullptr) {
        _lastTime = _window->Time();
    }
}

// With a null pointer the window's events are still polled, but they reach no input state.
bool Presenter::Frame(bool draw, std::optional<double> seconds) {
    return RunFrame(_app, draw, seconds, _botPlays || !_windowPointer ? nullptr : &Engine::Input::State(),
                    !_fixedScreen, _fitCameras);
}

// The window is not followed here, so the other application keeps its own screen size whatever the
// framebuffer's is.
bool Presenter::FrameOf(Engine::Application& app, double seconds, bool fitCameras,
                        Engine::InputState& pointer, bool draw) {
    return RunFrame(app, draw, seconds, &pointer, false, fitCameras);
}

// The frame's time is `seconds` when given, else the window's real time, else the fixed headless
// step. Returns false before touching any state once the window is closed.
bool Presenter::RunFrame(Engine::Application& app, bool draw, std::optional<double> seconds,
                         Engine::InputState* pointer, bool followWindow, bool fitCameras) {
    double delta = Engine::Application::kHeadlessFrameTime;
    if (_window != nullptr) {
        if (_window->ShouldClose()) {
            return false;
        }
        const double now = _window->Time();
        if (!_fixedTime) {
            // A stall of 2.5 s becomes 0.1 s, while an ordinary 0.016 s passes unchanged.
            delta = std::clamp(now - _lastTime, 0.0, kLongestFrame);
            if (_recordedTime) {
                // Rounded before the game uses it, so that the whole microseconds in the record
                // give a replay exactly the same step.
                delta = Recorder::RecordedSeconds(delta);
            }
        }
        // Updated even when the time is fixed or given, so a later real-time frame does not count
        // the frames in between.
        _lastTime = now;
    }
    if (seconds) {
        delta = *seconds;
    }
    _lastDelta = delta;
    // Comes before polling and camera fitting, because both use the screen size and would
    // otherwise work with the last frame's.
    if (followWindow && _renderer != nullptr) {
        const int w = _renderer->surface().FramebufferWidth();
        const int h = _renderer->surface().FramebufferHeight();
        if (w > 0 && h > 0 && (w != Engine::Screen::width() || h != Engine::Screen::height())) {
            Engine::Screen::SetResolution(w, h);
        }
    }
    if (_window != nullptr) {
        // A bot is the only finger while it plays.
        _window->PollEvents(pointer, Engine::Screen::width(), Engine::Screen::height());
    }
    if (fitCameras) {
        Engine::RenderSystem::FitCameras(app.world(), Engine::Screen::width(), Engine::Screen::height(),
                                         Engine::Screen::ReferenceFrame());
    }
    app.Frame(delta);
    // Counted before the screenshot test: with an interval of 60 the shots fall on frames 60, 120
    // and so on, and the files carry those numbers.
    ++_frames;
    const std::string& scene = app.world().ActiveSceneName();
    // Compared after the application's frame, so a scene entered during it gets its own shot as
    // soon as no fade is running.
    if (scene != _lastScene) {
        _lastScene = scene;
        _sceneShot = false;
    }
    // A scene's own shot waits for its fade-in.
    const bool shotDue =
        _screenshotDir.has_value() && ((!_sceneShot && !UI::ScreenFade::AnyFading()) ||
                                       (_screenshotEvery && _frames % *_screenshotEvery == 0));
    // Offscreen, only the frames kept as screenshots are worth drawing.
    const bool drawNow = _renderer != nullptr && ((_window != nullptr && draw) || shotDue);
    // Called even when nothing is to be drawn. The block below uses _renderer unchecked, so Render
    // must return true only when drawNow was set.
    const bool drawn =
        _render->Render(app.world(), Engine::Screen::width(), Engine::Screen::height(), drawNow);
    if (drawn) {
        if (shotDue) {
            // Read before Present, since a back buffer's content is undefined after a swap.
            Screenshot(app);
            _sceneShot = true;
        }
        _renderer->Present();
    }
    return true;
}

void Presenter::Screenshot(Engine::Application& app) {
    const std::string& scene = app.world().ActiveSceneName();
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
    _renderer->ReadPixels(pixels, width, height);
    char name[64];
    // Frame 42 of a scene named Level gives 00042-Level.png; the zeros keep the files in frame
    // order when sorted by name, up to frame 99999.
    std::snprintf(name, sizeof name, "%05lld-", static_cast<long long>(_frames));
    const std::filesystem::path path = *_screenshotDir / (name + scene + ".png");
    // Cleared so that an old error is not blamed on this write; the reason is added only when the
    // write set one.
    errno = 0;
    if (!Engine::PngWriter::Write(path, pixels, width, height)) {
        const int error = errno;
        _outputError = "cannot write the screenshot " + path.string() +
                       (error != 0 ? std::string(": ") + std::strerror(error) : std::string());
    }
}

std::string Presenter::PrepareScreenshotDir(const std::filesystem::path& dir) {
    std::error_code error;
    // Something other than a directory skips creation and gets the plainer message below. For a
    // directory that exists, create_directories does nothing and reports no error.
    if (!std::filesystem::exists(dir, error) || std::filesystem::is_directory(dir, error)) {
        std::filesystem::create_directories(dir, error);
        if (error) {
            return "cannot create the screenshot directory " + dir.string() + ": " + error.message();
        }
    }
    if (!std::filesystem::is_directory(dir, error)) {
        return "the screenshot directory " + dir.string() + " is not a directory";
    }
    // Creating a file in a directory takes both write and search permission.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        return "cannot write in the screenshot directory " + dir.string() + ": " + std::strerror(errno);
    }
    return {};
}
