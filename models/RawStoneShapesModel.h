/*
 * A Core::Data::Model of raw stone shapes; construction is left to the base class.
 */
#pragma once

#include "core/data/Model.h"
#include "models/items/RawStoneShape.h"

namespace Models {

class RawStoneShapesModel : public Core::Data::Model<Items::RawStoneShape> {
public:
    using Model::Model;
};

}  // namespace Models
