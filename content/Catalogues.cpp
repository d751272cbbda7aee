#include "content/Catalogues.h"

#include <stdexcept>

#include "engine/scene/Assets.h"

namespace Content {

namespace {
using Engine::Color;
using namespace Models::Items;

std::shared_ptr<const Engine::Material> MakeMaterial(const std::string& name, Color color,
                                                     bool transparent = false) {
    auto material = std::make_shared<Engine::Material>();
    material->name = name;
    material->color = color;
    material->transparent = transparent;
    Engine::Assets::Register<Engine::Material>(name, material);
    return material;
}

// Template objects of the catalogue entries. Their models are placeholders until the meshes are authored.
std::shared_ptr<const Engine::Prefab> MakeTemplate(const std::string& name) {
    auto prefab = std::make_shared<Engine::Prefab>(Engine::Prefab{name, nullptr});
    Engine::Assets::Register<Engine::Prefab>(name, prefab);
    return prefab;
}

struct GemMaterialSpec {
    const char* name;
    Color color;
    int cost;
    bool owned;
};

// Owned from the start: one cheap material and two shapes, so the first orders can be accepted while
// most of the catalogue waits in the shop.
const GemMaterialSpec kGemMaterials[] = {
    {"Ruby", Color(0.86f, 0.08f, 0.24f), 100, true},     {"Amethyst", Color(0.6f, 0.32f, 0.82f), 120, true},
    {"Topaz", Color(1.0f, 0.72f, 0.22f), 180, false},    {"Sapphire", Color(0.12f, 0.28f, 0.85f), 260, false},
    {"Emerald", Color(0.06f, 0.62f, 0.34f), 340, false}, {"Diamond", Color(0.9f, 0.95f, 1.0f), 600, false},
};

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

struct JewelryMaterialSpec {
    const char* name;
    Color color;
    int cost;
};

const JewelryMaterialSpec kJewelryMaterials[] = {{"Silver", Color(0.8f, 0.8f, 0.82f), 50},
                                                 {"Rose Gold", Color(0.9f, 0.6f, 0.55f), 90},
                                                 {"Gold", Color(1.0f, 0.8f, 0.3f), 120},
                                                 {"Platinum", Color(0.88f, 0.89f, 0.92f), 200}};

const char* const kRawStones[] = {"Pebble", "Shard", "Nugget", "Prism", "Geode"};

Color Scaled(Color c, float k, float alpha = 1.0f) {
    return Color(c.r * k, c.g * k, c.b * k, alpha);
}

template <class ModelT>
std::shared_ptr<ModelT> MakeCatalogue(const std::string& assetName, typename ModelT::List entries) {
    auto catalogue = std::make_shared<ModelT>(assetName, std::move(entries));
    Engine::Assets::Register<Core::Data::Model<typename ModelT::Entry::element_type>>(assetName, catalogue);
    Engine::Assets::Register<ModelT>(assetName, catalogue);
    return catalogue;
}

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

void Catalogues::Register() {
    Models::GemMaterialsModel::List gemMaterials;
    for (const auto& spec : kGemMaterials) {
        auto m = std::make_shared<GemMaterial>();
        m->name = spec.name;
        m->rawMaterial = MakeMaterial(std::string(spec.name) + " Raw", Scaled(spec.color, 0.55f));
        m->cutFrontMaterial =
            MakeMaterial(std::string(spec.name) + " Cut Front", Scaled(spec.color, 1.0f, 0.85f), true);
        m->cutBackMaterial =
            MakeMaterial(std::string(spec.name) + " Cut Back", Scaled(spec.color, 0.7f, 0.85f), true);
        m->cost = spec.cost;
        m->buyed = spec.owned;
        gemMaterials.push_back(m);
    }
    Models::GemShapesModel::List gemShapes;
    for (const auto& spec : kGemShapes) {
        auto s = std::make_shared<GemShape>();
        s->name = spec.name;
        s->shapeModel = MakeTemplate(std::string("Gem ") + spec.name);
        s->cost = spec.cost;
        s->buyed = spec.owned;
        gemShapes.push_back(s);
    }
    Models::JewelryMaterialsModel::List jewelryMaterials;
    for (const auto& spec : kJewelryMaterials) {
        auto m = std::make_shared<JewelryMaterial>();
        m->name = spec.name;
        m->jewelryMaterial = MakeMaterial(std::string("Jewelry ") + spec.name, spec.color);
        m->cost = spec.cost;
        m->buyed = true;
        jewelryMaterials.push_back(m);
    }
    Models::JewelryShapesModel::List jewelryShapes;
    for (const auto& spec : kJewelryShapes) {
        auto s = std::make_shared<JewelryShape>();
        s->name = spec.name;
        s->jewelryShapeModel = MakeTemplate(std::string("Jewelry ") + spec.name);
        s->cost = spec.cost;
        s->buyed = spec.owned;
        jewelryShapes.push_back(s);
    }
    Models::RawStoneShapesModel::List rawStones;
    for (const char* name : kRawStones) {
        auto r = std::make_shared<RawStoneShape>();
        r->name = name;
        r->shapeModel = MakeTemplate(std::string("Raw Stone ") + name);
        r->buyed = true;
        rawStones.push_back(r);
    }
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

}  // namespace Content
