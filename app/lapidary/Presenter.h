#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/LaunchOptions.h"
#include "engine/math/Rect.h"

namespace Engine {
class GameObject;
class InputState;
class RenderSystem;
class GlRenderer;
class GlSurface;
class GlfwWindow;
}  // namespace Engine

// Shows the game: opens the window (or the offscreen surface, or nothing when headless), runs one frame
// of the application per call, draws it and writes the screenshots asked for.
//
// The screen's pixel space: headless, and whenever a bot plays, the default portrait screen (so the same
// seed plays the same game with or without a window), drawn scaled to the window; otherwise the window's
// framebuffer, which the cameras follow.
class Presenter {
public:
    // Makes an offscreen GL surface of a size; null with the error set when it cannot.
    using OffscreenFactory = std::function<std::unique_ptr<Engine::GlSurface>(int, int, std::string&)>;

    // Opens what the options ask for; without a display falls back to offscreen (when `offscreen` can
    // make a surface), saying so in one line.
    Presenter(Engine::Application& app, const Engine::LaunchOptions& options,
              const OffscreenFactory& offscreen);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // One frame: window events, the application's frame, drawing (in a window unless `draw` is false),
    // screenshots. False once the window was closed (nothing of the frame ran then). `seconds`, when
    // given, is the frame's time (a replay's recorded one) in place of the presenter's own.
    bool Frame(bool draw = true, std::optional<double> seconds = std::nullopt);
    // One frame of another application shown in place of this one's (a replay watched in the game), in
    // its own engine context, current during the call: its world at its own screen size (drawn scaled to
    // the window), with the window's events going to `pointer` rather than to either game's input.
    // False once the window was closed.
    bool FrameOf(Engine::Application& app, double seconds, bool fitCameras, Engine::InputState& pointer,
                 bool draw = true);
    // Whether Esc was pressed in the window since the last call; taken, it no longer ends the run.
    bool TakeEscape();
    // The time the last frame lasted, seconds.
    double LastFrameSeconds() const { return _lastDelta; }
    // The next frame of real time starts now: after a pause (a hidden browser tab) the game goes on
    // where it stopped instead of catching up.
    void RestartClock();
    // Whether the window's mouse drives the pointer (the default); off when another source, such as the
    // browser's touch input, feeds the input state.
    void SetWindowPointer(bool enabled) { _windowPointer = enabled; }
    std::int64_t FramesRun() const { return _frames; }
    bool HasWindow() const { return _window != nullptr; }
    // Whether the cameras are fitted to the screen before every frame (they are when the screen follows
    // the window; a replay does as its recorded run did).
    bool FitsCameras() const { return _fitCameras; }
    void SetFitCameras(bool fit) { _fitCameras = fit; }
    // Every frame lasts 1/60 s (else the window's real time).
    bool FixedTime() const { return _fixedTime; }
    // Where screenshots go, when asked for.
    const std::optional<std::filesystem::path>& ScreenshotDir() const { return _screenshotDir; }
    // Why the last screenshot could not be written; empty while every one was.
    const std::string& OutputError() const { return _outputError; }

    // Creates the screenshot directory when missing; the reason when it cannot be used (not a directory,
    // not writable), else empty.
    static std::string PrepareScreenshotDir(const std::filesystem::path& dir);

    // Where a "UI" layer preview is drawn: the rect of the nearest object with a RectTransform at or above
    // `object`, in screen pixels; for a preview placed in the world (the order card's), a square around
    // where the main camera sees it. The render system's previewRect while a presenter shows the game.
    static std::optional<Engine::Rect> PreviewRect(const Engine::GameObject& object);

private:
    bool RunFrame(Engine::Application& app, bool draw, std::optional<double> seconds,
                  Engine::InputState* pointer, bool followWindow, bool fitCameras);
    void Screenshot(Engine::Application& app);

    Engine::Application& _app;
    Engine::RenderSystem* _render;  ///< seen: this game's, which holds the renderer
    bool _fixedScreen = true;
    bool _fixedTime = true;
    bool _fitCameras = false;
    bool _botPlays = false;
    bool _windowPointer = true;
    Engine::GlRenderer* _renderer = nullptr;  ///< seen: owned by the render system
    Engine::GlfwWindow* _window = nullptr;    ///< seen: owned by the renderer
    std::optional<std::filesystem::path> _screenshotDir;
    std::optional<std::int64_t> _screenshotEvery;
    std::string _outputError;
    std::string _lastScene;
    bool _sceneShot = false;
    std::int64_t _frames = 0;
    double _lastTime = 0;
    double _lastDelta = 0;
    bool _recordedTime = false;  ///< Real frame times are rounded to whole microseconds, as recorded.
};
