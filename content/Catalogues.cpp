/*
 * Turns the constant tables below into the game's catalogues of gem materials, gem shapes, jewelry
 * and raw stones. Register walks each table, makes the materials and templates an entry needs, and
 * registers those and then the finished lists with Engine::Assets, which is the only state the
 * functions here share. The accessors find a catalogue there by type and name, and run Register
 * themselves when it is missing. CheckSavedFile goes through the same accessors to find the
 * catalogue that owns a file name and has it test the text.
 */
#include "content/Catalogues.h"

#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "content/GemMeshes.h"
#include "content/JewelryMeshes.h"
#include "content/RawStoneMeshes.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Assets.h"
#include "engine/scene/GameObject.h"

namespace Content {

namespace {
using Engine::Color;
using namespace Models::Items;

// The look of a material beyond its colour and shading.
struct Look {
    // These defaults are what a material gets when MakeMaterial is called without a look, as the
    // jewelry metals and the gem projection are: index 1.55 and every other effect off. The two
    // functions below fill the struct by position, so reordering or inserting a field means
    // changing them too.
    float refraction = 1.55f;
    float dispersion = 0;
    float sparkle = 0;
    float grain = 0;
    float translucency = 0;
    float depth = 0;
};

// Grain, translucency and depth stay 0, so a cut face gets none of the effects that
// RoughCrystalLook turns on for the raw stone.
Look GemLook(float refraction, float dispersion, float sparkle) {
    return Look{refraction, dispersion, sparkle, 0, 0, 0};
}

Look RoughCrystalLook() {
    return Look{1.55f, 0, 0.8f, 0.55f, 0.9f, 0.22f};
}

// The name is also the key the material is registered under, so each caller builds a distinct one,
// such as "Ruby Raw" and "Ruby Cut Front".
std::shared_ptr<const Engine::Material> MakeMaterial(const std::string& name, Color color,
                                                     Engine::Shading shading = Engine::Shading::LitStone,
                                                     bool transparent = false,
                                                     Engine::CullMode cull = Engine::CullMode::Back,
                                                     const Look& look = Look{}) {
    auto material = std::make_shared<Engine::Material>();
    material->name = name;
    material->refraction = look.refraction;
    material->dispersion = look.dispersion;
    material->sparkle = look.sparkle;
    material->grain = look.grain;
    material->translucency = look.translucency;
    material->depth = look.depth;
    material->color = color;
    material->transparent = transparent;
    material->shading = shading;
    material->cull = cull;
    Engine::Assets::Register<Engine::Material>(name, material);
    return material;
}

// Template objects of the catalogue entries; a template without a build is a placeholder.
std::shared_ptr<const Engine::Prefab> MakeTemplate(const std::string& name,
                                                   std::function<void(Engine::GameObject&)> build = nullptr) {
    auto prefab = std::make_shared<Engine::Prefab>(Engine::Prefab{name, std::move(build)});
    Engine::Assets::Register<Engine::Prefab>(name, prefab);
    return prefab;
}

// A template drawing `mesh`, built once and shared by every instance; materials are left to the game.
// With `collider`, a convex collider of the same mesh as well.
std::shared_ptr<const Engine::Prefab> MakeModelTemplate(const std::string& name, Engine::Mesh mesh,
                                                        bool collider) {
    // The build function captures this pointer by value, so the mesh lives as long as the template
    // does, and building an instance copies a pointer and not the vertices.
    auto shared = std::make_shared<Engine::Mesh>(std::move(mesh));
    return MakeTemplate(name, [shared, collider](Engine::GameObject& root) {
        root.AddComponent<Engine::MeshFilter>().sharedMesh = shared;
        root.AddComponent<Engine::MeshRenderer>();
        if (collider) {
            auto& meshCollider = root.AddComponent<Engine::MeshCollider>();
            meshCollider.convex = true;
            meshCollider.SetSharedMesh(shared);
        }
    });
}

// One row yields three materials in Register: the raw stone, the cut front and the cut back.
struct GemMaterialSpec {
    const char* name;
    Color color;
    int cost;
    bool owned;
    float refraction;  ///< the mineral's refractive index
    float dispersion;  ///< its index spread across the visible colours
};

// Owned from the start: one cheap material and two shapes, so the first orders can be accepted while
// most of the catalogue waits in the shop.
const GemMaterialSpec kGemMaterials[] = {
    {"Ruby", Color(0.86f, 0.08f, 0.24f), 100, true, 1.77f, 0.018f},
    {"Amethyst", Color(0.6f, 0.32f, 0.82f), 120, true, 1.55f, 0.013f},
    {"Topaz", Color(1.0f, 0.72f, 0.22f), 180, false, 1.62f, 0.014f},
    {"Sapphire", Color(0.12f, 0.28f, 0.85f), 260, false, 1.77f, 0.018f},
    {"Emerald", Color(0.06f, 0.62f, 0.34f), 340, false, 1.58f, 0.014f},
    {"Diamond", Color(0.9f, 0.95f, 1.0f), 600, false, 2.42f, 0.044f},
};

// Used for gem shapes and jewelry shapes alike. The name is shown to the matching Build function
// to pick the mesh and is also part of the template's asset name, so a renamed row must still be a
// name that Build knows.
struct ShapeSpec {
    const char* name;
    int cost;
    bool owned;
};

const ShapeSpec kGemShapes[] = {
    {"Round Brilliant", 100, true}, {"Princess", 120, true},     {"Oval", 160, false},
    {"Trillion", 180, false},       {"Emerald Cut", 220, false}, {"Pear", 240, false},
    {"Marquise", 280, false},       {"Heart", 320, false},
};

const ShapeSpec kJewelryShapes[] = {
    {"Ring", 60, true}, {"Pendant", 80, true}, {"Brooch", 90, true}, {"Earrings", 110, true}};

// There is no owned column, because Register marks every jewelry material as owned.
struct JewelryMaterialSpec {
    const char* name;
    Color color;
    int cost;
};

const JewelryMaterialSpec kJewelryMaterials[] = {{"Silver", Color(0.8f, 0.8f, 0.82f), 50},
                                                 {"Rose Gold", Color(0.9f, 0.6f, 0.55f), 90},
                                                 {"Gold", Color(1.0f, 0.8f, 0.3f), 120},
                                                 {"Platinum", Color(0.88f, 0.89f, 0.92f), 200}};

// Names alone: raw stones are all owned from the start and Register sets no cost for them.
const char* const kRawStones[] = {"Pebble", "Shard", "Nugget", "Prism", "Geode"};

// Shared by Register and GemProjectionMaterial, which must use the same key for the lookup to
// succeed.
constexpr const char* kGemProjection = "Gem Projection";

// Multiplies the colour channels only; alpha replaces the alpha of `c` and is not scaled by k.
// Ruby's red of 0.86 at k = 0.8 gives 0.688, with alpha 1 unless another is passed.
Color Scaled(Color c, float k, float alpha = 1.0f) {
    return Color(c.r * k, c.g * k, c.b * k, alpha);
}

// Registers one object under one name for two types, the general Model of its entry type and the
// concrete model, so code that knows only the entry type reaches the same catalogue as Lookup
// does. List entries are shared pointers, hence element_type.
template <class ModelT>
std::shared_ptr<ModelT> MakeCatalogue(const std::string& assetName, typename ModelT::List entries) {
    auto catalogue = std::make_shared<ModelT>(assetName, std::move(entries));
    Engine::Assets::Register<Core::Data::Model<typename ModelT::Entry::element_type>>(assetName, catalogue);
    Engine::Assets::Register<ModelT>(assetName, catalogue);
    return catalogue;
}

// A miss runs the whole of Register, which makes new objects for all six catalogues, not just the
// one asked for; pointers taken earlier then refer to the replaced ones. A name still missing
// after that throws, so callers never get null.
template <class ModelT>
std::shared_ptr<ModelT> Lookup(const char* assetName) {
    auto catalogue = Engine::Assets::Find<ModelT>(assetName);
    if (!catalogue) {
        Catalogues::Register();
        catalogue = Engine::Assets::Find<ModelT>(assetName);
    }
    if (!catalogue) {
        throw std::logic_error(std::string("catalogue ") + assetName + " is not registered");
    }
    return catalogue;
}
}  // namespace

// Each list keeps the order of its table, so an entry's index in the catalogue is its row number.
void Catalogues::Register() {
    Models::GemMaterialsModel::List gemMaterials;
    for (const auto& entry : kGemMaterials) {
        auto m = std::make_shared<GemMaterial>();
        m->name = entry.name;
        // The raw stone is rough crystal, opaque and two-sided, so a cut never opens a view through it.
        // The cut faces are a polished gem: its back faces drawn solid first, the front faces blended over
        // them, both bending the light by the mineral's index.
        m->rawMaterial =
            MakeMaterial(std::string(entry.name) + " Raw", Scaled(entry.color, 0.8f),
                         Engine::Shading::RoughCrystal, false, Engine::CullMode::Off, RoughCrystalLook());
        // Blended at alpha 0.85 in the full colour, and the only one of the two cut materials that
        // sparkles.
        m->cutFrontMaterial =
            MakeMaterial(std::string(entry.name) + " Cut Front", Scaled(entry.color, 1.0f, 0.85f),
                         Engine::Shading::FacetedGem, true, Engine::CullMode::Back,
                         GemLook(entry.refraction, entry.dispersion, 1.0f));
        // Culling the front faces leaves the back ones to draw. They are darkened to 0.7, so
        // Ruby's red goes from 0.86 to 0.602, and the sparkle is 0.
        m->cutBackMaterial =
            MakeMaterial(std::string(entry.name) + " Cut Back", Scaled(entry.color, 0.7f, 0.85f),
                         Engine::Shading::FacetedGem, false, Engine::CullMode::Front,
                         GemLook(entry.refraction, entry.dispersion, 0.0f));
        m->cost = entry.cost;
        m->buyed = entry.owned;
        gemMaterials.push_back(m);
    }
    Models::GemShapesModel::List gemShapes;
    for (const auto& entry : kGemShapes) {
        auto s = std::make_shared<GemShape>();
        s->name = entry.name;
        s->shapeModel =
            MakeModelTemplate(std::string("Gem ") + entry.name, GemMeshes::Build(entry.name), false);
        s->cost = entry.cost;
        s->buyed = entry.owned;
        gemShapes.push_back(s);
    }
    Models::JewelryMaterialsModel::List jewelryMaterials;
    for (const auto& entry : kJewelryMaterials) {
        auto m = std::make_shared<JewelryMaterial>();
        m->name = entry.name;
        m->jewelryMaterial =
            MakeMaterial(std::string("Jewelry ") + entry.name, entry.color, Engine::Shading::Metal);
        m->cost = entry.cost;
        m->buyed = true;
        jewelryMaterials.push_back(m);
    }
    Models::JewelryShapesModel::List jewelryShapes;
    for (const auto& entry : kJewelryShapes) {
        auto s = std::make_shared<JewelryShape>();
        s->name = entry.name;
        s->jewelryShapeModel =
            MakeModelTemplate(std::string("Jewelry ") + entry.name, JewelryMeshes::Build(entry.name), false);
        s->cost = entry.cost;
        s->buyed = entry.owned;
        jewelryShapes.push_back(s);
    }
    Models::RawStoneShapesModel::List rawStones;
    for (const char* name : kRawStones) {
        auto r = std::make_shared<RawStoneShape>();
        r->name = name;
        // Raw stones are the only templates built with a collider.
        r->shapeModel =
            MakeModelTemplate(std::string("Raw Stone ") + name, RawStoneMeshes::Build(name), true);
        r->buyed = true;
        rawStones.push_back(r);
    }
    // No catalogue entry refers to this material, so the result is dropped here and
    // GemProjectionMaterial fetches it by name.
    MakeMaterial(kGemProjection, Color(1, 1, 1, 0.25f), Engine::Shading::SeeThrough, true);
    // Starts empty, as orders are not authored: they come in through the model's Load and Add.
    // Registering again therefore puts an empty catalogue in place until it is loaded.
    MakeCatalogue<Models::AcceptedOrdersModel>("AcceptedOrders", {});
    MakeCatalogue<Models::GemMaterialsModel>("GemMaterials", std::move(gemMaterials));
    MakeCatalogue<Models::GemShapesModel>("GemShapes", std::move(gemShapes));
    MakeCatalogue<Models::JewelryMaterialsModel>("JewelryMaterials", std::move(jewelryMaterials));
    MakeCatalogue<Models::JewelryShapesModel>("JewelryShapes", std::move(jewelryShapes));
    MakeCatalogue<Models::RawStoneShapesModel>("RawStoneShapes", std::move(rawStones));
}

std::shared_ptr<Models::AcceptedOrdersModel> Catalogues::AcceptedOrders() {
    return Lookup<Models::AcceptedOrdersModel>("AcceptedOrders");
}
std::shared_ptr<Models::GemMaterialsModel> Catalogues::GemMaterials() {
    return Lookup<Models::GemMaterialsModel>("GemMaterials");
}
std::shared_ptr<Models::GemShapesModel> Catalogues::GemShapes() {
    return Lookup<Models::GemShapesModel>("GemShapes");
}
std::shared_ptr<Models::JewelryMaterialsModel> Catalogues::JewelryMaterials() {
    return Lookup<Models::JewelryMaterialsModel>("JewelryMaterials");
}
std::shared_ptr<Models::JewelryShapesModel> Catalogues::JewelryShapes() {
    return Lookup<Models::JewelryShapesModel>("JewelryShapes");
}
std::shared_ptr<Models::RawStoneShapesModel> Catalogues::RawStoneShapes() {
    return Lookup<Models::RawStoneShapesModel>("RawStoneShapes");
}
// Registers on a miss as Lookup does, but hands back the second result without a check of its own.
std::shared_ptr<const Engine::Material> Catalogues::GemProjectionMaterial() {
    auto material = Engine::Assets::Find<Engine::Material>(kGemProjection);
    if (!material) {
        Register();
        material = Engine::Assets::Find<Engine::Material>(kGemProjection);
    }
    return material;
}

}  // namespace Content

namespace Content {

std::string Catalogues::CheckSavedFile(const std::string& name, const std::string& contents) {
    // Gives one of three answers: nullopt when the file belongs to another catalogue, an empty
    // string when the contents pass, or the reason they fail. It is generic because the six
    // catalogues are of different types.
    const auto check = [&](const auto& catalogue) -> std::optional<std::string> {
        if (catalogue->FileName() != name) {
            return std::nullopt;
        }
        // CheckText reports bad contents by throwing, and the exception's text becomes the reason
        // returned.
        try {
            catalogue->CheckText(contents);
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    // The list is built before the loop starts, so all six checks run, but only a catalogue whose
    // file name matches parses the contents.
    for (const std::optional<std::string>& verdict :
         {check(AcceptedOrders()), check(GemMaterials()), check(GemShapes()), check(JewelryMaterials()),
          check(JewelryShapes()), check(RawStoneShapes())}) {
        // Tests whether there is an answer, not whether it is empty: an empty string means the
        // file was recognised and passed, and must be returned instead of falling through to the
        // message below.
        if (verdict) {
            return *verdict;
        }
    }
    return "not one of the game's catalogue files";
}

}  // namespace Content
