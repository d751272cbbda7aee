// Runs the self-playing game against its own data directory the hard way and checks what it keeps.
//
//   progress_check crash LAPIDARY DIR KILLS [SEED]
//     KILLS times: starts the game playing orders, kills it with SIGKILL after a random moment, then
//     checks the data directory: the preferences database passes its integrity check, every catalogue
//     file parses (for a file with a save left pending in the journal, the file that save makes), analytics
//     lines are whole or cut short but never glued, and the cash equals the revenues of the completed orders
//     minus the prices of everything bought. A last run without a kill must finish what was pending and leave
//     no temporary files behind.
//   progress_check check DIR
//     The checks of one crash run on a data directory left by any run.
//   progress_check second-copy LAPIDARY DIR
//     While one copy plays, a second one on the same data directory must refuse to start with status 2,
//     also after the lock file was deleted and from another directory its store is linked into.
//   progress_check resume LAPIDARY DIR
//     Kills the game with SIGKILL in a level after k cuts (k from a short table), starts it again and
//     checks that it takes the level up where it was left: the same order, the same face and a stone
//     rebuilt to the saved volume and vertex count.
//   progress_check pending-start LAPIDARY DIR
//     A purchase whose catalogue file could not be replaced is left in the journal; a start of the game
//     must write the file out and clear the journal, on its own, before anything saves again.
//   progress_check soak LAPIDARY DIR ORDERS
//     Plays ORDERS orders in one run and reports the resident memory and the CPU time per order of the
//     first and the last 100 orders; fails when memory grew by more than 10 % or the last orders took
//     more than 1.5 times as long.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "content/Catalogues.h"
#include "content/LevelScene.h"
#include "engine/platform/NativeFileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class CheckFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

void Require(bool condition, const std::string& what) {
    if (!condition) {
        throw CheckFailed(what);
    }
}

// Starts the game with stdout to `out` (or /dev/null when -1) and stderr to /dev/null.
pid_t Start(const std::vector<std::string>& args, int out = -1) {
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(out >= 0 ? out : null, 1);
        ::dup2(null, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    Require(pid > 0, "cannot start the game");
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The database as the next start opens it (rolling back a transaction the kill cut short): integrity
// and the journal's rows.
struct Database {
    explicit Database(const fs::path& path) {
        Require(sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK,
                "cannot open " + path.string());
    }
    ~Database() { sqlite3_close(handle); }

    std::vector<std::vector<std::string>> Rows(const char* sql) const {
        sqlite3_stmt* statement = nullptr;
        Require(sqlite3_prepare_v2(handle, sql, -1, &statement, nullptr) == SQLITE_OK,
                std::string(sql) + ": " + sqlite3_errmsg(handle));
        std::vector<std::vector<std::string>> rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                const auto* data = static_cast<const char*>(sqlite3_column_blob(statement, i));
                row.emplace_back(data != nullptr ? data : "",
                                 static_cast<size_t>(sqlite3_column_bytes(statement, i)));
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(statement);
        return rows;
    }

    sqlite3* handle = nullptr;
};

// Names of the entries the game ships as owned: buying them again is not what the cash paid for.
struct Authored {
    std::set<std::string> materials;
    std::set<std::string> shapes;
};

Authored AuthoredOwnership() {
    Content::Catalogues::Register();
    Authored owned;
    for (const auto& m : Content::Catalogues::GemMaterials()->All()) {
        if (m->buyed) {
            owned.materials.insert(m->name);
        }
    }
    for (const auto& s : Content::Catalogues::GemShapes()->All()) {
        if (s->buyed) {
            owned.shapes.insert(s->name);
        }
    }
    return owned;
}

// Checks the directory as the next start of the game would find it; returns the cash.
long long CheckDirectory(const fs::path& dir, const Authored& authored, bool expectNothingPending) {
    const fs::path prefs = dir / "prefs.sqlite";
    if (!fs::exists(prefs)) {
        return 0;  // killed before it opened the store
    }
    std::set<std::string> pending;
    {
        Database database(prefs);
        const auto integrity = database.Rows("PRAGMA integrity_check");
        Require(integrity.size() == 1 && integrity[0][0] == "ok", "prefs.sqlite fails its integrity check");
        const bool journal =
            !database.Rows("SELECT 1 FROM sqlite_master WHERE name = 'pending_files'").empty();
        for (const auto& row : journal ? database.Rows("SELECT name FROM pending_files")
                                       : std::vector<std::vector<std::string>>()) {
            Require(!expectNothingPending, row[0] + " is still pending after a full run");
            pending.insert(row[0]);
        }
    }
    if (!pending.empty()) {
        // A change of a file's end is read as the whole file it makes, as the game reads it.
        const Engine::NativeFileSystem files(dir);
        const Engine::SqlitePreferenceStore store(prefs);
        for (const std::string& name : pending) {
            std::optional<std::string> contents;
            try {
                contents = store.PendingContents(name, files);
            } catch (const std::exception& error) {
                Require(false, error.what());
            }
            Require(contents && nlohmann::json::accept(*contents),
                    "the pending contents of " + name + " do not parse");
        }
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        // A file whose end the kill cut short is whole again from its journal entry.
        if (entry.path().extension() == ".json" && !pending.contains(name)) {
            Require(nlohmann::json::accept(ReadFile(entry.path())), name + " does not parse");
        }
        if (expectNothingPending) {
            Require(name.find(".tmp-") == std::string::npos, "temporary file " + name + " left behind");
        }
    }
    if (fs::exists(dir / "analytics.jsonl")) {
        std::istringstream lines(ReadFile(dir / "analytics.jsonl"));
        std::string line;
        while (std::getline(lines, line)) {
            // A line cut short by the kill is allowed; two events on one line are not.
            Require(nlohmann::json::accept(line) || line.find("}{") == std::string::npos,
                    "analytics.jsonl has events glued together: " + line);
        }
    }

    // The books, read the way the game reads them (a pending save counts over its file).
    Engine::Platform::SetFiles(std::make_unique<Engine::NativeFileSystem>(dir));
    Engine::Platform::SetPreferences(std::make_unique<Engine::SqlitePreferenceStore>(prefs));
    Content::Catalogues::Register();
    auto orders = Content::Catalogues::AcceptedOrders();
    auto materials = Content::Catalogues::GemMaterials();
    auto shapes = Content::Catalogues::GemShapes();
    orders->Load();
    materials->Load();
    shapes->Load();
    long long expected = 0;
    // Every kOrdersToPrize-th completed order won exactly one prize, the others none; a won entry is
    // owned without being paid for.
    std::set<std::string> won;
    long long completed = 0;
    for (const auto& order : orders->All()) {
        if (!order->completed) {
            Require(order->prize.empty() && order->prizeCash == 0, "an unpaid order holds a prize");
            continue;
        }
        ++completed;
        expected += order->revenue + order->prizeCash;
        const bool prized = !order->prize.empty() || order->prizeCash > 0;
        Require(prized == (completed % Content::kOrdersToPrize == 0),
                "completed order " + std::to_string(completed) + (prized ? " won a prize" : " won no prize"));
        Require(order->prize.empty() || order->prizeCash == 0, "an order won two prizes");
        if (!order->prize.empty()) {
            Require(won.insert(order->prize).second, order->prize + " was won twice");
        }
    }
    auto owned = [&](const auto& list, const std::set<std::string>& shipped) {
        for (const auto& entry : list) {
            if (entry->buyed && !shipped.contains(entry->name) && !won.erase(entry->name)) {
                expected -= entry->cost;
            }
        }
    };
    owned(materials->All(), authored.materials);
    owned(shapes->All(), authored.shapes);
    Require(won.empty(), "a prize won is not owned: " + (won.empty() ? std::string() : *won.begin()));
    const float cash = Engine::Platform::Preferences().GetFloat("cashAmount", 0.0f);
    Engine::Platform::Reset();
    Require(std::isfinite(cash) && static_cast<double>(cash) == static_cast<double>(expected),
            "cash " + std::to_string(cash) + " is not revenues minus purchases " + std::to_string(expected));
    return expected;
}

// One progress line at most every few seconds, so a long run shows it is moving.
class ProgressLine {
public:
    template <class Print>
    void Maybe(Print print) {
        const auto now = Clock::now();
        if (now - _last >= std::chrono::seconds(5)) {
            _last = now;
            print();
            std::cout.flush();
        }
    }

private:
    Clock::time_point _last = Clock::now();
};

int Crash(const std::string& game, const fs::path& dir, int kills, unsigned seed) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const Authored authored = AuthoredOwnership();
    std::mt19937 random(seed);
    // Up to a few orders into a run: a start costs about 0.1 s and an order about 0.05 s.
    std::uniform_int_distribution<int> delayMs(0, 500);
    int finishedEarly = 0;
    long long cash = 0;
    std::cout << "crash: " << kills
              << " kills, each 0-500 ms into a run; the books must balance after every one" << std::endl;
    ProgressLine progress;
    for (int run = 0; run < kills; ++run) {
        const pid_t pid =
            Start({game, "--headless", "--autoplay", "--orders", "1000000", "--seed",
                   std::to_string(seed + static_cast<unsigned>(run)), "--data-dir", dir.string()});
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        ::kill(pid, SIGKILL);
        const int status = Wait(pid);
        if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
            ++finishedEarly;
            Require(
                WIFEXITED(status) && WEXITSTATUS(status) == 0,
                "run " + std::to_string(run) + " failed on its own (status " + std::to_string(status) + ")");
        }
        try {
            cash = CheckDirectory(dir, authored, false);
        } catch (const CheckFailed& e) {
            throw CheckFailed("after kill " + std::to_string(run + 1) + ": " + e.what());
        }
        progress.Maybe(
            [&] { std::cout << "crash: " << run + 1 << " of " << kills << " kills, books balanced\n"; });
    }
    // A run to its end: it finishes what the kills left pending.
    const int status = Wait(Start(
        {game, "--headless", "--autoplay", "--orders", "1", "--seed", "1", "--data-dir", dir.string()}));
    Require(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the run after the kills failed");
    cash = CheckDirectory(dir, authored, true);
    std::cout << "crash: " << kills << " kills (" << finishedEarly
              << " runs ended first), books balanced after each; cash " << cash << "\n";
    return 0;
}

// The saved level in progress as the next start reads it: a pending copy in the journal first.
std::optional<nlohmann::json> CutRecordOf(const fs::path& dir) {
    const fs::path file = dir / "CutInProgress.json";
    std::string text;
    if (fs::exists(dir / "prefs.sqlite")) {
        const Database database(dir / "prefs.sqlite");
        if (!database.Rows("SELECT 1 FROM sqlite_master WHERE name = 'pending_files'").empty()) {
            for (const auto& row :
                 database.Rows("SELECT contents FROM pending_files WHERE name = 'CutInProgress.json'")) {
                text = row[0];
            }
        }
    }
    if (text.empty() && fs::exists(file)) {
        text = ReadFile(file);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    return nlohmann::json::parse(text);
}

int Resume(const std::string& game, const fs::path& dir) {
    const std::string seed = "7";
    for (const std::size_t cuts : {std::size_t{1}, std::size_t{20}}) {
        const std::string what = "killed after " + std::to_string(cuts) + " cuts: ";
        fs::remove_all(dir);
        fs::create_directories(dir);
        const pid_t pid = Start(
            {game, "--headless", "--autoplay", "--orders", "1", "--seed", seed, "--data-dir", dir.string()});
        const auto deadline = Clock::now() + std::chrono::seconds(30);
        for (;;) {
            Require(Clock::now() < deadline, what + "no record of the cuts within 30 s");
            const fs::path file = dir / "CutInProgress.json";
            if (fs::exists(file)) {
                const std::string text = ReadFile(file);
                const auto record = nlohmann::json::parse(text, nullptr, false);
                if (!record.is_discarded() && record["planes"].size() >= cuts) {
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        ::kill(pid, SIGKILL);
        Require(WIFSIGNALED(Wait(pid)), what + "the game ended before the kill");
        const std::optional<nlohmann::json> saved = CutRecordOf(dir);
        Require(saved.has_value(), what + "no saved record");

        char outName[] = "/tmp/lapidary-resume-XXXXXX";
        const int out = ::mkstemp(outName);
        Require(out >= 0, "cannot make a temporary file");
        const int status = Wait(Start(
            {game, "--headless", "--autoplay", "--orders", "1", "--seed", seed, "--data-dir", dir.string()},
            out));
        ::close(out);
        const std::string lines = ReadFile(outName);
        ::unlink(outName);
        Require(WIFEXITED(status) && WEXITSTATUS(status) == 0, what + "the run after the kill failed");
        std::istringstream in(lines);
        std::string line;
        std::optional<nlohmann::json> resumed;
        bool scored = false;
        while (std::getline(in, line)) {
            const auto json = nlohmann::json::parse(line, nullptr, false);
            if (json.contains("resumed")) {
                resumed = json;
            } else if (json.contains("order")) {
                scored = scored || (resumed && json["order"] == (*saved)["order"]);
            }
        }
        Require(resumed.has_value(), what + "the level was not resumed:\n" + lines);
        Require((*resumed)["resumed"] == (*saved)["order"], what + "another order was resumed");
        Require((*resumed)["cuts"] == (*saved)["planes"].size(), what + "not every saved cut was made again");
        Require((*resumed)["face"] == (*saved)["face"], what + "resumed at another face");
        Require((*resumed)["vertices"] == (*saved)["vertices"] && (*resumed)["volume"] == (*saved)["volume"],
                what + "the stone differs: " + resumed->dump() + " against " + saved->dump());
        Require(scored, what + "the resumed order was not scored:\n" + lines);
        Require(!CutRecordOf(dir).has_value(), what + "the record outlived its scored order");
        std::cout << "resume: " << what << resumed->dump() << "\n";
    }
    return 0;
}

int SecondCopy(const std::string& game, const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    const pid_t first = Start(
        {game, "--headless", "--autoplay", "--orders", "1000000", "--seed", "1", "--data-dir", dir.string()});
    // The first copy holds the lock once it has opened the store.
    for (int i = 0; i < 500 && !fs::exists(dir / "prefs.sqlite"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const int status = Wait(Start({game, "--headless", "--frames", "1", "--data-dir", dir.string()}));
    // Nor can the store be reached through a link from another directory, or once the lock file is gone.
    const fs::path linked = dir.string() + "-linked";
    fs::remove_all(linked);
    fs::create_directories(linked);
    fs::create_symlink(dir / "prefs.sqlite", linked / "prefs.sqlite");
    const int throughLink = Wait(Start({game, "--headless", "--frames", "1", "--data-dir", linked.string()}));
    fs::remove(dir / "lapidary.lock");
    const int withoutLockFile =
        Wait(Start({game, "--headless", "--frames", "1", "--data-dir", dir.string()}));
    ::kill(first, SIGKILL);
    Wait(first);
    fs::remove_all(linked);
    Require(WIFEXITED(status) && WEXITSTATUS(status) == 2,
            "the second copy did not exit with status 2 (status " + std::to_string(status) + ")");
    Require(WIFEXITED(throughLink) && WEXITSTATUS(throughLink) == 2,
            "a copy on the store linked from another directory did not exit with status 2");
    Require(WIFEXITED(withoutLockFile) && WEXITSTATUS(withoutLockFile) == 2,
            "a copy started after the lock file was deleted did not exit with status 2");
    // Once the first is gone, the directory is free again.
    const int after = Wait(Start({game, "--headless", "--frames", "1", "--data-dir", dir.string()}));
    Require(WIFEXITED(after) && WEXITSTATUS(after) == 0,
            "the directory stayed locked after the first copy ended");
    std::cout << "second copy: refused with status 2\n";
    return 0;
}

// The first gem material the game does not ship as owned, bought with a commit whose file replace
// fails (a directory stands in the file's place), then a start of the game that saves nothing itself.
int PendingAtStart(const std::string& game, const fs::path& dir) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::string bought;
    {
        Engine::Platform::SetFiles(std::make_unique<Engine::NativeFileSystem>(dir));
        Engine::Platform::SetPreferences(
            std::make_unique<Engine::SqlitePreferenceStore>(dir / "prefs.sqlite"));
        Content::Catalogues::Register();
        auto materials = Content::Catalogues::GemMaterials();
        materials->Load();
        for (const auto& m : materials->All()) {
            if (!m->buyed) {
                m->buyed = true;
                bought = m->name;
                break;
            }
        }
        Require(!bought.empty(), "every gem material is owned from the start");
        fs::create_directories(dir / "GemMaterials.json");
        const Engine::FloatChange cash{"cashAmount", 5};
        materials->SaveWith(std::span(&cash, 1));
        Engine::Platform::Reset();
    }
    Require(Database(dir / "prefs.sqlite").Rows("SELECT name FROM pending_files").size() == 1,
            "the purchase did not stay pending");
    fs::remove(dir / "GemMaterials.json");

    const int status = Wait(Start({game, "--headless", "--frames", "1", "--data-dir", dir.string()}));
    Require(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the start failed");
    Require(Database(dir / "prefs.sqlite").Rows("SELECT name FROM pending_files").empty(),
            "the start left the save pending");
    Require(fs::is_regular_file(dir / "GemMaterials.json"), "the start did not write GemMaterials.json");
    const nlohmann::json written = nlohmann::json::parse(ReadFile(dir / "GemMaterials.json"));
    bool owned = false;
    for (const auto& m : written["list"]) {
        owned = owned || (m["name"] == bought && m["buyed"] == true);
    }
    Require(owned, "GemMaterials.json does not hold the purchase of " + bought);
    std::cout << "pending at start: " << bought << " written out\n";
    return 0;
}

long ResidentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

// The CPU time (user and system) the process has used so far, in seconds: the time an order costs
// without the waits of fsync, which make wall time noisy.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // Fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i >= 12) {
            ticks += std::stod(field);
        }
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

int Soak(const std::string& game, const fs::path& dir, int orders) {
    Require(orders >= 200, "a soak needs at least 200 orders");
    fs::remove_all(dir);
    fs::create_directories(dir);
    int pipeFds[2];
    Require(::pipe(pipeFds) == 0, "cannot make a pipe");
    // An order takes some 3,500 frames: lift the default frame limit.
    const pid_t pid = Start({game, "--headless", "--autoplay", "--orders", std::to_string(orders), "--seed",
                             "7", "--frames", std::to_string(20'000LL * orders), "--data-dir", dir.string()},
                            pipeFds[1]);
    ::close(pipeFds[1]);
    std::cout << "soak: " << orders
              << " orders in one run; passes when the last 100 take at most 1.5 times as long as orders 2-101"
                 " and peak memory grows by at most 10 %"
              << std::endl;
    ProgressLine progress;
    FILE* out = ::fdopen(pipeFds[0], "r");
    std::vector<double> orderSeconds;
    std::vector<long> orderKiB;
    double last = CpuSeconds(pid);
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, out) != nullptr) {
        const auto line = nlohmann::json::parse(buffer, nullptr, false);
        if (line.is_discarded() || !line.contains("order")) {
            continue;
        }
        const double now = CpuSeconds(pid);
        orderSeconds.push_back(now - last);
        orderKiB.push_back(ResidentKiB(pid));
        last = now;
        progress.Maybe([&] {
            std::cout << "soak: " << orderSeconds.size() << " of " << orders << " orders, resident "
                      << orderKiB.back() << " KiB\n";
        });
    }
    std::fclose(out);
    const int status = Wait(pid);
    Require(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the soak run failed");
    Require(static_cast<int>(orderSeconds.size()) == orders, "fewer orders than asked for were scored");
    auto mean = [](const std::vector<double>& v, size_t from, size_t to) {
        double sum = 0;
        for (size_t i = from; i < to; ++i) {
            sum += v[i];
        }
        return sum / static_cast<double>(to - from);
    };
    auto peak = [](const std::vector<long>& v, size_t from, size_t to) {
        long most = 0;
        for (size_t i = from; i < to; ++i) {
            most = std::max(most, v[i]);
        }
        return most;
    };
    const size_t n = orderSeconds.size();
    // The first order also pays for the start; leave it out of the timing.
    const double firstMs = 1000 * mean(orderSeconds, 1, 101);
    const double lastMs = 1000 * mean(orderSeconds, n - 100, n);
    const long firstKiB = peak(orderKiB, 0, 100);
    const long lastKiB = peak(orderKiB, n - 100, n);
    std::printf(
        "soak: %d orders; CPU time per order %.1f ms (orders 2-101) and %.1f ms (last 100), ratio %.2f;"
        " peak resident %ld KiB (first 100) and %ld KiB (last 100), growth %.1f %%\n",
        orders, firstMs, lastMs, lastMs / firstMs, firstKiB, lastKiB,
        100.0 * static_cast<double>(lastKiB - firstKiB) / static_cast<double>(firstKiB));
    const bool ok =
        lastMs <= 1.5 * firstMs && static_cast<double>(lastKiB) <= 1.1 * static_cast<double>(firstKiB);
    if (!ok) {
        std::printf("soak: targets missed (last 100 within 1.5x, memory within 10 %%)\n");
    }
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 4 && args[0] == "crash") {
            return Crash(args[1], args[2], std::stoi(args[3]),
                         args.size() > 4 ? static_cast<unsigned>(std::stoul(args[4])) : 1u);
        }
        if (args.size() == 2 && args[0] == "check") {
            const long long cash = CheckDirectory(args[1], AuthoredOwnership(), false);
            std::cout << "check: books balanced; cash " << cash << "\n";
            return 0;
        }
        if (args.size() == 3 && args[0] == "resume") {
            return Resume(args[1], args[2]);
        }
        if (args.size() == 3 && args[0] == "second-copy") {
            return SecondCopy(args[1], args[2]);
        }
        if (args.size() == 3 && args[0] == "pending-start") {
            return PendingAtStart(args[1], args[2]);
        }
        if (args.size() == 4 && args[0] == "soak") {
            return Soak(args[1], args[2], std::stoi(args[3]));
        }
    } catch (const std::exception& e) {
        std::cerr << "progress_check: " << e.what() << "\n";
        return 1;
    }
    std::cerr << "usage: progress_check crash LAPIDARY DIR KILLS [SEED] | check DIR | resume LAPIDARY DIR"
                 " | second-copy LAPIDARY DIR | pending-start LAPIDARY DIR | soak LAPIDARY DIR ORDERS\n";
    return 2;
}
