/*
 * Drives the material, shape and order catalogues through saving, loading, lookup and refusal of
 * bad input, using the fixture's files, prefs and log. Assets are registered first, because
 * records point at them and the saved text refers to them by name. Most tests change records,
 * save, compare the file text, load and look at the records again; tests of bad input write the
 * text themselves and expect an exception naming the file and the problem. Pointer comparisons
 * carry much of the meaning: an equal pointer shows that an object was kept or shared, a different
 * one that it was made anew.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/platform/Random.h"
#include "engine/scene/Assets.h"
#include "models/AcceptedOrdersModel.h"
#include "models/GemMaterialsModel.h"
#include "models/GemShapesModel.h"
#include "tests/support/DataTest.h"

namespace {

using Models::Items::GemMaterial;
using Models::Items::GemShape;
using Models::Items::Order;

// Registers the assets a small authored gem catalogue names, as content does at start-up. Calling it
// again stands for the next run of the game: new asset objects under the same names.
struct AuthoredAssets {
    std::shared_ptr<Engine::Material> ruby, rubyFront, rubyBack;
    std::shared_ptr<Engine::Prefab> heart;

    AuthoredAssets() {
        ruby = Material("Ruby Raw");
        rubyFront = Material("Ruby Front");
        rubyBack = Material("Ruby Back");
        // The tests use this prefab only as something to refer to by name, so its second member
        // can stay null.
        heart = std::make_shared<Engine::Prefab>(Engine::Prefab{"Heart", nullptr});
        Engine::Assets::Register<Engine::Prefab>("Heart", heart);
    }

    // Inside this struct the plain name Material means this function, which is why the type is
    // written as Engine::Material. One string serves as both the asset's own name and its registry
    // key, so the name a save writes is one a load can find.
    static std::shared_ptr<Engine::Material> Material(const std::string& name) {
        auto m = std::make_shared<Engine::Material>();
        m->name = name;
        Engine::Assets::Register<Engine::Material>(name, m);
        return m;
    }
};

// Makes a new record at each call, so two calls with the same arguments give equal values at
// different addresses. The tests of shared and repeated records depend on that difference.
std::shared_ptr<GemMaterial> MakeGemMaterial(const AuthoredAssets& a, std::string name, int cost,
                                             bool owned) {
    auto m = std::make_shared<GemMaterial>();
    m->name = std::move(name);
    m->rawMaterial = a.ruby;
    m->cutFrontMaterial = a.rubyFront;
    m->cutBackMaterial = a.rubyBack;
    m->cost = cost;
    m->buyed = owned;
    return m;
}

class CatalogueTest : public TestSupport::DataTest {
protected:
    // Must stay declared before the catalogue below: members are initialized in declaration order,
    // and the catalogue's entries copy their asset pointers from this object.
    AuthoredAssets assets;
    // Ruby is owned and costs 100, Topaz is not owned and costs 180. Later tests rely on these
    // values and on Ruby being entry 0.
    std::shared_ptr<Models::GemMaterialsModel> materials = Authored<Models::GemMaterialsModel>(
        "GemMaterials",
        {MakeGemMaterial(assets, "Ruby", 100, true), MakeGemMaterial(assets, "Topaz", 180, false)});

    // Registers the model as Core::Data::Model of its record type, not as ModelT. The returned
    // pointer and the registered asset are one object, so what a test changes through the pointer
    // changes the authored asset too.
    template <class ModelT>
    static std::shared_ptr<ModelT> Authored(const std::string& name, typename ModelT::List entries) {
        auto model = std::make_shared<ModelT>(name, std::move(entries));
        Engine::Assets::Register<Core::Data::Model<typename ModelT::Entry::element_type>>(name, model);
        return model;
    }

    // A missing file gives a marker that is not JSON, so a comparison with expected text fails
    // with a readable message instead of an exception from an empty optional.
    std::string FileText(const std::string& name) const { return files.Read(name).value_or("<no file>"); }
};

TEST_F(CatalogueTest, WritesCompactJsonInFieldOrder) {
    // Fill replaces both authored entries, which leaves the single record that the expected text
    // holds. Comparing whole strings pins the member order, the lack of spaces and the form of an
    // asset reference, an object with one "asset" member.
    materials->Fill(Models::GemMaterialsModel::List{MakeGemMaterial(assets, "Ruby", 100, true)});
    materials->Save();
    EXPECT_EQ(
        FileText("GemMaterials.json"),
        R"({"useForSaveResourcesOnly":false,"list":[{"name":"Ruby","rawMaterial":{"asset":"Ruby Raw"},)"
        R"("cutFrontMaterial":{"asset":"Ruby Front"},"cutBackMaterial":{"asset":"Ruby Back"},"cost":100,)"
        R"("buyed":true}]})");
}

TEST_F(CatalogueTest, OrdersWriteTheirRecordsInFull) {
    auto orders = Authored<Models::AcceptedOrdersModel>("AcceptedOrders", {});
    auto order = std::make_shared<Order>();
    order->hash = 42;
    auto heart = std::make_shared<GemShape>();
    heart->name = "Heart";
    heart->shapeModel = assets.heart;
    order->gemShape = heart;
    // The float nearest to 0.1 is about 0.100000001 when widened to double. The expected text has
    // 0.1, so the writer has to format the value as a float, with only the digits a float needs.
    order->accuracy = 0.1f;
    order->cost = 300;
    orders->Add(order);
    orders->Save();
    EXPECT_EQ(FileText("AcceptedOrders.json"),
              R"({"useForSaveResourcesOnly":false,"list":[{"name":"","hash":42,"gemMaterial":{"name":"",)"
              R"("rawMaterial":null,"cutFrontMaterial":null,"cutBackMaterial":null,"cost":0,"buyed":false},)"
              R"("gemShape":{"name":"Heart","shapeModel":{"asset":"Heart"},"cost":0,"buyed":false},)"
              R"("jewelryMaterial":{"name":"","jewelryMaterial":null,"cost":0,"buyed":false},)"
              R"("jewelryShape":{"name":"","jewelryShapeModel":null,"cost":0,"buyed":false},)"
              R"("rawStoneShape":{"name":"","shapeModel":null,"cost":0,"buyed":false},"accuracy":0.1,)"
              R"("cost":300,"completed":false,"revenue":0,"prize":"","prizeCash":0}]})")
        << "unset records are written with their default values";

    // The file now holds an object for each nested record, including those whose pointers were
    // null when saved. Unset therefore does not come back as null after a save and a load, and
    // code that tests these pointers has to allow for it.
    orders->Load();
    const auto& loaded = *orders->GetLast();
    ASSERT_TRUE(loaded.jewelryShape) << "a record written with its defaults reads back as one";
    EXPECT_EQ(loaded.jewelryShape->name, "");
    EXPECT_EQ(loaded.jewelryShape->jewelryShapeModel, nullptr);
}

// Every member of every record holds a value other than its default: a member written but not read
// back would come out as its default in the second file.
TEST_F(CatalogueTest, EveryWrittenMemberIsReadBack) {
    auto orders = Authored<Models::AcceptedOrdersModel>("AcceptedOrders", {});
    auto order = std::make_shared<Order>();
    order->name = "Special";
    order->hash = 7;
    order->gemMaterial = MakeGemMaterial(assets, "Ruby", 100, true);
    auto gemShape = std::make_shared<GemShape>();
    gemShape->name = "Heart";
    gemShape->shapeModel = assets.heart;
    gemShape->cost = 5;
    gemShape->buyed = true;
    order->gemShape = gemShape;
    auto jewelryMaterial = std::make_shared<Models::Items::JewelryMaterial>();
    jewelryMaterial->name = "Gold";
    jewelryMaterial->jewelryMaterial = assets.rubyFront;
    jewelryMaterial->cost = 6;
    jewelryMaterial->buyed = true;
    order->jewelryMaterial = jewelryMaterial;
    auto jewelryShape = std::make_shared<Models::Items::JewelryShape>();
    jewelryShape->name = "Ring";
    jewelryShape->jewelryShapeModel = assets.heart;
    jewelryShape->cost = 7;
    jewelryShape->buyed = true;
    order->jewelryShape = jewelryShape;
    auto stone = std::make_shared<Models::Items::RawStoneShape>();
    stone->name = "Pebble";
    stone->shapeModel = assets.heart;
    stone->cost = 8;
    stone->buyed = true;
    order->rawStoneShape = stone;
    // 12.25 is exact in binary, so a difference between the two files cannot come from rounding.
    order->accuracy = 12.25f;
    order->cost = 9;
    order->completed = true;
    order->revenue = 3;
    orders->Add(order);
    orders->Save();
    const std::string written = FileText("AcceptedOrders.json");
    orders->Load();
    // A new pointer proves that the load replaced the order. Were the original still in the list,
    // the second save would write it again and the comparison below would pass without testing the
    // reader.
    ASSERT_NE(orders->GetLast(), order);
    orders->Save();
    EXPECT_EQ(FileText("AcceptedOrders.json"), written);
}

TEST_F(CatalogueTest, NullRecordsOfOlderFilesReadAsUnset) {
    auto orders = Authored<Models::AcceptedOrdersModel>("AcceptedOrders", {});
    // Three kinds of input in one entry: an explicit null gives a null pointer, an object with
    // some members gives a record, and absent members are accepted. The shape here has no model,
    // which an order allows although a shape catalogue refuses it.
    files.Write(
        "AcceptedOrders.json",
        R"({"list":[{"hash":3,"gemMaterial":null,"gemShape":{"name":"Heart"},"rawStoneShape":null}]})");
    orders->Load();
    ASSERT_EQ(orders->Count(), 1);
    const Order& loaded = *orders->GetLast();
    EXPECT_EQ(loaded.hash, 3);
    EXPECT_EQ(loaded.gemMaterial, nullptr);
    EXPECT_EQ(loaded.rawStoneShape, nullptr);
    ASSERT_TRUE(loaded.gemShape);
    EXPECT_EQ(loaded.gemShape->name, "Heart");
}

TEST_F(CatalogueTest, NonFiniteFloatIsWrittenAsZeroAndLogged) {
    auto orders = Authored<Models::AcceptedOrdersModel>("AcceptedOrders", {});
    // JSON has no way to write infinity or NaN, so the writer must put a number in their place.
    // The three values cover both signs and the one value that does not equal itself.
    for (const float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()}) {
        auto order = std::make_shared<Order>();
        order->accuracy = bad;
        orders->Fill(Models::AcceptedOrdersModel::List{order});
        // Cleared in each round, so that the warning found below belongs to this value and not to
        // the one before.
        log.lines.clear();
        orders->Save();
        EXPECT_THAT(FileText("AcceptedOrders.json"), ::testing::HasSubstr(R"("accuracy":0,)"));
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"accuracy\" is not finite"));
        orders->Load();
        EXPECT_EQ(orders->GetLast()->accuracy, 0.0f) << "the game reads its own file again";
    }
}

TEST_F(CatalogueTest, FreshInstallServesTheAuthoredListThenTheSavedOne) {
    // SharedList hands out the list pointer itself, so comparing it later shows whether the load
    // kept this list or built another with equal contents.
    auto authoredList = materials->SharedList();
    materials->Load();
    EXPECT_EQ(materials->SharedList(), authoredList) << "no file: the authored list itself";
    EXPECT_FALSE(files.Exists("GemMaterials.json"));

    materials->Save();
    // Holding the old record keeps it alive across the load, so a new record cannot reuse its
    // address and make the comparison below misleading.
    const auto ruby = materials->Get("Ruby");
    materials->Load();
    ASSERT_EQ(materials->Count(), 2);
    EXPECT_NE(materials->Get("Ruby"), ruby) << "a load from the file makes new records";
    EXPECT_EQ(materials->Get("Ruby")->cost, 100);
    EXPECT_EQ(materials->Get("Ruby")->rawMaterial, assets.ruby)
        << "asset references resolve to the same asset";
}

TEST_F(CatalogueTest, SavedStateSurvivesARestart) {
    auto orders = Authored<Models::AcceptedOrdersModel>("AcceptedOrders", {});
    auto order = std::make_shared<Order>();
    order->gemMaterial = materials->Get("Topaz");
    order->accuracy = 87.5f;
    order->completed = true;
    order->revenue = 37;
    orders->Add(order);
    orders->Save();
    // Set after the order was saved and before the catalogue is, so the two files differ on Topaz:
    // not owned inside the order, owned in the catalogue.
    materials->Get("Topaz")->buyed = true;
    materials->Save();

    // Next run: every object is new, only the files and the asset names remain.
    Engine::Assets::Clear();
    // Has to come before the loads: the registry was just cleared, and the asset names in the
    // files are resolved against what is registered now.
    AuthoredAssets nextRun;
    // The authored lists are empty this time, so each entry found after the loads must have come
    // from the files.
    auto freshMaterials = Authored<Models::GemMaterialsModel>("GemMaterials", {});
    auto freshOrders = Authored<Models::AcceptedOrdersModel>("AcceptedOrders", {});
    freshMaterials->Load();
    freshOrders->Load();
    ASSERT_EQ(freshOrders->Count(), 1);
    const auto& loaded = *freshOrders->GetLast();
    EXPECT_FLOAT_EQ(loaded.accuracy, 87.5f);
    EXPECT_TRUE(loaded.completed);
    EXPECT_EQ(loaded.revenue, 37);
    ASSERT_TRUE(loaded.gemMaterial);
    EXPECT_EQ(loaded.gemMaterial->name, "Topaz");
    // The saved name resolves to the object registered for this run, not to the fixture's earlier
    // one of the same name.
    EXPECT_EQ(loaded.gemMaterial->cutFrontMaterial, nextRun.rubyFront);
    EXPECT_TRUE(freshMaterials->Get("Topaz")->buyed);
}

TEST_F(CatalogueTest, StoredOrdersKeepTheirOwnCopiesOfRecords) {
    auto orders = Authored<Models::AcceptedOrdersModel>("AcceptedOrders", {});
    auto order = std::make_shared<Order>();
    // Until the load below, the order holds the catalogue's own record. Saving writes the record's
    // values into the order's file, and loading builds a separate record from them, so the later
    // change to Topaz does not reach the order.
    order->gemMaterial = materials->Get("Topaz");
    orders->Add(order);
    orders->Save();
    orders->Load();
    materials->Get("Topaz")->buyed = true;
    EXPECT_FALSE(orders->GetLast()->gemMaterial->buyed);
}

// A long list read back holds each distinct record once, whether it was written by this run (the
// remembered read-back) or parsed from the file by the next one.
TEST_F(CatalogueTest, OrdersReadBackShareTheRecordsWrittenAlike) {
    auto orders = Authored<Models::AcceptedOrdersModel>("AcceptedOrders", {});
    // Ruby twice through the catalogue, once as an equal record of its own; Topaz; Ruby owned.
    const std::shared_ptr<const GemMaterial> materialOf[] = {
        materials->Get("Ruby"), MakeGemMaterial(assets, "Ruby", 100, true), materials->Get("Topaz"),
        materials->Get("Ruby"), MakeGemMaterial(assets, "Ruby", 100, false)};
    for (const auto& material : materialOf) {
        auto order = std::make_shared<Order>();
        order->gemMaterial = material;
        orders->Add(order);
    }
    orders->Save();
    // Orders 0, 1 and 3 hold equal Ruby values and must share one record. Order 4 differs from
    // them only in "buyed", false against true, so records are matched by their whole value and
    // not by name. The text in "how" tells the two passes apart in a failure message.
    auto check = [&](Models::AcceptedOrdersModel& loaded, const char* how) {
        // ASSERT_EQ returns from the lambda only, so a wrong count skips the index lookups of this
        // pass while the test itself goes on.
        ASSERT_EQ(loaded.Count(), 5) << how;
        const auto& first = loaded.Get(0)->gemMaterial;
        EXPECT_NE(first, materials->Get("Ruby")) << how << ": not the catalogue's record";
        EXPECT_EQ(loaded.Get(1)->gemMaterial, first) << how;
        EXPECT_EQ(loaded.Get(3)->gemMaterial, first) << how;
        EXPECT_NE(loaded.Get(2)->gemMaterial, first) << how;
        EXPECT_EQ(loaded.Get(2)->gemMaterial->name, "Topaz") << how;
        EXPECT_NE(loaded.Get(4)->gemMaterial, first) << how << ": same name, other values";
        EXPECT_FALSE(loaded.Get(4)->gemMaterial->buyed) << how;
        EXPECT_EQ(loaded.Get(0)->gemShape, loaded.Get(4)->gemShape) << how << ": unset records alike";
    };
    orders->Load();
    check(*orders, "remembered");
    // Orders 0 and 1 were equal in every value, yet each entry stays an object of its own. Only
    // the nested records are shared; otherwise completing one order would complete the other.
    EXPECT_NE(orders->Get(0), orders->Get(1));

    Models::AcceptedOrdersModel nextRun("AcceptedOrders");
    nextRun.Load();
    check(nextRun, "parsed");
}

TEST_F(CatalogueTest, SaveResourcesOnlyNeverTouchesTheFile) {
    materials->Save();
    const std::string before = FileText("GemMaterials.json");
    // With this flag set, neither Save nor Load goes to the file. The file keeps cost 100 and
    // memory keeps cost 1, which shows both halves: a working save would change the text, and a
    // working load would bring back 100.
    materials->useForSaveResourcesOnly = true;
    materials->Get("Ruby")->cost = 1;
    materials->Save();
    EXPECT_EQ(FileText("GemMaterials.json"), before);
    materials->Load();
    EXPECT_EQ(materials->Get("Ruby")->cost, 1) << "in-memory changes stay";
}

TEST_F(CatalogueTest, LookupsAndTheEmptyCatalogue) {
    // Add accepts a repeated name, although loading a file with one is refused. The list is now
    // Ruby at 100, Topaz at 180 and Ruby at 999, so 2 is the last valid index and 3 the first one
    // out of range.
    materials->Add(MakeGemMaterial(assets, "Ruby", 999, false));
    EXPECT_EQ(materials->Get("Ruby")->cost, 100) << "the first of two entries with one name";
    EXPECT_EQ(materials->Get("ruby"), nullptr) << "names compare exactly";
    EXPECT_EQ(materials->Get(2)->cost, 999);
    EXPECT_EQ(materials->GetLast()->cost, 999);

    Models::GemShapesModel empty("GemShapes");
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_TRUE(empty.All().empty());
    // A lookup by name answers an unknown name with null, while lookups by index, GetLast and
    // GetRandom throw when there is no such entry. Callers have to check the first kind and guard
    // the second.
    EXPECT_EQ(empty.Get("Heart"), nullptr);
    EXPECT_THROW(empty.GetRandom(), std::out_of_range);
    EXPECT_THROW(empty.GetLast(), std::out_of_range);
    EXPECT_THROW(empty.Get(0), std::out_of_range);
    EXPECT_THROW(materials->Get(-1), std::out_of_range);
    EXPECT_THROW(materials->Get(3), std::out_of_range);
    empty.Add(std::make_shared<GemShape>());
    EXPECT_EQ(empty.Count(), 1);
}

TEST_F(CatalogueTest, GetRandomDrawsFromTheSharedGenerator) {
    // Seeding the shared generator twice with one value must repeat all 20 draws, which would fail
    // if GetRandom used a source of its own. The fixed seed also keeps the two Contains checks
    // below from depending on chance.
    Engine::Random::Shared().Seed(5);
    std::vector<std::string> first;
    for (int i = 0; i < 20; ++i) {
        first.push_back(materials->GetRandom()->name);
    }
    Engine::Random::Shared().Seed(5);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(materials->GetRandom()->name, first[static_cast<std::size_t>(i)]);
    }
    EXPECT_THAT(first, ::testing::Contains("Ruby"));
    EXPECT_THAT(first, ::testing::Contains("Topaz"));
}

TEST_F(CatalogueTest, RemoveNotCompletedKeepsCompletedOrdersInOrder) {
    Models::AcceptedOrdersModel orders("AcceptedOrders");
    for (int i = 0; i < 5; ++i) {
        auto o = std::make_shared<Order>();
        o->hash = i;
        // Orders 0, 2 and 4 are completed, 1 and 3 are not, so entries have to be removed from
        // between ones that stay.
        o->completed = i % 2 == 0;
        orders.Add(o);
    }
    orders.RemoveNotCompleted();
    std::vector<int> kept;
    for (const auto& o : orders.All()) {
        kept.push_back(o->hash);
    }
    EXPECT_THAT(kept, ::testing::ElementsAre(0, 2, 4));
    // Nothing is left to remove, so a repeated call must change nothing.
    orders.RemoveNotCompleted();
    EXPECT_EQ(orders.Count(), 3);
    // GetLast is index 2 of the three kept orders; with 0 and 1 that marks all of them, and the
    // next call has to cope with emptying the list.
    orders.GetLast()->completed = false;
    orders.Get(0)->completed = false;
    orders.Get(1)->completed = false;
    orders.RemoveNotCompleted();
    EXPECT_EQ(orders.Count(), 0);
}

TEST_F(CatalogueTest, ReadingIsTolerantOfMissingAndUnknownMembers) {
    // The first entry has a member that no record knows and the second has none at all. Unknown
    // members are skipped and absent ones keep their defaults, so "{}" still counts as an entry.
    files.Write("GemMaterials.json", R"({"list":[{"name":"Opal","extra":[1,2],"cost":5},{}]})");
    materials->Load();
    ASSERT_EQ(materials->Count(), 2);
    EXPECT_EQ(materials->Get(0)->name, "Opal");
    EXPECT_EQ(materials->Get(0)->cost, 5);
    EXPECT_FALSE(materials->Get(0)->buyed);
    EXPECT_EQ(materials->Get(0)->rawMaterial, nullptr);
    EXPECT_EQ(materials->Get(1)->name, "");
    // A file without "list" is an empty catalogue. It does not fall back to the authored list,
    // which is served only when there is no file.
    files.Write("GemMaterials.json", R"({"useForSaveResourcesOnly":false})");
    materials->Load();
    EXPECT_EQ(materials->Count(), 0);
}

TEST_F(CatalogueTest, BadFilesAreReportedAndLoseNothing) {
    struct Case {
        const char* contents;
        const char* problem;
    };
    // The numbers sit on edges. 4294967296 is 2 to the power 32 and would become 0, a valid price,
    // if cut to 32 bits before the check. -2147483648 does fit an int, so the price rule has to
    // refuse it. 1000000001 is one above the highest price, and it follows a good entry to show
    // that the error counts entries from 0.
    const Case cases[] = {
        {"{\"list\":[", "not valid JSON"},
        {"[1,2]", "must hold a JSON object"},
        {R"({"list":{"name":"Ruby"}})", "\"list\" must be an array"},
        {R"({"list":[7]})", "list entry 0 must be an object"},
        {R"({"list":[{"name":"Ruby","cost":"100"}]})", "\"cost\" must be an integer"},
        {R"({"list":[{"name":"Ruby","cost":4294967296}]})", "\"cost\" must be a 32-bit integer"},
        {R"({"list":[{"name":"Ruby","buyed":1}]})", "\"buyed\" must be true or false"},
        {R"({"list":[{"name":5}]})", "\"name\" must be a string"},
        {R"({"list":[{"name":"Ruby","rawMaterial":"Ruby Raw"}]})", "\"rawMaterial\" must be a reference"},
        {R"({"list":[{"name":"Ruby","rawMaterial":{"asset":"Lava"}}]})",
         "names material \"Lava\", which does not exist"},
        {R"({"list":[{"name":"Ruby","cost":-1}]})", "list entry 0: member \"cost\" must be a price from 0"},
        {R"({"list":[{"name":"Ruby"},{"name":"Topaz","cost":1000000001}]})",
         "list entry 1: member \"cost\" must be a price from 0 to 1000000000"},
        {R"({"list":[{"name":"Ruby","cost":-2147483648}]})", "\"cost\" must be a price"},
    };
    // One model goes through all the cases, and this pointer must survive each of them. A load
    // therefore has to read and check the whole file before it replaces the list; otherwise the
    // good Ruby entry ahead of a bad Topaz would already be in.
    const auto before = materials->SharedList();
    for (const Case& c : cases) {
        files.Write("GemMaterials.json", c.contents);
        try {
            materials->Load();
            // ADD_FAILURE records the failure and goes on, so the remaining cases still run. The
            // try block is needed because the message is checked, not only the exception type.
            ADD_FAILURE() << "no error for " << c.contents;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("GemMaterials.json"));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.problem)) << c.contents;
        }
        EXPECT_EQ(materials->SharedList(), before) << "the list is kept";
        EXPECT_EQ(FileText("GemMaterials.json"), c.contents) << "the file is left untouched";
    }
}

// A repeated name made the shop sell one entry while an order held the other; an entry without its model
// failed only on a later screen. Both are refused by the load, as is a catalogue beyond its size limit.
TEST_F(CatalogueTest, RepeatedNamesMissingModelsAndOversizedFilesAreRefused) {
    auto shapes = Authored<Models::GemShapesModel>("GemShapes", {});
    // Builds n entries named S0, S1 and so on, each with a model. Names do not repeat and no model
    // is missing, so only the number of entries can make such a file fail.
    const auto entries = [](std::size_t n) {
        std::string list;
        for (std::size_t i = 0; i < n; ++i) {
            list += (i > 0 ? "," : "") + std::string(R"({"name":"S)") + std::to_string(i) +
                    R"(","shapeModel":{"asset":"Heart"}})";
        }
        return R"({"list":[)" + list + "]}";
    };
    struct Case {
        std::string contents;
        const char* problem;
    };
    // The repeated Heart stands at entries 0 and 2 with Oval between them, so comparing neighbours
    // would not find it. The last file has an empty list and pads itself with as many spaces as
    // the byte limit allows; the text around them takes it over 67108864, which is 64 times 1024
    // times 1024.
    const Case cases[] = {
        {R"({"list":[{"name":"Heart","shapeModel":{"asset":"Heart"}},{"name":"Oval","shapeModel":{"asset":"Heart"}},)"
         R"({"name":"Heart","shapeModel":{"asset":"Heart"}}]})",
         "list entry 2: member \"name\" \"Heart\" repeats list entry 0"},
        {R"({"list":[{"name":"Heart","shapeModel":null}]})",
         "list entry 0: member \"shapeModel\" must name a template"},
        {R"({"list":[{"name":"Oval","shapeModel":{"asset":"Heart"}},{"name":"Heart"}]})",
         "list entry 1: member \"shapeModel\" must name a template"},
        {entries(65), "65 entries, more than the 64 a catalogue may hold"},
        {R"({"list":[],"pad":")" + std::string(Models::GemShapesModel::maxFileBytes, ' ') + "\"}",
         "bytes, more than the 67108864 a catalogue may hold"},
    };
    for (const Case& c : cases) {
        files.Write("GemShapes.json", c.contents);
        try {
            shapes->Load();
            // Cut to 200 characters because one of the cases is more than 64 MiB long.
            ADD_FAILURE() << "no error for " << c.contents.substr(0, 200);
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("GemShapes.json: "));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.problem));
        }
    }
    // Exactly 64 entries must pass, which together with the refused 65 fixes the limit from both
    // sides.
    files.Write("GemShapes.json", entries(64));
    shapes->Load();
    EXPECT_EQ(shapes->Count(), 64);

    // Orders share a name, and a long game keeps many.
    auto orders = Authored<Models::AcceptedOrdersModel>("AcceptedOrders", {});
    files.Write("AcceptedOrders.json", R"({"list":[{"name":"Order"},{"name":"Order"}]})");
    orders->Load();
    EXPECT_EQ(orders->Count(), 2);
}

// Arrays nested in an entry's member: 64 levels in all are read, deeper text is refused before it is
// parsed (100,000 levels once overflowed the stack while the value was copied).
TEST_F(CatalogueTest, NestingDeeperThanTheLimitIsRefusedNamingTheFile) {
    const auto nested = [](std::size_t levels) {
        return R"({"list":[{"name":"Opal","extra":)" + std::string(levels, '[') + std::string(levels, ']') +
               "}]}";
    };
    // The outer object, the list and the entry already make three levels, so 61 arrays reach 64 in
    // all. The 62 below make 65, the smallest depth that is refused.
    files.Write("GemMaterials.json", nested(61));
    materials->Load();
    EXPECT_EQ(materials->Get(0)->name, "Opal");
    for (const std::size_t levels : {62, 100'000}) {
        files.Write("GemMaterials.json", nested(levels));
        try {
            materials->Load();
            ADD_FAILURE() << levels << " levels read";
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("GemMaterials.json: not valid JSON: nested deeper "
                                                       "than 64 levels"));
        }
    }
    // Brackets in strings are text, not nesting.
    files.Write("GemMaterials.json", R"({"list":[{"name":")" + std::string(100, '[') + R"("}]})");
    materials->Load();
    EXPECT_EQ(materials->Get(0)->name, std::string(100, '['));
}

// The prices at either end of the allowed range are a file's like any other: read and written back.
TEST_F(CatalogueTest, PricesAtTheLimitsAreReadAndSaved) {
    for (const int cost : {0, 1'000'000'000}) {
        const std::string text = R"({"useForSaveResourcesOnly":false,"list":[{"name":"Opal","cost":)" +
                                 std::to_string(cost) + "}]}";
        files.Write("GemMaterials.json", text);
        materials->Load();
        ASSERT_EQ(materials->Count(), 1) << cost;
        EXPECT_EQ(materials->Get(0)->cost, cost);
        // Changing another member makes the saved text differ from the one written by hand, so the
        // second load shows that Save itself wrote the limit price in a form the reader accepts.
        materials->Get(0)->buyed = true;
        materials->Save();
        materials->Load();
        EXPECT_EQ(materials->Get(0)->cost, cost);
        EXPECT_TRUE(materials->Get(0)->buyed);
    }
}

TEST_F(CatalogueTest, OrderValuesOutOfRangeAreRefusedNamingFileEntryAndMember) {
    auto orders = Authored<Models::AcceptedOrdersModel>("AcceptedOrders", {});
    struct Case {
        const char* contents;
        const char* problem;
    };
    // Each number breaks a different rule. 1e39 fits a double but not a float, whose largest value
    // is about 3.4028e38, so the record's reader refuses it; 1e400 does not fit a double either,
    // so the JSON parser fails first. 2000000000 fits an int but is above the highest price of
    // 1000000000, which applies to a record inside an order as well.
    const Case cases[] = {
        {R"({"list":[{"accuracy":1e39}]})", "list entry 0: member \"accuracy\" must be a finite"},
        {R"({"list":[{},{"accuracy":-3.5e38}]})", "list entry 1: member \"accuracy\" must be a finite"},
        {R"({"list":[{"accuracy":1e400}]})",
         "not valid JSON: [json.exception.out_of_range.406] number overflow"},
        {R"({"list":[{"cost":-5}]})", "list entry 0: member \"cost\" must be 0 or more"},
        {R"({"list":[{"gemShape":{"name":"Heart","cost":-20}}]})",
         "list entry 0: in \"gemShape\": member \"cost\" must be a price"},
        {R"({"list":[{"jewelryShape":{"cost":2000000000}}]})", "in \"jewelryShape\": member \"cost\""},
    };
    for (const Case& c : cases) {
        files.Write("AcceptedOrders.json", c.contents);
        try {
            orders->Load();
            ADD_FAILURE() << "no error for " << c.contents;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("AcceptedOrders.json"));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.problem)) << c.contents;
        }
        EXPECT_EQ(orders->Count(), 0) << "the list is kept";
        EXPECT_EQ(FileText("AcceptedOrders.json"), c.contents) << "the file is left untouched";
    }
    // Both values lie just inside their ranges. The order's own cost is checked only for being 0
    // or more, so it may go up to the largest int, far above the limit for a record's price.
    files.Write("AcceptedOrders.json", R"({"list":[{"accuracy":3.4e38,"cost":2147483647}]})");
    orders->Load();
    EXPECT_EQ(orders->GetLast()->cost, 2147483647) << "an order's cost may hold a saturated sum";
}

TEST_F(CatalogueTest, NestedRecordErrorsNameTheRecord) {
    auto orders = Authored<Models::AcceptedOrdersModel>("AcceptedOrders", {});
    // No prefab is registered as "Nope". The message has to name both the record and the asset,
    // since an order holds several records that can refer to a template.
    files.Write("AcceptedOrders.json", R"({"list":[{"gemShape":{"shapeModel":{"asset":"Nope"}}}]})");
    try {
        orders->Load();
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("in \"gemShape\""));
        EXPECT_THAT(e.what(), ::testing::HasSubstr("template \"Nope\""));
    }
}

// Found by fuzzing: a float beyond the float range read as infinity, which is saved as null, and the
// game then refused its own file.
TEST_F(CatalogueTest, FloatsBeyondTheFloatRangeAreRefused) {
    auto orders = Authored<Models::AcceptedOrdersModel>("AcceptedOrders", {});
    for (const char* accuracy : {"1e39", "-3.5e38"}) {
        const std::string text = std::string(R"({"list":[{"name":"o","accuracy":)") + accuracy + "}]}";
        files.Write("AcceptedOrders.json", text);
        try {
            orders->Load();
            ADD_FAILURE() << "no error for " << accuracy;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("list entry 0: member \"accuracy\" must be a finite "
                                                       "single-precision number"));
        }
    }
    // 3.4e38 is slightly below the largest float, so it must be read. It is compared exactly: the
    // reader has to arrive at the same float as the literal.
    files.Write("AcceptedOrders.json", R"({"list":[{"name":"o","accuracy":3.4e38}]})");
    orders->Load();
    EXPECT_EQ(orders->Get(0)->accuracy, 3.4e38f);
}

TEST_F(CatalogueTest, FailedSaveThrowsAndKeepsThePreviousFile) {
    materials->Save();
    const std::string before = FileText("GemMaterials.json");
    materials->Get("Ruby")->cost = 1;
    // Both stores have to fail for the save to fail. With only the files failing, the change would
    // be kept in prefs and Save would return normally, as the journal test below shows.
    files.failWrites = true;
    prefs.failWrites = true;
    EXPECT_THROW(materials->Save(), std::runtime_error);
    files.failWrites = false;
    prefs.failWrites = false;
    EXPECT_EQ(FileText("GemMaterials.json"), before);
    // A save that threw must leave nothing pending; otherwise the change the caller was told had
    // failed would appear in the file later.
    EXPECT_FALSE(prefs.Pending("GemMaterials.json"));
}

// A save of a file the catalogue wrote goes through the journal: once it holds the change, a file that
// cannot be brought up to date stays as it was and the change is read from the journal.
TEST_F(CatalogueTest, FileBehindItsJournalKeepsThePreviousFileAndTheChange) {
    materials->Save();
    const std::string before = FileText("GemMaterials.json");
    materials->Get("Ruby")->cost = 1;
    files.failWrites = true;
    EXPECT_NO_THROW(materials->Save());
    files.failWrites = false;
    EXPECT_EQ(FileText("GemMaterials.json"), before);
    ASSERT_TRUE(prefs.Pending("GemMaterials.json"));
    // Three different costs now exist: 100 in the file, 1 in the journal and 2 in memory. The load
    // must give 1, which only the journal holds.
    materials->Get("Ruby")->cost = 2;
    materials->Load();
    EXPECT_EQ(materials->Get("Ruby")->cost, 1);
    // Writes the pending change to the file and returns how many were finished. The load after it
    // gives 1 again, and the changed file text shows that the file has caught up.
    EXPECT_EQ(prefs.FinishPending(files), 1);
    materials->Load();
    EXPECT_EQ(materials->Get("Ruby")->cost, 1);
    EXPECT_NE(FileText("GemMaterials.json"), before);
}

TEST_F(CatalogueTest, NoFileAndNoAuthoredCatalogueIsAnError) {
    // Constructing a catalogue does not register it, so there is no authored list under this name
    // to fall back on when the file is absent.
    Models::GemShapesModel orphan("Orphans");
    EXPECT_THROW(orphan.Load(), std::runtime_error);
}

TEST_F(CatalogueTest, UnregisteredAssetCannotBeSaved) {
    auto stray = std::make_shared<Engine::Material>();
    stray->name = "Stray";
    materials->Get("Ruby")->rawMaterial = stray;
    // The file refers to assets by name only, so a reference to an unregistered one could not be
    // resolved by a later load. The error is a logic_error, unlike the runtime_error of a failed
    // write, because the record itself is wrong and trying again would not help.
    EXPECT_THROW(materials->Save(), std::logic_error);
}

}  // namespace

namespace {

// The files are written as text straight from the records: the same bytes as the JSON tree of the
// same catalogue, for values the writer has to escape, format or stand in for.
TEST_F(CatalogueTest, SavedFileIsTheTextOfTheJsonTree) {
    auto orders = Authored<Models::AcceptedOrdersModel>("AcceptedOrders", {});
    // Covers a short decimal, a negative zero, values large and small enough for an exponent, a
    // whole number with nine digits, the largest float and a value JSON cannot express. The text
    // writer and the tree have to agree on each.
    const float accuracies[] = {0.1f,
                                -0.0f,
                                1e16f,
                                1.3198261e20f,
                                123456792.0f,
                                3e-7f,
                                std::numeric_limits<float>::max(),
                                std::numeric_limits<float>::infinity()};
    const char* names[] = {"Plain", "say \"cut\"\n", "\xc3\xa9meraude", ""};
    int i = 0;
    for (const float accuracy : accuracies) {
        auto order = std::make_shared<Order>();
        order->name = names[i % 4];
        // Runs from -2000000000 at i = 0 to -1992999979 at i = 7, so the writer meets long
        // negative numbers and the arithmetic stays within an int.
        order->hash = i * 1'000'003 - 2'000'000'000;
        order->accuracy = accuracy;
        order->completed = i % 2 == 0;
        // Orders 0, 3 and 6 get a material, named from the next string in the array; the other
        // orders leave it null, so both set and unset records are written.
        if (i % 3 == 0) {
            order->gemMaterial = MakeGemMaterial(assets, names[(i + 1) % 4], 100, true);
        }
        orders->Add(order);
        ++i;
    }
    orders->Save();
    Core::Data::Json tree;
    orders->WriteJson(tree);
    // dump() without arguments gives compact text, the form of the saved file. A member added to
    // only one of the two writers, or in another order, makes this comparison fail.
    EXPECT_EQ(FileText("AcceptedOrders.json"), tree.dump());

    // A load after the save gives what reading the file afresh gives.
    orders->Load();
    Core::Data::Json loaded;
    orders->WriteJson(loaded);
    // A second model object of the same name, not registered as an asset; the file exists, so its
    // load needs no authored list. The two catalogues are compared as text because their records
    // are different objects.
    auto fresh = std::make_shared<Models::AcceptedOrdersModel>("AcceptedOrders");
    fresh->Load();
    Core::Data::Json read;
    fresh->WriteJson(read);
    EXPECT_EQ(loaded.dump(), read.dump());
}

}  // namespace
