/*
 * A Core::Data::Model of jewelry materials that adds no members of its own.
 */
#pragma once

#include "core/data/Model.h"
#include "models/items/JewelryMaterial.h"

namespace Models {

class JewelryMaterialsModel : public Core::Data::Model<Items::JewelryMaterial> {
public:
    using Model::Model;
};

}  // namespace Models
