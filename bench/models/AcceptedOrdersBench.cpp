// Loading and saving the accepted orders of a long-played game (one order per level played), on disk.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/Catalogues.h"
#include "engine/platform/NativeFileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace {

namespace fs = std::filesystem;

// A data directory holding `count` completed orders drawn from the authored catalogues.
class PlayedGame {
public:
    explicit PlayedGame(int count) {
        std::string pattern = (fs::temp_directory_path() / "lapidary-bench-XXXXXX").string();
        _dir = ::mkdtemp(pattern.data());
        Engine::Platform::SetFiles(std::make_unique<Engine::NativeFileSystem>(_dir));
        Engine::Platform::SetPreferences(
            std::make_unique<Engine::SqlitePreferenceStore>(_dir / Engine::PreferenceStore::storeFileName));
        Content::Catalogues::Register();
        orders = Content::Catalogues::AcceptedOrders();
        auto materials = Content::Catalogues::GemMaterials();
        auto shapes = Content::Catalogues::GemShapes();
        auto jewelryMaterials = Content::Catalogues::JewelryMaterials();
        auto jewelryShapes = Content::Catalogues::JewelryShapes();
        auto stones = Content::Catalogues::RawStoneShapes();
        orders->Fill(Models::AcceptedOrdersModel::List{});
        heapBefore = HeapInUse();
        for (int i = 0; i < count; ++i) {
            auto order = std::make_shared<Models::Items::Order>();
            order->hash = i;
            order->gemMaterial = materials->Get(i % materials->Count());
            order->gemShape = shapes->Get(i % shapes->Count());
            order->jewelryMaterial = jewelryMaterials->Get(i % jewelryMaterials->Count());
            order->jewelryShape = jewelryShapes->Get(i % jewelryShapes->Count());
            order->rawStoneShape = stones->Get(i % stones->Count());
            order->accuracy = 80.5f;
            order->completed = true;
            order->revenue = 400 + i % 300;
            orders->Add(order);
        }
        orders->Save();
    }
    ~PlayedGame() {
        Engine::Platform::Reset();
        fs::remove_all(_dir);
    }

    // Bytes the allocator hands out now.
    static double HeapInUse() { return static_cast<double>(::mallinfo2().uordblks); }

    std::shared_ptr<Models::AcceptedOrdersModel> orders;
    double heapBefore = 0;  ///< Before the orders were made.

private:
    fs::path _dir;
};

// A load while the file is as this catalogue last wrote it: what the game does many times per order.
void BM_LoadUnchangedOrders(benchmark::State& state) {
    PlayedGame game(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        game.orders->Load();
        benchmark::DoNotOptimize(game.orders->Count());
    }
}
BENCHMARK(BM_LoadUnchangedOrders)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// What the catalogue holds after a load served from its last save: the live list and the records the
// file reads back as, per order (bytes in use by the allocator, not resident memory).
void BM_HeldPerLoadedOrder(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    PlayedGame game(count);
    for (auto _ : state) {
        game.orders->Load();
        benchmark::DoNotOptimize(game.orders->Count());
    }
    state.counters["bytesPerOrder"] = (PlayedGame::HeapInUse() - game.heapBefore) / count;
}
BENCHMARK(BM_HeldPerLoadedOrder)->Arg(1000)->Unit(benchmark::kMillisecond);

// A load after another program replaced the file: read and parse.
void BM_LoadChangedOrders(benchmark::State& state) {
    PlayedGame game(static_cast<int>(state.range(0)));
    const std::string text = *Engine::Platform::Files().Read("AcceptedOrders.json");
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Platform::Files().Write("AcceptedOrders.json", text);
        state.ResumeTiming();
        game.orders->Load();
        benchmark::DoNotOptimize(game.orders->Count());
    }
}
BENCHMARK(BM_LoadChangedOrders)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// A save after a change (the last order's accuracy): the journal's entry and the file's end, synced.
// Warm: the catalogue last wrote the file.
void BM_SaveChangedOrders(benchmark::State& state) {
    PlayedGame game(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        game.orders->GetLast()->accuracy += 1;
        game.orders->Save();
    }
}
BENCHMARK(BM_SaveChangedOrders)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond);

// An order accepted and saved, as the order screen does (a load, the order added, a save); the file grows
// by one order per iteration from the count given.
void BM_SaveAcceptedOrder(benchmark::State& state) {
    PlayedGame game(static_cast<int>(state.range(0)));
    const auto model = game.orders->GetLast();
    for (auto _ : state) {
        game.orders->Load();
        game.orders->Add(std::make_shared<Models::Items::Order>(*model));
        game.orders->Save();
    }
}
BENCHMARK(BM_SaveAcceptedOrder)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

// The first save after a start: the file read and parsed, then one order added and saved (cold: nothing
// of the file known yet).
void BM_FirstSaveAfterStart(benchmark::State& state) {
    PlayedGame game(static_cast<int>(state.range(0)));
    const auto model = game.orders->GetLast();
    for (auto _ : state) {
        state.PauseTiming();
        auto fresh = std::make_shared<Models::AcceptedOrdersModel>("AcceptedOrders");
        state.ResumeTiming();
        fresh->Load();
        fresh->Add(std::make_shared<Models::Items::Order>(*model));
        fresh->Save();
    }
}
BENCHMARK(BM_FirstSaveAfterStart)->Arg(100)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
