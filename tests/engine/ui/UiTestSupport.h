/*
 * Compares two rects field by field within a tolerance, with a result that prints both when an
 * assertion on it fails.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Rect.h"

namespace Engine::Testing {

inline ::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected,
                                           float tolerance = 1e-3f) {
    const float a[] = {actual.x, actual.y, actual.width, actual.height};
    const float e[] = {expected.x, expected.y, expected.width, expected.height};
    for (int i = 0; i < 4; ++i) {
        // Written as a negated <= so that a NaN difference fails; a plain > would let it through.
        if (!(std::fabs(a[i] - e[i]) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << actual << " is not within " << tolerance << " of " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace Engine::Testing
