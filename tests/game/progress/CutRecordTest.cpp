/*
 * Checks the record of a cut in progress: its text form, its storage and whether it still belongs
 * to the current order. Text and Parse must undo each other exactly, and Parse throws on malformed
 * input. Load turns a missing or damaged file into an empty result instead. The storage test runs
 * as one sequence, where each step relies on the file or pending copy left by the one before.
 */
#include "game/progress/CutRecord.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "models/items/Order.h"
#include "tests/support/DataTest.h"

namespace Game::Progress {
namespace {

class CutRecordTest : public TestSupport::DataTest {
protected:
    static CutRecord Sample() {
        CutRecord record;
        record.order = 774553834;
        record.rawStone = "Geode";
        record.face = 5;
        Engine::Plane a;
        // The planes mix nine-digit fractions with a tiny negative number and one close to the
        // largest float, about 3.4028e38. Text with too few digits or a narrow exponent range
        // would not bring them back.
        a.normal = Engine::Vector3(0.0564614534f, 0.592684209f, 0.803453565f);
        a.distance = 0.622094810f;
        Engine::Plane b;
        b.normal = Engine::Vector3(-1e-30f, 1, 3.4e38f);
        b.distance = -7.0e-8f;
        record.planes = {a, b};
        record.volume = 0.452320486f;
        record.vertices = 1407;
        return record;
    }

    // An accepted-orders catalogue whose last order is `hash`, cut from `stone`.
    static std::shared_ptr<Models::AcceptedOrdersModel> Orders(int hash, const char* stone, bool completed) {
        // The catalogue holds a single order, which is therefore also the last one that Continues
        // looks at.
        auto orders = std::make_shared<Models::AcceptedOrdersModel>("AcceptedOrders");
        auto order = std::make_shared<Models::Items::Order>();
        order->hash = hash;
        auto shape = std::make_shared<Models::Items::RawStoneShape>();
        shape->name = stone;
        order->rawStoneShape = shape;
        order->completed = completed;
        orders->Add(order);
        return orders;
    }
};

// Every float comes back bit for bit: the planes rebuild the same stone.
TEST_F(CutRecordTest, TextReadsBackExactly) {
    const CutRecord record = Sample();
    const CutRecord back = CutRecord::Parse(record.Text());
    EXPECT_EQ(back.order, record.order);
    EXPECT_EQ(back.rawStone, record.rawStone);
    EXPECT_EQ(back.face, record.face);
    ASSERT_EQ(back.planes.size(), record.planes.size());
    for (std::size_t i = 0; i < record.planes.size(); ++i) {
        EXPECT_TRUE(back.planes[i].normal.ExactlyEquals(record.planes[i].normal)) << i;
        // Plain equality on purpose: EXPECT_FLOAT_EQ would accept a value up to four representable
        // steps away.
        EXPECT_EQ(back.planes[i].distance, record.planes[i].distance) << i;
    }
    EXPECT_EQ(back.volume, record.volume);
    EXPECT_EQ(back.vertices, record.vertices);
}

TEST_F(CutRecordTest, ParseRefusesWhatIsNoRecord) {
    struct Case {
        const char* label;
        const char* text;
    };
    // A plane is four numbers, the normal's three and then the distance. 1e39 is valid JSON but
    // exceeds the float range. The order 4294967296 is 2^32, which would silently become 0 if cut
    // down to 32 bits.
    const Case cases[] = {
        {"cut short", R"({"order":1,"rawStone":"Geode","face":0,"planes":[[0,1,0,)"},
        {"not an object", "[1,2,3]"},
        {"no planes", R"({"order":1,"rawStone":"Geode","face":0,"volume":1,"vertices":3})"},
        {"a plane of three numbers",
         R"({"order":1,"rawStone":"G","face":0,"planes":[[0,1,0]],"volume":1,"vertices":3})"},
        {"a text for a number",
         R"({"order":1,"rawStone":"G","face":0,"planes":[[0,"1",0,0]],"volume":1,"vertices":3})"},
        {"a number beyond floats",
         R"({"order":1,"rawStone":"G","face":0,"planes":[[0,1e39,0,0]],"volume":1,"vertices":3})"},
        {"a negative face", R"({"order":1,"rawStone":"G","face":-1,"planes":[],"volume":1,"vertices":3})"},
        {"an order beyond int",
         R"({"order":4294967296,"rawStone":"G","face":0,"planes":[],"volume":1,"vertices":3})"},
        {"a stone that is no text",
         R"({"order":1,"rawStone":7,"face":0,"planes":[],"volume":1,"vertices":3})"},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(CutRecord::Parse(c.text), std::runtime_error) << c.label;
    }
}

// Saved, it is read back; a failed save keeps the last one; a damaged one is kept aside and counts as
// none; discarded, it is gone, a pending copy included.
TEST_F(CutRecordTest, LoadSaveAndDiscard) {
    // Having no file is a normal state, reported as an empty optional and not as an exception.
    EXPECT_FALSE(CutRecord::Load().has_value());
    const CutRecord record = Sample();
    record.Save();
    ASSERT_TRUE(CutRecord::Load().has_value());
    EXPECT_EQ(CutRecord::Load()->planes.size(), 2u);

    CutRecord newer = record;
    newer.face = 6;
    // The store refuses writes while this is set. It is cleared again before loading, so the check
    // that follows sees what the failed save left behind.
    files.failWrites = true;
    EXPECT_THROW(newer.Save(), std::runtime_error);
    files.failWrites = false;
    EXPECT_EQ(CutRecord::Load()->face, 5) << "the last saved record stays";

    // A copy a commit left pending is newer than the file; discarding drops it too.
    const Engine::FileChange change{CutRecord::fileName, newer.Text()};
    files.failWrites = true;
    // Unlike Save, this commit does not throw when the write fails; it keeps the text pending. The
    // file still holds face 5, so getting 6 from Load below shows that the pending copy wins.
    prefs.Commit({}, std::span(&change, 1), files);
    files.failWrites = false;
    ASSERT_TRUE(CutRecord::Load().has_value());
    EXPECT_EQ(CutRecord::Load()->face, 6);
    CutRecord::Discard();
    EXPECT_FALSE(CutRecord::Load().has_value());
    // Checked apart from Load, because this looks at the file itself while the line above also
    // covers the pending copy.
    EXPECT_FALSE(files.Exists(CutRecord::fileName));

    files.Write(CutRecord::fileName, R"({"order":1,"rawStone":)");
    // This call is what moves the damaged text aside, so the two checks after it depend on it
    // having run.
    EXPECT_FALSE(CutRecord::Load().has_value());
    EXPECT_EQ(files.Read(CutRecord::fileName + ".damaged").value_or(""), R"({"order":1,"rawStone":)");
    EXPECT_FALSE(files.Exists(CutRecord::fileName));
}

TEST_F(CutRecordTest, ContinuesOnlyTheLastOrderNotCompleted) {
    const CutRecord record = Sample();
    // The one combination that continues: same order hash, same stone name, not completed. The
    // next three lines each change one of these.
    EXPECT_TRUE(record.Continues(*Orders(record.order, "Geode", false)));
    EXPECT_FALSE(record.Continues(*Orders(record.order, "Geode", true))) << "completed";
    EXPECT_FALSE(record.Continues(*Orders(record.order + 1, "Geode", false))) << "another order";
    EXPECT_FALSE(record.Continues(*Orders(record.order, "Shard", false))) << "another stone";
    // An empty catalogue has no last order, and the answer is a plain false.
    EXPECT_FALSE(record.Continues(Models::AcceptedOrdersModel("AcceptedOrders"))) << "no order";
}

}  // namespace
}  // namespace Game::Progress
