/*
 * A Core::Data::Model of jewelry shapes, differing from its siblings only in item type.
 */
#pragma once

#include "core/data/Model.h"
#include "models/items/JewelryShape.h"

namespace Models {

class JewelryShapesModel : public Core::Data::Model<Items::JewelryShape> {
public:
    using Model::Model;
};

}  // namespace Models
