/*
 * A Core::Data::Model of gem shapes that inherits its constructors and behaviour.
 */
#pragma once

#include "core/data/Model.h"
#include "models/items/GemShape.h"

namespace Models {

class GemShapesModel : public Core::Data::Model<Items::GemShape> {
public:
    using Model::Model;
};

}  // namespace Models
