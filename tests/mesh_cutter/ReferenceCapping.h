#pragma once

#include <array>
#include <span>
#include <vector>

#include "engine/math/Vector3.h"

namespace CutterTesting {

// Plain transcription of the greedy outline passes, quadratic as they are, with linear searches of the
// used list: the outlines (closed by a repeat of the first index) in the order they are started.
// A last point without a partner is ignored.
std::vector<std::vector<int>> ReferenceOutlines(std::span<const Engine::Vector3> points);

// Plain transcription of the cap fill walk over one closed outline, erasing entries from the list: the
// outline entries (A, B, D) of each triangle, in the order they are emitted.
std::vector<std::array<int, 3>> ReferenceFillOrder(std::vector<int> outline);

}  // namespace CutterTesting
