/*
 * Converts a cut record to and from JSON and manages its stored copy. Text and Parse mirror each
 * other, with Parse checking each member it reads before using it. Load takes a pending copy or
 * the file and turns unreadable or damaged content into "no record", and Resumable adds the test
 * against the last accepted order. Load and Discard log their failures, while Save lets them reach
 * the caller.
 */
#include "game/progress/CutRecord.h"

#include <cmath>
#include <exception>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/PreferenceStore.h"

namespace Game::Progress {

namespace {

using Json = nlohmann::json;

constexpr std::size_t kMaxPlanes = 100000;  ///< far above any level's cuts

// The limit lies just below the largest float, so the narrowing cast cannot overflow: 1e39 is
// finite as a double but is refused here.
float FiniteFloat(const Json& value, const char* what) {
    if (!value.is_number()) {
        throw std::runtime_error(std::string(what) + " is not a number");
    }
    const double number = value.get<double>();
    if (!std::isfinite(number) || std::fabs(number) > 3.4e38) {
        throw std::runtime_error(std::string(what) + " is not a finite float");
    }
    return static_cast<float>(number);
}

// Accepts JSON integers only, so 3.0 is refused as well as "3". Reading through 64 bits lets a
// value such as 3000000000 be seen as too large before it is narrowed.
int Whole(const Json& value, const char* what) {
    if (!value.is_number_integer()) {
        throw std::runtime_error(std::string(what) + " is not a whole number");
    }
    const auto number = value.get<std::int64_t>();
    if (number < INT32_MIN || number > INT32_MAX) {
        throw std::runtime_error(std::string(what) + " is out of range");
    }
    return static_cast<int>(number);
}

// The result refers into `object`, so it must not outlive it. Parse has already made sure that
// `object` is a JSON object.
const Json& Member(const Json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end()) {
        throw std::runtime_error(std::string("no \"") + name + "\"");
    }
    return *it;
}

}  // namespace

std::string CutRecord::Text() const {
    Json out = Json::object();
    out["order"] = order;
    out["rawStone"] = rawStone;
    out["face"] = face;
    Json list = Json::array();
    for (const Engine::Plane& plane : planes) {
        // A plane with normal (0, 1, 0) and distance 2 becomes [0.0,1.0,0.0,2.0]. Parse reads the
        // four numbers by position, so both sides must keep this order.
        list.push_back(Json::array({plane.normal.x, plane.normal.y, plane.normal.z, plane.distance}));
    }
    out["planes"] = std::move(list);
    out["volume"] = volume;
    out["vertices"] = vertices;
    return out.dump();
}

// Stops at the first problem found and returns nothing partial. Members it does not ask for are
// ignored.
CutRecord CutRecord::Parse(std::string_view text) {
    Json in;
    try {
        in = Json::parse(text);
    } catch (const Json::exception& error) {
        throw std::runtime_error(std::string("not valid JSON: ") + error.what());
    }
    if (!in.is_object()) {
        throw std::runtime_error("not a JSON object");
    }
    CutRecord record;
    record.order = Whole(Member(in, "order"), "\"order\"");
    const Json& stone = Member(in, "rawStone");
    if (!stone.is_string()) {
        throw std::runtime_error("\"rawStone\" is not a text");
    }
    record.rawStone = stone.get<std::string>();
    record.face = Whole(Member(in, "face"), "\"face\"");
    // Only the lower bound can be checked here, because the number of faces is not known;
    // CutProgress::Restore clamps the upper end.
    if (record.face < 0) {
        throw std::runtime_error("\"face\" is negative");
    }
    const Json& planes = Member(in, "planes");
    // The size is checked before the loop, so an oversized list is refused without copying any
    // plane.
    if (!planes.is_array() || planes.size() > kMaxPlanes) {
        throw std::runtime_error("\"planes\" is not a list of planes");
    }
    for (const Json& entry : planes) {
        if (!entry.is_array() || entry.size() != 4) {
            throw std::runtime_error("a plane is not [x, y, z, d]");
        }
        Engine::Plane plane;
        plane.normal = Engine::Vector3(FiniteFloat(entry[0], "a plane's normal"),
                                       FiniteFloat(entry[1], "a plane's normal"),
                                       FiniteFloat(entry[2], "a plane's normal"));
        plane.distance = FiniteFloat(entry[3], "a plane's distance");
        record.planes.push_back(plane);
    }
    record.volume = FiniteFloat(Member(in, "volume"), "\"volume\"");
    record.vertices = Whole(Member(in, "vertices"), "\"vertices\"");
    return record;
}

std::optional<CutRecord> CutRecord::Load() {
    Engine::FileSystem& files = Engine::Platform::Files();
    std::optional<std::string> text;
    try {
        text = Engine::Platform::Preferences().Pending(fileName);
        if (!text) {
            text = files.Read(fileName);
        }
    } catch (const std::exception& error) {
        Engine::Log::Warning(std::string("The cut in progress cannot be read: ") + error.what());
        return std::nullopt;
    }
    // Empty text counts as no record rather than as damage, which is what makes the empty
    // replacement written by Discard work.
    if (!text || text->empty()) {
        return std::nullopt;
    }
    try {
        return Parse(*text);
    } catch (const std::exception& error) {
        Engine::Log::Warning(fileName + " is damaged (" + error.what() + "): kept as " + fileName +
                             ".damaged, the cut starts afresh");
        try {
            // The copy is written before the original is dropped. If the write throws, Discard is
            // skipped and the damaged text stays where it was.
            files.Write(fileName + ".damaged", *text);
            Discard();
        } catch (const std::exception& moveError) {
            Engine::Log::Warning(std::string("Could not keep the damaged cut aside: ") + moveError.what());
        }
        return std::nullopt;
    }
}

void CutRecord::Save() const {
    Engine::Platform::Files().WriteWithoutSync(fileName, Text());
}

void CutRecord::Discard() {
    // One try covers both steps: if the commit throws, the file is not removed. Nothing escapes,
    // so Load, CutProgress and the panel can call this without a handler.
    try {
        Engine::PreferenceStore& store = Engine::Platform::Preferences();
        if (store.Pending(fileName)) {
            // Replaced by an empty record, which reads as none, so the pending one cannot come back.
            const Engine::FileChange change{fileName, ""};
            store.Commit({}, std::span(&change, 1), Engine::Platform::Files());
        }
        Engine::Platform::Files().Remove(fileName);
    } catch (const std::exception& error) {
        Engine::Log::Warning(std::string("Could not discard the cut in progress: ") + error.what());
    }
}

bool CutRecord::Continues(const Models::AcceptedOrdersModel& orders) const {
    // Tested first so that GetLast is not asked of an empty list.
    if (orders.Count() == 0) {
        return false;
    }
    const auto& last = orders.GetLast();
    // The null tests come before the members they guard. A record for order 42 with stone "A" is
    // turned down if order 42 is completed or now has stone "B".
    return last && !last->completed && last->hash == order && last->rawStoneShape &&
           last->rawStoneShape->name == rawStone;
}

std::optional<CutRecord> CutRecord::Resumable(Models::AcceptedOrdersModel& orders) {
    std::optional<CutRecord> record = Load();
    // Returns before `orders` is loaded, so callers may rely on the loaded orders only when they
    // get a record back.
    if (!record) {
        return std::nullopt;
    }
    try {
        orders.Load();
    } catch (const std::exception& error) {
        // The stored record is left alone, so a later call can still resume it once the orders
        // load.
        Engine::Log::Warning(std::string("The cut in progress waits: ") + error.what());
        return std::nullopt;
    }
    return record->Continues(orders) ? record : std::nullopt;
}

}  // namespace Game::Progress
