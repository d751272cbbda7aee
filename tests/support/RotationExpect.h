#pragma once

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"

namespace TestSupport {

// Quaternion == tolerates about 0.16 degrees, more than one frame's turn: compare components (q and -q
// are the same rotation).
inline void ExpectSameRotation(const Engine::Quaternion& actual, const Engine::Quaternion& expected) {
    const float sign = Engine::Quaternion::Dot(actual, expected) < 0.0f ? -1.0f : 1.0f;
    EXPECT_NEAR(actual.x * sign, expected.x, 1e-5f) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y * sign, expected.y, 1e-5f) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z * sign, expected.z, 1e-5f) << actual << " vs " << expected;
    EXPECT_NEAR(actual.w * sign, expected.w, 1e-5f) << actual << " vs " << expected;
}

}  // namespace TestSupport
