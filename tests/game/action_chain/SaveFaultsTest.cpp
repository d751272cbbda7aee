// A reward (order completed + cash deposited) and a purchase (cash withdrawn + shape owned) with a write
// failing at each of their save points, on the real stores: the pair must come out whole or not at all,
// after the next start too, and a failure the player has to know about must be noted.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/data/PlayerPreferences.h"
#include "engine/platform/NativeFileSystem.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SaveError.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/scene/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/action_chain/GetReward.h"
#include "management/OrderFactory.h"
#include "models/AcceptedOrdersModel.h"
#include "models/GemShapesModel.h"
#include "tests/support/WorldTest.h"
#include "ui/ShopGemShapeItem.h"

namespace {

using Core::Data::PlayerPreferences;
namespace fs = std::filesystem;

// Native files whose Write of one name can be made to fail, or to run something once it succeeded.
class FaultyFiles final : public Engine::FileSystem {
public:
    explicit FaultyFiles(const fs::path& root) : _files(root) {}

    std::optional<std::string> Read(std::string_view name) const override { return _files.Read(name); }
    std::optional<Engine::FileStamp> Stamp(std::string_view name) const override {
        return _files.Stamp(name);
    }
    void Write(std::string_view name, std::string_view contents) override {
        // Throws before the real write, so the old file stays as it was, as it would when a
        // replacement could not be written.
        if (name == failWrite) {
            throw Engine::SaveError("Cannot write '" + std::string(name) + "': No space left on device",
                                    "disk full");
        }
        _files.Write(name, contents);
        // Runs once the new contents are in place, which lets a test break something between the
        // file and whatever is saved after it.
        if (afterWrite) {
            afterWrite();
        }
    }
    void Append(std::string_view name, std::string_view contents) override { _files.Append(name, contents); }
    bool Exists(std::string_view name) const override { return _files.Exists(name); }
    bool Remove(std::string_view name) override { return _files.Remove(name); }
    fs::path Root() const override { return _files.Root(); }

    // Empty means that no write is made to fail, since the files written here have names.
    std::string failWrite;
    std::function<void()> afterWrite;

private:
    Engine::NativeFileSystem _files;
};

// Where the write fails.
enum class Fault {
    None,
    Transaction,  // the store's transaction (the database is locked by another program)
    FileReplace,  // the catalogue file (disk full)
    MarkDone,     // marking the journal entry done, after the file was replaced
};

// One fault with its expected outcome. changeHolds says whether both halves of the change must be
// there or neither; failureNoted says whether the player must be told. The two are independent: a
// change can hold and still be noted.
struct Case {
    const char* name;
    Fault fault;
    bool changeHolds;
    bool failureNoted;
};

// Each test starts with an uncompleted order worth 37, a Heart shape costing 60 and cash of 100,
// saved to real files in a directory of its own.
class SaveFaultsTest : public TestSupport::WorldTest, public testing::WithParamInterface<Case> {
protected:
    SaveFaultsTest() {
        std::string pattern = (fs::temp_directory_path() / "lapidary-save-faults-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so the pattern has to be a writable
        // string.
        dir = ::mkdtemp(pattern.data());
        // Must come before the first Save, which goes through the platform's stores. No fault is
        // armed yet, so the starting state is on disk whole.
        Open();
        Engine::Assets::Register<Core::Data::Model<Models::Items::Order>>("AcceptedOrders", orders);
        Engine::Assets::Register<Core::Data::Model<Models::Items::GemShape>>("GemShapes", shapes);
        auto order = std::make_shared<Models::Items::Order>();
        order->hash = 7;
        order->revenue = 37;
        orders->Add(order);
        orders->Save();
        auto shape = std::make_shared<Models::Items::GemShape>();
        shape->name = "Heart";
        shape->cost = 60;
        auto model = std::make_shared<Engine::Prefab>(Engine::Prefab{"Gem Heart", nullptr});
        Engine::Assets::Register<Engine::Prefab>("Gem Heart", model);
        shape->shapeModel = model;
        shapes->Add(shape);
        shapes->Save();
        PlayerPreferences::SetCashAmount(100);
    }
    ~SaveFaultsTest() override {
        // The lock goes first, then the platform's stores, so that nothing has the files open when
        // the directory is removed at the end.
        ReleaseDatabase();
        Engine::Platform::Reset();
        Engine::Assets::Clear();
        Management::OrderFactory::ResetRunState();
        fs::remove_all(dir);
    }

    void Open() {
        auto faulty = std::make_unique<FaultyFiles>(dir);
        // A borrowed pointer: the platform owns the files from the next line on. Each Open
        // replaces both, so a pointer kept from before a restart must not be used.
        files = faulty.get();
        Engine::Platform::SetFiles(std::move(faulty));
        Engine::Platform::SetPreferences(
            std::make_unique<Engine::SqlitePreferenceStore>(dir / "prefs.sqlite"));
    }

    // What the next start finds: fresh stores on the directory, pending saves finished, catalogues read.
    void Restart() {
        ReleaseDatabase();
        // Drops the old store before Open makes a new one on the same database, so the new one has
        // to work from what is on disk.
        Engine::Platform::SetPreferences(nullptr);
        Open();
        // Has to come before the two loads: a catalogue file whose write failed gets its contents
        // from the journal here, and the loads then read it.
        Engine::Platform::Preferences().FinishPending(Engine::Platform::Files());
        orders->Load();
        shapes->Load();
    }

    // Another program holds the database's write lock until released; reads still work.
    void LockDatabase() {
        ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite").c_str(), &other), SQLITE_OK);
        // IMMEDIATE takes the write lock at once instead of at the first write, so the store's
        // next transaction fails without this connection changing anything.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    void ReleaseDatabase() {
        // Does nothing when no lock is held, so Disarm, Restart and the destructor can each call
        // it without knowing the fault. Clearing the pointer stops a second close.
        if (other != nullptr) {
            sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(other);
            other = nullptr;
        }
    }

    // Sets up one fault just before the action under test. For FileReplace the name has to be that
    // of the catalogue the action writes, since other files go through; the other faults do not
    // use it.
    void Arm(Fault fault, const std::string& file) {
        switch (fault) {
            case Fault::None:
                break;
            case Fault::Transaction:
                LockDatabase();
                break;
            case Fault::FileReplace:
                files->failWrite = file;
                break;
            case Fault::MarkDone:
                files->afterWrite = [this] {
                    files->afterWrite = nullptr;
                    LockDatabase();
                };
                break;
        }
    }
    // Clears whatever Arm set up, so the checks afterwards read and save on working stores and see
    // only the effects of the action.
    void Disarm() {
        ReleaseDatabase();
        files->failWrite.clear();
        files->afterWrite = nullptr;
    }

    // Called after Disarm: a noted failure must still be there once its cause has gone.
    void ExpectNotice(bool noted) {
        EXPECT_EQ(Engine::Platform::Saves().AnyFailed(), noted);
        if (noted) {
            EXPECT_NE(Engine::Platform::Saves().Notice().find("Could not save: "), std::string::npos);
        }
    }

    fs::path dir;
    FaultyFiles* files = nullptr;
    sqlite3* other = nullptr;
    std::shared_ptr<Models::AcceptedOrdersModel> orders =
        std::make_shared<Models::AcceptedOrdersModel>("AcceptedOrders");
    std::shared_ptr<Models::GemShapesModel> shapes = std::make_shared<Models::GemShapesModel>("GemShapes");
};

TEST_P(SaveFaultsTest, RewardIsWholeOrNotAtAll) {
    const Case& c = GetParam();
    auto& reward = world.CreateObject("Chain").AddComponent<Game::ActionChain::GetReward>();
    reward.acceptedOrders = orders;
    Arm(c.fault, "AcceptedOrders.json");
    reward.Begin();
    Disarm();
    ExpectNotice(c.failureNoted);
    EXPECT_EQ(orders->GetLast()->completed, c.changeHolds) << "the order as the reward left it in memory";
    // In this run, as the next steps read it.
    orders->Load();
    EXPECT_EQ(orders->GetLast()->completed, c.changeHolds);
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), c.changeHolds ? 137.0f : 100.0f);

    Restart();
    EXPECT_EQ(orders->GetLast()->completed, c.changeHolds);
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), c.changeHolds ? 137.0f : 100.0f);
    EXPECT_TRUE(Engine::Platform::Preferences().PendingNames().empty());
}

// The same faults on a purchase: 100 less the price of 60 leaves 40 exactly when the shape is
// owned. Money gone without the shape, or the shape without payment, fails in one of the two
// checks.
TEST_P(SaveFaultsTest, PurchaseIsWholeOrNotAtAll) {
    const Case& c = GetParam();
    shapes->Load();
    Engine::GameObject& view = world.CreateObject("Item");
    auto& item = view.AddComponent<UI::ShopGemShapeItem>();
    item.gemShapes = shapes;
    item.gemPlaceholder = world.CreateObject("Placeholder", &view.transform());
    item.locked = world.CreateObject("Locked", &view.transform());
    item.unlocked = world.CreateObject("Unlocked", &view.transform());
    item.priceText = world.CreateObject("Price", &view.transform()).AddComponent<Engine::Text>();
    item.shapeNameText = world.CreateObject("Name", &view.transform()).AddComponent<Engine::Text>();
    item.buyButton = world.CreateObject("Buy", &view.transform()).AddComponent<Engine::Button>();
    // The item gets its shape from the list just loaded, as the shop would after a start.
    item.Init(shapes->Get(0));

    Arm(c.fault, "GemShapes.json");
    item.Buy();
    Disarm();
    ExpectNotice(c.failureNoted);
    // Checked before the list is loaded again, so this is what the item itself shows right after
    // Buy, including after a purchase that did not go through.
    EXPECT_EQ(item.entry()->buyed, c.changeHolds) << "the shop shows what was saved";
    EXPECT_EQ(item.unlocked->activeSelf(), c.changeHolds);
    shapes->Load();
    EXPECT_EQ(shapes->Get(0)->buyed, c.changeHolds);
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), c.changeHolds ? 40.0f : 100.0f);

    Restart();
    EXPECT_EQ(shapes->Get(0)->buyed, c.changeHolds);
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), c.changeHolds ? 40.0f : 100.0f);
    EXPECT_TRUE(Engine::Platform::Preferences().PendingNames().empty());
}

// The prize of the order closing a cycle is saved in the reward's commit: the gem shape is owned exactly
// when the order is paid, and recorded in it.
TEST_P(SaveFaultsTest, PrizeIsWholeOrNotAtAll) {
    const Case& c = GetParam();
    auto& reward = world.CreateObject("Chain").AddComponent<Game::ActionChain::GetReward>();
    reward.acceptedOrders = orders;
    reward.gemShapes = shapes;
    reward.ordersToPrize = 1;
    Arm(c.fault, "GemShapes.json");
    reward.Begin();
    Disarm();
    ExpectNotice(c.failureNoted);
    EXPECT_EQ(reward.GrantedPrize().kind, c.changeHolds ? Game::ActionChain::Prize::Kind::GemShape
                                                        : Game::ActionChain::Prize::Kind::None);
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "this run" : "after a restart");
        if (run == 1) {
            Restart();
        } else {
            orders->Load();
            shapes->Load();
        }
        EXPECT_EQ(orders->GetLast()->completed, c.changeHolds);
        EXPECT_EQ(orders->GetLast()->prize, c.changeHolds ? "Heart" : "");
        EXPECT_EQ(shapes->Get(0)->buyed, c.changeHolds);
        EXPECT_EQ(PlayerPreferences::GetCashAmount(), c.changeHolds ? 137.0f : 100.0f);
    }
    EXPECT_TRUE(Engine::Platform::Preferences().PendingNames().empty());
}

// A catalogue that keeps no file has nothing to read back: the order as the refused reward left it
// is all the prize step will see.
TEST_F(SaveFaultsTest, RefusedRewardLeavesAFileLessOrderUnpaid) {
    orders->Load();
    orders->useForSaveResourcesOnly = true;
    auto& reward = world.CreateObject("Chain").AddComponent<Game::ActionChain::GetReward>();
    reward.acceptedOrders = orders;
    Arm(Fault::Transaction, "");
    reward.Begin();
    Disarm();
    ExpectNotice(true);
    EXPECT_FALSE(orders->GetLast()->completed);
    EXPECT_EQ(PlayerPreferences::GetCashAmount(), 100.0f);
    orders->RemoveNotCompleted();
    EXPECT_EQ(orders->Count(), 0) << "the prize step drops it";
}

// A locked database stops the change before anything is stored, so nothing holds and the player is
// told. Failing to mark the entry done loses nothing, as the file is already written, so that case
// holds without a notice. The last argument takes the test names from the cases, which is why
// these must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(SavePoints, SaveFaultsTest,
                         testing::Values(Case{"NoFault", Fault::None, true, false},
                                         Case{"Transaction", Fault::Transaction, false, true},
                                         // The change is in the journal: it holds, the file follows later.
                                         Case{"FileReplace", Fault::FileReplace, true, true},
                                         Case{"MarkDone", Fault::MarkDone, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
