/*
 * Gives the math tests one overloaded comparison for vectors, quaternions and matrices, and a way
 * to build rotations from degrees. The checks are non-fatal, so one call reports every component
 * that is off, and a tolerance of zero demands equality.
 */
#pragma once

#include <gtest/gtest.h>

#include "foundation/Math.h"

// Component-wise comparisons within a stated tolerance, shared by the math
// tests.
namespace Qx::Testing {

inline void ExpectNear(const Vector2f& actual, const Vector2f& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

inline void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares components, not rotations: q and -q turn alike but fail here, so signs must match.
inline void ExpectNear(const Quaternion& actual, const Quaternion& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
    EXPECT_NEAR(actual.w, expected.w, tolerance);
}

inline void ExpectNear(const Matrix44& actual, const Matrix44& expected, float tolerance) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "index " << i;
}

// The rotation by `degrees` about the unit axis.
inline Quaternion AxisAngle(const Vector3f& axis, float degrees) {
    Quaternion q;
    // SetFromAxisAngle takes radians; 90 becomes about 1.5708.
    q.SetFromAxisAngle(axis, degrees * 3.14159265358979f / 180.0f);
    return q;
}

}  // namespace Qx::Testing
