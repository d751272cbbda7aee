/*
 * Supplies tolerant comparisons of vectors, matrices, rotations and Euler angles for the math
 * tests. Each returns an AssertionResult, so a failed EXPECT_TRUE prints the values and the
 * tolerance or the axis that went wrong.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace Engine::Testing {

// Component-wise closeness with an explicit tolerance, for use with EXPECT_TRUE.
inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                       float tolerance = 1e-5f) {
    for (int i = 0; i < 3; ++i) {
        // Written as a negated <= so that a NaN difference fails; with a plain > it would pass.
        // The matrix and angle checks rely on the same form.
        if (!(std::fabs(actual[i] - expected[i]) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << actual << " is not within " << tolerance << " of " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

// Same rotation regardless of the quaternion's sign: compares the rotated basis axes.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float tolerance = 1e-4f) {
    // A quaternion and its negation rotate alike though their components differ, and a rotation is
    // fully fixed by where it sends the three axes.
    for (const Vector3& axis : {Vector3::Right, Vector3::Up, Vector3::Forward}) {
        if (!Near(actual * axis, expected * axis, tolerance)) {
            return ::testing::AssertionFailure() << actual << " and " << expected << " rotate " << axis
                                                 << " to " << actual * axis << " and " << expected * axis;
        }
    }
    return ::testing::AssertionSuccess();
}

// The index reported on failure is the position in the flat array m, not a row and column.
inline ::testing::AssertionResult Near(const Matrix4x4& actual, const Matrix4x4& expected,
                                       float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        if (!(std::fabs(actual.m[i] - expected.m[i]) <= tolerance)) {
            return ::testing::AssertionFailure() << "element " << i << " differs:\n"
                                                 << actual << "is not within " << tolerance << " of\n"
                                                 << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

// Angles in degrees compared round the circle, so 359.99999 is near 0.
inline ::testing::AssertionResult AnglesNear(const Vector3& actual, const Vector3& expected,
                                             float tolerance = 1e-3f) {
    // Components are compared one by one, so two different Euler triples that describe the same
    // rotation fail here; SameRotation covers that case.
    for (int i = 0; i < 3; ++i) {
        if (!(Mathf::Abs(Mathf::DeltaAngle(actual[i], expected[i])) <= tolerance)) {
            return ::testing::AssertionFailure()
                   << "angles " << actual << " are not within " << tolerance << " degrees of " << expected;
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace Engine::Testing
