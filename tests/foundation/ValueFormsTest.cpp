/*
 * Pins how text turns into values through the >> operator of String. The tests parse literals into
 * a destination and check both the returned flag and the value left behind. Most destinations are
 * filled beforehand with a value that no successful row expects, so a parse that wrote nothing
 * cannot look like one that worked. What a failed parse leaves differs by type, and the tests fix
 * that too.
 */
#include <gtest/gtest.h>

#include "foundation/Math.h"
#include "foundation/String.h"

namespace Qx {
namespace {

// As a float, 255 times this falls just short of 1, which is why the colour tests compare with
// EXPECT_FLOAT_EQ and not for exact equality.
constexpr float kByte = 0.003921568393707275f;  // 1/255 as the engine uses it

TEST(ValueForms, BoolReadsOneOrTrueInAnyCaseAndAlwaysSucceeds) {
    const std::pair<const char*, bool> cases[] = {
        {"TRUE", true}, {"True", true}, {"true", true}, {"1", true},
        {"yes", false}, {"1.0", false}, {"on", false}, {"", false}, {"true ", false},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        // Starting from the opposite answer catches a parse that returns true without writing out.
        bool out = !expected;
        EXPECT_TRUE(String(text) >> out);
        EXPECT_EQ(out, expected);
    }
}

TEST(ValueForms, IntegersScanOneNumberAndKeepTheLowBits) {
    struct Case {
        const char* text;
        bool ok;
        int asInt;
        byte asByte;
        short asShort;
    };
    // 70000 is 65536 + 4464, so the short keeps 4464. That is 17 * 256 + 112, so the byte keeps
    // 112. In the same way -7 becomes 256 - 7 = 249 as a byte.
    const Case cases[] = {
        {"12abc", true, 12, 12, 12},
        {"  -7", true, -7, 249, -7},
        {"70000", true, 70000, 112, 4464},
        {"abc", false, 99, 99, 99},
        {"", false, 99, 99, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int asInt = 99;
        byte asByte = 99;
        short asShort = 99;
        EXPECT_EQ(String(c.text) >> asInt, c.ok);
        EXPECT_EQ(String(c.text) >> asByte, c.ok);
        EXPECT_EQ(String(c.text) >> asShort, c.ok);
        EXPECT_EQ(asInt, c.asInt);
        EXPECT_EQ(asByte, c.asByte);
        EXPECT_EQ(asShort, c.asShort);
    }
}

TEST(ValueForms, FloatsAndVectorsNeedEveryNumber) {
    float f = -1;
    EXPECT_TRUE(String("-1.5e2 rest") >> f);
    EXPECT_EQ(f, -150.0f);
    EXPECT_FALSE(String("x") >> f);

    Vector2i size(1, 1);
    // The components hold 16 bits, so 70000 wraps to 4464 as it does for a short.
    EXPECT_TRUE(String("70000 -1") >> size);
    EXPECT_EQ(size.x, 4464);
    EXPECT_EQ(size.y, -1);
    // One number is too few, and x keeps 4464 instead of taking the 5. Vector3f below behaves
    // differently and keeps its partial scan.
    EXPECT_FALSE(String("5") >> size);
    EXPECT_EQ(size.x, 4464);

    Vector2f pair;
    EXPECT_TRUE(String("0.25 4") >> pair);
    EXPECT_EQ(pair.x, 0.25f);
    EXPECT_EQ(pair.y, 4.0f);

    Vector3f point(9, 9, 9);
    EXPECT_FALSE(String("1 2") >> point);  // a failed attempt may keep what it scanned
    EXPECT_EQ(point.x, 1.0f);
    EXPECT_EQ(point.z, 9.0f);
    EXPECT_TRUE(String("1 2 3") >> point);
    EXPECT_EQ(point.z, 3.0f);
}

TEST(ValueForms, Color3fTakesThreeNumbersOrAHexCode) {
    struct Case {
        const char* text;
        bool ok;
        float r, g, b;
    };
    // The code has red in its high byte: FF8000 gives red 255, green 128, blue 0.
    const Case cases[] = {
        {"0.5 0.5 0.5", true, 0.5f, 0.5f, 0.5f},
        {"2 0 1", true, 2.0f, 0.0f, 1.0f},  // no scaling
        {"FF8000", true, 1.0f, 128 * kByte, 0.0f},
        {"0xFF8000", true, 1.0f, 128 * kByte, 0.0f},
        {"0.5 0.5", true, 0.0f, 0.0f, 0.0f},  // read as the code 0
        {"zz", false, 7.0f, 7.0f, 7.0f},
        {"", false, 7.0f, 7.0f, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Color3f color{7, 7, 7};
        EXPECT_EQ(String(c.text) >> color, c.ok);
        EXPECT_FLOAT_EQ(color.r, c.r);
        EXPECT_FLOAT_EQ(color.g, c.g);
        EXPECT_FLOAT_EQ(color.b, c.b);
    }
}

TEST(ValueForms, Color4fTakesFourOrThreeNumbersOrALowByteFirstCode) {
    struct Case {
        const char* text;
        bool ok;
        float r, g, b, a;
    };
    // Three numbers are divided by 255 as soon as one exceeds 1, so "2 0.5 0" scales its 0.5 too
    // while "1 0 0" stays as it is. Alpha then becomes 1. A code has red in its low byte: FF8000
    // reads as 00FF8000, giving red 0, green 128, blue 255, alpha 0.
    const Case cases[] = {
        {"0.1 0.2 0.3 0.4", true, 0.1f, 0.2f, 0.3f, 0.4f},
        {"255 0 0", true, 1.0f, 0.0f, 0.0f, 1.0f},
        {"1 0 0", true, 1.0f, 0.0f, 0.0f, 1.0f},
        {"2 0.5 0", true, 2 * kByte, 0.5f * kByte, 0.0f, 1.0f},
        {"0xFF0000FF", true, 1.0f, 0.0f, 0.0f, 1.0f},
        {"FF8000", true, 0.0f, 128 * kByte, 1.0f, 0.0f},
        {"zz", false, 7.0f, 7.0f, 7.0f, 7.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Color4f color{7, 7, 7, 7};
        EXPECT_EQ(String(c.text) >> color, c.ok);
        EXPECT_FLOAT_EQ(color.r, c.r);
        EXPECT_FLOAT_EQ(color.g, c.g);
        EXPECT_FLOAT_EQ(color.b, c.b);
        EXPECT_FLOAT_EQ(color.a, c.a);
    }
}

TEST(ValueForms, QuaternionTakesFourNumbersOrADirection) {
    Quaternion q;
    EXPECT_TRUE(String("0.1 0.2 0.3 0.4") >> q);  // stored as written, not normalised
    EXPECT_EQ(q.x, 0.1f);
    EXPECT_EQ(q.w, 0.4f);

    // Three numbers are a direction: (0, 0, 1) is a quarter turn about +X.
    EXPECT_TRUE(String("0 0 1") >> q);
    // A quarter turn has a half angle of 45 degrees, whose sine (x) and cosine (w) are both this
    // number.
    const float half = 0.70710678f;
    EXPECT_NEAR(q.x, half, 1e-6f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
    EXPECT_NEAR(q.z, 0.0f, 1e-6f);
    EXPECT_NEAR(q.w, half, 1e-6f);

    Quaternion untouched(1, 2, 3, 4);
    EXPECT_FALSE(String("up") >> untouched);
    EXPECT_EQ(untouched.x, 1.0f);
    EXPECT_EQ(untouched.w, 4.0f);
}

}  // namespace
}  // namespace Qx
