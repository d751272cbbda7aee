/*
 * A Core::Data::Model of gem materials, with the base class's constructors and nothing added.
 */
#pragma once

#include "core/data/Model.h"
#include "models/items/GemMaterial.h"

namespace Models {

class GemMaterialsModel : public Core::Data::Model<Items::GemMaterial> {
public:
    using Model::Model;
};

}  // namespace Models
