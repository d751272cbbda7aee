/*
 * Watches a running game and turns its purchases and scored orders into JSON lines, each with a
 * hash of the game's state. AfterFrame compares the cash, the owned items and the presence of the
 * finish panel with what it kept from its previous call, so it has to be called after each frame
 * to place a line at the right one. ScoredOrderLines builds the text for a finished order from the
 * order and the objects in the scene. StateHash ties the text to the clock, the random generator,
 * the cash and the scene.
 */
#include "app/lapidary/PlayReport.h"

#include <cstring>
#include <nlohmann/json.hpp>

#include "content/Catalogues.h"
#include "core/data/PlayerPreferences.h"
#include "core/movement/RotateByFaces.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "game/MeshCutterV2.h"
#include "game/action_chain/Prize.h"

namespace {
// Float bits, exactly (std::bit_cast is missing from the browser build's library).
std::uint32_t FloatBits(float f) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}
// The starting value and multiplier of 64-bit FNV-1a.
constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

// Feeds the eight bytes lowest first by shifting, so the result does not depend on the machine's
// byte order.
void Mix(std::uint64_t& hash, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) {
        hash = (hash ^ ((value >> (8 * i)) & 0xFF)) * kFnvPrime;
    }
}
}  // namespace

// The order of the values is part of the result. Adding, dropping or moving one changes every
// hash, and those kept in existing records no longer match.
std::uint64_t PlayReport::StateHash(std::string_view text) const {
    std::uint64_t hash = kFnvOffset;
    const Engine::Clock& clock = _app.world().GetClock();
    Mix(hash, static_cast<std::uint64_t>(clock.FrameCount()));
    Mix(hash, static_cast<std::uint64_t>(clock.PhysicsStepCount()));
    Mix(hash, Engine::Random::Shared().Fingerprint());
    // The exact bits, so a difference too small for the rounded cash in the lines still shows.
    Mix(hash, FloatBits(Core::Data::PlayerPreferences::GetCashAmount()));
    for (const char c : _app.world().ActiveSceneName()) {
        hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
    }
    // Without a separator, scene "Ab" with text "c" would hash like scene "A" with text "bc". The
    // byte 0xFF does not occur in UTF-8.
    hash = (hash ^ 0xFF) * kFnvPrime;  // the scene's name ends
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * kFnvPrime;
    }
    return hash;
}

// The prefixes keep a material and a shape of the same name apart. AfterFrame builds the same keys
// for its lookups, so they must change together.
std::set<std::string> PlayReport::Owned() const {
    std::set<std::string> owned;
    for (const auto& m : Content::Catalogues::GemMaterials()->All()) {
        if (m && m->buyed) {
            owned.insert("m:" + m->name);
        }
    }
    for (const auto& s : Content::Catalogues::GemShapes()->All()) {
        if (s && s->buyed) {
            owned.insert("s:" + s->name);
        }
    }
    return owned;
}

// An order without a named prize pays its cash amount. A name is looked up among the shapes first,
// so one found in both catalogues counts as a shape; one found in neither keeps its name with kind
// None and value 0.
Game::ActionChain::Prize PlayReport::WonPrize(const Models::Items::Order& order) {
    using Game::ActionChain::Prize;
    if (order.prize.empty()) {
        return Prize{Prize::Kind::Cash, "", order.prizeCash};
    }
    auto shapes = Content::Catalogues::GemShapes();
    shapes->Load();
    if (const auto shape = shapes->Get(std::string_view(order.prize))) {
        return Prize{Prize::Kind::GemShape, shape->name, shape->cost};
    }
    auto materials = Content::Catalogues::GemMaterials();
    materials->Load();
    if (const auto material = materials->Get(std::string_view(order.prize))) {
        return Prize{Prize::Kind::GemMaterial, material->name, material->cost};
    }
    return Prize{Prize::Kind::None, order.prize, 0};
}

// Reports the order accepted last, or nothing when there is none. The stone picked is taken to be
// the order's own, so "picked" and "rawStone" are equal here; the other overload lets the caller
// name another.
std::vector<std::string> PlayReport::ScoredOrderLines() const {
    auto accepted = Content::Catalogues::AcceptedOrders();
    accepted->Load();
    if (accepted->Count() == 0) {
        return {};
    }
    const auto& order = *accepted->GetLast();
    return ScoredOrderLines(_app.world(), order, order.rawStoneShape ? order.rawStoneShape->name : "");
}

// Gives one line for the order and a second when it has a prize. Without a stone holder or a
// cutter in the scene the counts stay 0, and absent shapes or materials become empty names.
std::vector<std::string> PlayReport::ScoredOrderLines(Engine::World& world, const Models::Items::Order& order,
                                                      std::string_view picked) {
    std::vector<std::string> lines;
    int faces = 0;
    int cuts = 0;
    if (Engine::GameObject* holder = world.Find("Stone Holder")) {
        faces = holder->GetComponent<Core::Movement::RotateByFaces>()->GetFacesAmount();
    }
    for (Engine::GameObject* knife : world.FindGameObjectsWithTag("Slicer")) {
        if (auto* cutter = knife->GetComponent<Game::MeshCutterV2>()) {
            // Overwrites and does not add up: among several knives, the last one with a cutter
            // gives the count.
            cuts = cutter->CutsMade();
        }
    }
    // The ordered type keeps the keys as inserted. The text goes into the hash, so reordering them
    // changes it.
    nlohmann::ordered_json line;
    line["order"] = order.hash;
    line["gemShape"] = order.gemShape ? order.gemShape->name : "";
    line["gemMaterial"] = order.gemMaterial ? order.gemMaterial->name : "";
    line["rawStone"] = order.rawStoneShape ? order.rawStoneShape->name : "";
    line["picked"] = picked;
    line["faces"] = faces;
    line["cuts"] = cuts;
    line["accuracy"] = order.accuracy;
    line["revenue"] = order.revenue;
    line["cash"] = Engine::Mathf::RoundToInt(Core::Data::PlayerPreferences::GetCashAmount());
    lines.push_back(line.dump());
    // A cash prize of 50 without a name gives "prize" as "cash" and "value" as 50; an order with
    // neither gets no second line.
    if (!order.prize.empty() || order.prizeCash > 0) {
        const Game::ActionChain::Prize won = WonPrize(order);
        nlohmann::ordered_json prize;
        prize["prize"] = order.prize.empty() ? "cash" : order.prize;
        prize["kind"] = Game::ActionChain::Prize::KindName(won.kind);
        prize["value"] = won.value;
        prize["cash"] = line["cash"];
        lines.push_back(prize.dump());
    }
    return lines;
}

std::vector<PlayReport::Line> PlayReport::AfterFrame() {
    std::vector<Line> lines;
    const auto add = [&](std::string text) {
        // Hashed in its own statement, before the text is moved away below.
        const std::uint64_t hash = StateHash(text);
        lines.push_back({_app.world().GetClock().FrameCount(), std::move(text), hash});
    };
    const float cash = Core::Data::PlayerPreferences::GetCashAmount();
    // The first call only notes the starting state, so items owned from an earlier run are not
    // reported as bought.
    if (!_started) {
        _started = true;
        _cash = cash;
        _owned = Owned();
    } else if (cash != _cash) {
        const std::set<std::string> owned = Owned();
        // A purchase is a fall in cash together with an item that was not owned before. When cash
        // rises, only the kept values are refreshed.
        if (cash < _cash) {
            for (const auto& m : Content::Catalogues::GemMaterials()->All()) {
                if (m && m->buyed && !_owned.contains("m:" + m->name)) {
                    add(nlohmann::ordered_json{
                        {"bought", m->name}, {"cost", m->cost}, {"cash", Engine::Mathf::RoundToInt(cash)}}
                            .dump());
                }
            }
            for (const auto& s : Content::Catalogues::GemShapes()->All()) {
                if (s && s->buyed && !_owned.contains("s:" + s->name)) {
                    add(nlohmann::ordered_json{
                        {"bought", s->name}, {"cost", s->cost}, {"cash", Engine::Mathf::RoundToInt(cash)}}
                            .dump());
                }
            }
        }
        // Updated after both loops, which still need the earlier set to tell what is new.
        _cash = cash;
        _owned = owned;
    }
    const bool finished = _app.world().Find("Finish Panel") != nullptr;
    // Reports once, on the first frame that shows the panel. The flag follows the panel below, so
    // it clears when the panel goes and the next order is reported again.
    if (finished && !_orderReported) {
        for (std::string& text : ScoredOrderLines()) {
            add(std::move(text));
        }
    }
    _orderReported = finished;
    return lines;
}
