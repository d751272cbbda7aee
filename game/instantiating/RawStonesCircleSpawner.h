#pragma once

#include <memory>

#include "engine/scene/Component.h"
#include "models/AcceptedOrdersModel.h"
#include "models/RawStoneShapesModel.h"

namespace Game::Instantiating {

// Builds the raw stone wheel when first enabled: one piece per raw stone shape, as children of its own
// object, on a vertical circle of `radius` about its position. Piece i sits at the angle
// 360 / count * i + startRotationOffset, measured from the forward direction turning up about -x (the
// offset is radius * (0, sin, cos)); with the default offset piece 0 is nearest to a viewer looking along
// +z and the next ones follow downwards. Every piece spins by itself (RotateByTime) and is drawn with the
// raw material of the last accepted order's gem material. The pieces' colliders are disabled: the wheel
// needs no physics body, and a catalogue at its size limit keeps the wheel's frames cheap.
//
// An empty catalogue builds no piece (the spacing is then infinite). A missing order, gem material or
// template throws before any piece is built, leaving the wheel empty; a template without a mesh renderer
// throws MissingReferenceError.
class RawStonesCircleSpawner : public Engine::Component {
public:
    std::shared_ptr<Models::RawStoneShapesModel> rawStoneShapes;
    std::shared_ptr<Models::AcceptedOrdersModel> acceptedOrdersModel;
    float radius = 2;                 ///< Metres.
    float startRotationOffset = 180;  ///< Angle of piece 0, degrees.

    void OnStart() override;

    int GetPieceCount() const { return _pieceCount; }
    float GetAngleBetweenPieces() const { return _angleBetweenPieces; }

private:
    int _pieceCount = 0;
    float _angleBetweenPieces = 0;  ///< Degrees.
};

}  // namespace Game::Instantiating
