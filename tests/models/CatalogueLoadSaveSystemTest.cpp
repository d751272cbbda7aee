/*
 * Runs one load-and-save scenario for six catalogue types through the general LoadSaveSystem, not
 * through a model's own Load and Save. The fixture registers an authored catalogue and a prefab by
 * name; the typed test loads with no file, saves a second catalogue under the same name and loads
 * again. Pointer comparisons tell the authored asset from a fresh one, so the steps have to run in
 * this order.
 */
#include <gtest/gtest.h>

#include "core/data/LoadSaveSystem.h"
#include "engine/scene/Assets.h"
#include "engine/scene/Prefab.h"
#include "models/AcceptedOrdersModel.h"
#include "models/GemMaterialsModel.h"
#include "models/GemShapesModel.h"
#include "models/JewelryMaterialsModel.h"
#include "models/JewelryShapesModel.h"
#include "models/RawStoneShapesModel.h"
#include "tests/support/DataTest.h"

namespace {

// The catalogues have no default constructor: the general loader must make them from their name.
template <class ModelT>
class CatalogueLoadSaveSystemTest : public TestSupport::DataTest {
protected:
    CatalogueLoadSaveSystemTest() {
        auto entry = std::make_shared<typename ModelT::Entry::element_type>();
        entry->name = "authored entry";
        authored = std::make_shared<ModelT>("Catalogue", typename ModelT::List{entry});
        Engine::Assets::Register<ModelT>("Catalogue", authored);
        model->name = "Model";
        Engine::Assets::Register<Engine::Prefab>("Model", model);
    }

    // A saved entry needs its model, where it has one.
    template <class R>
    void GiveModel(R& record) const {
        // The record types name their model member differently, so each assignment is compiled
        // only where that member exists; a record with neither member passes through unchanged.
        if constexpr (requires { record.shapeModel; }) {
            record.shapeModel = model;
        }
        if constexpr (requires { record.jewelryShapeModel; }) {
            record.jewelryShapeModel = model;
        }
    }

    // This initializer runs before the constructor body, which can therefore set the name at once.
    std::shared_ptr<Engine::Prefab> model = std::make_shared<Engine::Prefab>();

    std::shared_ptr<ModelT> authored;
};

using Catalogues =
    ::testing::Types<Models::AcceptedOrdersModel, Models::GemMaterialsModel, Models::GemShapesModel,
                     Models::JewelryMaterialsModel, Models::JewelryShapesModel, Models::RawStoneShapesModel>;
TYPED_TEST_SUITE(CatalogueLoadSaveSystemTest, Catalogues);

TYPED_TEST(CatalogueLoadSaveSystemTest, FileAbsentGivesTheAuthoredAssetFilePresentAFreshOne) {
    std::shared_ptr<TypeParam> loaded;
    LoadSaveSystem::Load(loaded, "Catalogue");
    EXPECT_EQ(loaded, this->authored) << "no file: the authored asset itself";

    auto saved = std::make_shared<typename TypeParam::Entry::element_type>();
    saved->name = "saved entry";
    this->GiveModel(*saved);
    TypeParam written("Catalogue");
    written.Add(saved);
    LoadSaveSystem::Save(written, "Catalogue");
    // The pointer still refers to the authored asset here, so this load must replace it: filling
    // the object in place would overwrite the authored list.
    LoadSaveSystem::Load(loaded, "Catalogue");
    ASSERT_NE(loaded, nullptr);
    EXPECT_NE(loaded, this->authored) << "a file: a fresh asset";
    EXPECT_EQ(loaded->assetName(), "Catalogue");
    ASSERT_EQ(loaded->Count(), 1);
    EXPECT_EQ(loaded->GetLast()->name, "saved entry");
    EXPECT_NE(loaded->GetLast(), saved);
    EXPECT_EQ(this->authored->GetLast()->name, "authored entry") << "the authored asset is not overwritten";
}

}  // namespace
