#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/Application.h"

namespace Game::ActionChain {
class Prize;
}
namespace Models::Items {
class Order;
}

// Watches a run after each frame and tells what the self-play prints, whoever plays: a line per purchase
// ({"bought", "cost", "cash"}, when the cash drops and a gem material or shape became owned) and per
// scored order (when the completion panel shows), followed by its prize's ({"prize", "kind", "value",
// "cash"}) when it won one. Each line comes with a hash of the game's state at
// that moment (frame and physics step, the shared generator's state, the cash, the scene, the line): two runs
// whose lines and hashes agree played the same game up to there.
class PlayReport {
public:
    struct Line {
        std::int64_t frame = 0;
        std::string text;
        std::uint64_t hash = 0;
    };

    explicit PlayReport(Engine::Application& app) : _app(app) {}

    // Call after every frame; the lines it made.
    std::vector<Line> AfterFrame();
    // The state's hash now (at a run's end).
    std::uint64_t StateHash(std::string_view text = {}) const;

    // What `order` won, as its catalogues hold it now.
    static Game::ActionChain::Prize WonPrize(const Models::Items::Order& order);
    // The self-play's line for scored `order` in `world` (its stone picked as `picked`), and its prize's
    // when it won one.
    static std::vector<std::string> ScoredOrderLines(Engine::World& world, const Models::Items::Order& order,
                                                     std::string_view picked);

private:
    std::set<std::string> Owned() const;
    // The scored order's line, and the prize's when it won one.
    std::vector<std::string> ScoredOrderLines() const;

    Engine::Application& _app;
    bool _started = false;
    float _cash = 0;
    std::set<std::string> _owned;
    bool _orderReported = false;
};
