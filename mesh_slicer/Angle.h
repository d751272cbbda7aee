#pragma once

namespace MeshSlicer {

// The cut axis of MouseClickCut.
enum class Angle : int {
    Up = 0,       ///< World up (0, 1, 0): a horizontal cut.
    Forward = 1,  ///< World forward (0, 0, 1).
};

}  // namespace MeshSlicer
