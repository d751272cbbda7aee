#pragma once

#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace TestSupport {

// Each component within `tolerance`.
inline void ExpectNear(const Engine::Vector3& actual, const Engine::Vector3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << actual << " vs " << expected;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << actual << " vs " << expected;
}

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
