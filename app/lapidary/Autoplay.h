#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/math/Vector2.h"
#include "engine/platform/Random.h"
#include "engine/scene/Ref.h"

namespace Engine {
class GameObject;
}

// Self-play of the whole loop, as a player would: it looks at the screens (what the order needs, what
// the player owns and can afford, where a button or the knife is) and acts only through the input state,
// tapping buttons, swiping the raw-stone wheel and dragging the knife. An order that cannot be accepted is
// declined, unless the cash buys what it lacks: then the bot shops first. It prints one JSON line per
// purchase ({"bought", "cost", "cash"}) and per scored order, and is done once the last order has been
// set in its jewelry and the order screen is back.
class Autoplay {
public:
    // How the bot drags the knife. Careful: up slowly, easing in to the cut, held still there for the last
    // cut, lifted in the green zone, and the next stroke only once the knife is back at rest. Human: up at
    // about a screen height per second, slowing only for the last stretch, a flick into the green zone
    // and lifted at once; a pause of 0.2-0.5 s, then the knife grabbed on its way back to rest.
    enum class Finger { Careful, Human };

    Autoplay(Engine::Application& app, std::int64_t orders, std::ostream& out,
             Finger finger = Finger::Careful);

    // Frames (a minute of game time) a level may stay in one state of a stroke before the run stops as
    // making no progress.
    int stalledStrokeFrames = 3600;

    // Call before every frame. Throws std::runtime_error naming the order when the level makes no progress.
    void BeforeFrame();
    bool Done() const { return _done; }

private:
    enum class Stroke { Waiting, Dragging, Lifting };
    struct Purchase {
        bool material;  ///< A gem material, else a gem shape.
        std::string name;
    };

    // Per screen; each returns after queueing at most one input action.
    void OnWelcome();
    void OnOrders();
    void OnShop();
    void OnRawStones();
    void OnLevel();
    void OnJewelry();

    // Presses over the centre of `target`'s rect now and releases it on the next call of BeforeFrame;
    // false (and nothing pressed) when the target is missing, inactive or a button that is not usable.
    bool Tap(Engine::GameObject* target);
    bool Tap(const char* objectName);
    void PlayKnife();
    void ReportScoredOrder();
    // One line for a level taken up where it was left: order, cuts, face and the rebuilt stone.
    void ReportResumedLevel();
    // Names the order being cut and the stroke's state.
    std::string StalledLevelMessage() const;
    bool InterstitialShowing() const;

    Engine::Application& _app;
    std::int64_t _orders;
    Finger _finger;
    std::ostream& _out;
    std::int64_t _scored = 0;
    bool _done = false;

    // The screen being played: its canvas, which is destroyed with it (a reload of the same scene too).
    Engine::Ref<Engine::GameObject> _screen;
    int _screenFrames = 0;
    bool _acted = false;  ///< This screen's leaving action was taken; waiting for the next screen.
    bool _releasePending = false;
    int _cooldown = 0;              ///< Frames to wait before the next action.
    std::uint64_t _saveNotice = 0;  ///< The last failed save's notice seen.
    int _failureFrames = -1;        ///< Frames on this screen since a save failed; -1 when none did.

    std::vector<Purchase> _shopping;
    bool _buyTapped = false;
    std::string _picked;  ///< The raw stone the wheel was confirmed on.
    int _targetStone = -1;
    int _swipeFrames = 0;
    bool _levelReported = false;
    bool _resumeReported = false;

    Stroke _stroke = Stroke::Waiting;
    Engine::Vector2 _fingerAt;
    int _strokeFrames = 0;
    int _strokeStateFrames = 0;  ///< Frames of the level in the stroke's current state.
    int _heldFrames = 0;         ///< Frames the knife plane has been at the cut height.
    float _cutHeight = 0;        ///< World height of the gem's lowest point on this face.
    int _pauseFrames = 0;        ///< The human finger's rest before its next stroke.
    Engine::Random _pauses{19};
};
