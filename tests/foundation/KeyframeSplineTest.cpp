/*
 * Checks a spline of timed positions and rotations: which keys Add accepts, what ComputeTangents
 * derives from neighbouring keys, and what Sample returns in straight and smooth mode. Keys must
 * arrive in increasing time. Straight sampling uses just the two keys around the time, while
 * smooth sampling also needs the derived tangents, spins and controls, which it brings up to date
 * itself after an Add. Expected values are worked out from the Hermite weights h1 to h4.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/KeyframeSpline.h"
#include "tests/foundation/MathExpect.h"

namespace Qx {
namespace {

using Testing::AxisAngle;
using Testing::ExpectNear;

constexpr float kTolerance = 1e-5f;
const Vector3f kUp(0, 0, 1);

// Two keys: from the origin facing +Y to (10, 0, 0) turned 90° left, over
// two seconds.
class TwoKeySpline : public testing::Test {
protected:
    // Fatal checks, so no test body runs on a spline that lacks one of its keys.
    void SetUp() override {
        ASSERT_TRUE(mSpline.Add(Vector3f(0, 0, 0), Quaternion(), 0));
        ASSERT_TRUE(mSpline.Add(Vector3f(10, 0, 0), mTurned, 2));
    }

    KeyframeSpline mSpline;
    Quaternion mTurned = AxisAngle(kUp, 90);
};

TEST_F(TwoKeySpline, SamplesEaseInAndOutOrStraight) {
    // Both keys are end keys with zero tangents, so the smooth form reduces to the weight 3t² -
    // 2t³. Time 0.5 of 2 s is t = 0.25, giving 0.1875 - 0.03125 = 0.15625 of the way, or x =
    // 1.5625. The straight form gives 0.25 of the way, x = 2.5 and 22.5°.
    struct Case {
        float time;
        bool smooth;
        float x;
        float degrees;
    } cases[] = {
        {1.0f, true, 5.0f, 45.0f},
        {0.5f, true, 1.5625f, 90 * 0.15625f},
        {1.5f, true, 8.4375f, 90 * 0.84375f},
        {0.5f, false, 2.5f, 22.5f},
        {1.0f, false, 5.0f, 45.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "time " << c.time << " smooth " << c.smooth);
        Vector3f position;
        Quaternion rotation;
        ASSERT_TRUE(mSpline.Sample(position, rotation, c.time, c.smooth));
        ExpectNear(position, Vector3f(c.x, 0, 0), kTolerance);
        ExpectNear(rotation, AxisAngle(kUp, c.degrees), kTolerance);
    }
}

TEST_F(TwoKeySpline, SamplesOutsideTheKeysGiveTheEndKeys) {
    struct Case {
        float time;
        Vector3f position;
        Quaternion rotation;
    } cases[] = {
        {-1.0f, {0, 0, 0}, {}},
        {0.0f, {0, 0, 0}, {}},
        {2.0f, {10, 0, 0}, mTurned},
        {7.0f, {10, 0, 0}, mTurned},
    };
    for (bool smooth : {false, true}) {
        for (const Case& c : cases) {
            Vector3f position;
            Quaternion rotation;
            ASSERT_TRUE(mSpline.Sample(position, rotation, c.time, smooth));
            // Compared exactly: at or beyond an end the key is returned as stored, with no
            // extrapolation and no rounding from interpolation.
            EXPECT_EQ(position, c.position) << c.time;
            EXPECT_EQ(rotation, c.rotation) << c.time;
        }
    }
}

TEST_F(TwoKeySpline, AddRefusesTimesNotAfterTheLastKey) {
    EXPECT_FALSE(mSpline.Add(Vector3f(1, 1, 1), Quaternion(), 2.0f));
    EXPECT_FALSE(mSpline.Add(Vector3f(1, 1, 1), Quaternion(), 1.0f));
    // NaN compares false with everything, so a check that merely rejects time <= last would let it
    // in and break the order of the keys.
    EXPECT_FALSE(mSpline.Add(Vector3f(1, 1, 1), Quaternion(), NAN));
    // The refused keys left nothing behind, so 2 is still the time to beat.
    EXPECT_EQ(mSpline.GetCount(), 2u);
    EXPECT_TRUE(mSpline.Add(Vector3f(1, 1, 1), Quaternion(), 2.5f));
    EXPECT_EQ(mSpline.GetCount(), 3u);
    EXPECT_EQ(mSpline[2].mTime, 2.5f);
}

TEST(KeyframeSpline, AddKeepsKeysInTimeOrderWhenTheFirstKeyIsLate) {
    // Comparing with the span (last - first) alone would accept 3 here and
    // put the keys out of order.
    KeyframeSpline spline;
    ASSERT_TRUE(spline.Add(Vector3f(), Quaternion(), 5.0f));
    EXPECT_FALSE(spline.Add(Vector3f(), Quaternion(), 3.0f));
    EXPECT_FALSE(spline.Add(Vector3f(), Quaternion(), 5.0f));
    EXPECT_TRUE(spline.Add(Vector3f(), Quaternion(), 5.5f));
}

TEST(KeyframeSpline, AddStoresNegatedRotationInThePreviousHemisphere) {
    KeyframeSpline spline;
    Quaternion first = AxisAngle(kUp, 10);
    // q and -q are the same rotation. The dot product of this key with the first is -cos 15°, so
    // Add flips it; otherwise interpolation would go the long way round instead of turning 30°.
    Quaternion opposite = -AxisAngle(kUp, 40);
    ASSERT_TRUE(spline.Add(Vector3f(), first, 0));
    ASSERT_TRUE(spline.Add(Vector3f(), opposite, 1));
    EXPECT_EQ(spline[0].mRotation, first);
    EXPECT_EQ(spline[1].mRotation, -opposite);

    // The first key of an empty spline is its own reference: never negated.
    KeyframeSpline negativeStart;
    // Negative against the identity, so a comparison with a default quaternion instead of the key
    // itself would flip it.
    ASSERT_TRUE(negativeStart.Add(Vector3f(), Quaternion(0, 0, 0, -1), 0));
    EXPECT_EQ(negativeStart[0].mRotation, Quaternion(0, 0, 0, -1));
}

TEST(KeyframeSpline, NewKeysHaveNeutralDerivedValues) {
    KeyframeSpline spline;
    ASSERT_TRUE(spline.Add(Vector3f(1, 2, 3), AxisAngle(kUp, 30), 0.5f));
    const Keyframe& key = spline[0];
    EXPECT_EQ(key.mPosition, Vector3f(1, 2, 3));
    // Add leaves tangent and control neutral; real values depend on neighbours and come from
    // ComputeTangents.
    EXPECT_EQ(key.mTangent, Vector3f(0, 0, 0));
    EXPECT_EQ(key.mControl, Quaternion());
    EXPECT_EQ(key.mTime, 0.5f);
}

TEST(KeyframeSpline, EmptySplineSamplesNothing) {
    KeyframeSpline spline;
    // Recognisable values, to show that a failed Sample leaves both outputs alone.
    Vector3f position(7, 8, 9);
    Quaternion rotation(1, 2, 3, 4);
    EXPECT_FALSE(spline.Sample(position, rotation, 0.0f, true));
    EXPECT_FALSE(spline.Sample(position, rotation, 0.0f, false));
    EXPECT_EQ(position, Vector3f(7, 8, 9));
    EXPECT_EQ(rotation, Quaternion(1, 2, 3, 4));

    ASSERT_TRUE(spline.Add(Vector3f(1, 0, 0), Quaternion(), 1.0f));
    spline.Clear();
    EXPECT_EQ(spline.GetCount(), 0u);
    EXPECT_FALSE(spline.Sample(position, rotation, 1.0f, false));
    // Time 0 lies before the cleared key at 1, so Clear also has to drop the limit on the next
    // time.
    EXPECT_TRUE(spline.Add(Vector3f(), Quaternion(), 0.0f));
}

TEST(KeyframeSpline, SingleKeyIsReturnedAtAnyTime) {
    KeyframeSpline spline;
    Quaternion q = AxisAngle(kUp, 30);
    ASSERT_TRUE(spline.Add(Vector3f(1, 2, 3), q, 4.0f));
    // With one key there is no segment to interpolate, so the time is irrelevant and even NaN
    // succeeds.
    for (float time : {0.0f, 4.0f, 9.0f, NAN}) {
        Vector3f position;
        Quaternion rotation;
        ASSERT_TRUE(spline.Sample(position, rotation, time, true));
        EXPECT_EQ(position, Vector3f(1, 2, 3));
        EXPECT_EQ(rotation, q);
    }
}

TEST(KeyframeSpline, NearlyEqualRotationsInterpolateLinearly) {
    KeyframeSpline spline;
    Quaternion q = AxisAngle(kUp, 30);
    // About 0.11° from the identity. The expected sample halfway is the plain mean of the
    // components: 0.001 / 2 and (1 + 0.9999995) / 2.
    Quaternion nudged(0, 0, 0.001f, 0.9999995f);
    ASSERT_TRUE(spline.Add(Vector3f(), q, 0));
    ASSERT_TRUE(spline.Add(Vector3f(), q, 1));
    ASSERT_TRUE(spline.Add(Vector3f(), Quaternion(), 2));
    ASSERT_TRUE(spline.Add(Vector3f(), nudged, 3));
    Vector3f position;
    Quaternion rotation;
    // Equal rotations would otherwise divide by sin 0.
    ASSERT_TRUE(spline.Sample(position, rotation, 0.5f, false));
    EXPECT_EQ(rotation, q);
    ASSERT_TRUE(spline.Sample(position, rotation, 2.5f, false));
    ExpectNear(rotation, Quaternion(0, 0, 0.0005f, 0.99999975f), 1e-6f);
}

TEST(KeyframeSpline, ComputeTangentsFromNeighbours) {
    KeyframeSpline spline;
    ASSERT_TRUE(spline.Add(Vector3f(0, 0, 0), AxisAngle(kUp, 0), 0));
    ASSERT_TRUE(spline.Add(Vector3f(10, 0, 0), AxisAngle(kUp, 90), 1));
    ASSERT_TRUE(spline.Add(Vector3f(10, 10, 0), AxisAngle(kUp, 180), 3));
    spline.ComputeTangents();

    // Mean of the segment velocities (10, 0, 0)/1 and (0, 10, 0)/2.
    ExpectNear(spline[1].mTangent, Vector3f(5, 2.5f, 0), kTolerance);
    // Neighbouring keys are 90° apart, and quaternions carry half the angle, so their dot product
    // is cos 45°.
    float cos45 = std::sqrt(0.5f);
    // The mean of the two dot products, each divided by its segment's duration, 2 s and 1 s:
    // (0.3536 + 0.7071) / 2 = 0.5303.
    EXPECT_NEAR(spline[1].mSpin, (cos45 / 2 + cos45 / 1) * 0.5f, kTolerance);
    // Evenly turning keys: the control is the key itself.
    ExpectNear(spline[1].mControl, spline[1].mRotation, kTolerance);
    // End keys lack a neighbour on one side, so they get zero tangent and spin and their own
    // rotation as control.
    for (uint end : {0u, 2u}) {
        EXPECT_EQ(spline[end].mTangent, Vector3f(0, 0, 0));
        EXPECT_EQ(spline[end].mSpin, 0.0f);
        EXPECT_EQ(spline[end].mControl, spline[end].mRotation);
    }
}

TEST(KeyframeSpline, SmoothSamplingUsesTangentsSpinsAndControls) {
    KeyframeSpline spline;
    ASSERT_TRUE(spline.Add(Vector3f(0, 0, 0), AxisAngle(kUp, 0), 0));
    ASSERT_TRUE(spline.Add(Vector3f(10, 0, 0), AxisAngle(kUp, 90), 1));
    ASSERT_TRUE(spline.Add(Vector3f(10, 10, 0), AxisAngle(kUp, 180), 2));

    Vector3f position;
    Quaternion rotation;
    // ComputeTangents has not been called; the smooth sample must derive the values first. Then x
    // = 0.5 · 10 - 0.125 · 5 = 4.375 and y = -0.125 · 5.
    ASSERT_TRUE(spline.Sample(position, rotation, 0.5f, true));
    // h1 = h2 = 0.5, h4 = -0.125; the middle tangent is (5, 5, 0).
    ExpectNear(position, Vector3f(4.375f, -0.625f, 0), kTolerance);
    // Progress = h4 · spin + h2 with spin = cos 45°.
    float progress = 0.5f - 0.125f * std::sqrt(0.5f);
    ExpectNear(rotation, AxisAngle(kUp, 90 * progress), kTolerance);

    // A key added afterwards is taken into account on the next smooth sample.
    ASSERT_TRUE(spline.Add(Vector3f(10, 20, 0), AxisAngle(kUp, 270), 3));
    // The key at time 2 was an end key with zero tangent and is now a middle one. With its old
    // tangent y would come out as 5.625 instead of 4.375.
    ASSERT_TRUE(spline.Sample(position, rotation, 1.5f, true));
    // Middle tangents (5, 5, 0) and (0, 10, 0): h3 = 0.125, h4 = -0.125.
    ExpectNear(position, Vector3f(10 + 0.125f * 5, 5 + 0.125f * 5 - 0.125f * 10, 0), kTolerance);
}

}  // namespace
}  // namespace Qx
