/*
 * Checks how Color keeps its float and byte forms together: floats stay as given, bytes are
 * rounded and clamped, and equality goes by the bytes.
 */
#include "render/Color.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Qx {
namespace {

TEST(Color, FromFloatsKeepsThemAndRoundsBytes) {
    Color color(Color4f(0.5f, 1.2f, -0.1f, 0.998f));
    // 0.5 * 255 is 127.5, rounded up to 128; 0.998 * 255 is 254.49, rounded down to 254.
    EXPECT_EQ(color.mBytes, Color4ub(128, 255, 0, 254));
    EXPECT_EQ(color.mFloats, Color4f(0.5f, 1.2f, -0.1f, 0.998f));
}

TEST(Color, FromBytesKeepsThem) {
    Color color(255, 0, 51, 128);
    EXPECT_EQ(color.mBytes, Color4ub(255, 0, 51, 128));
    EXPECT_FLOAT_EQ(color.mFloats.r, 1.0f);
    EXPECT_FLOAT_EQ(color.mFloats.b, 0.2f);
}

TEST(Color, SameWhenTheBytesAgree) {
    // 0.501 still gives byte 128, while 0.51 gives 130.
    EXPECT_EQ(Color(Color4f(0.5f, 0.5f, 0.5f, 1.0f)), Color(Color4f(0.501f, 0.5f, 0.5f, 1.0f)));
    EXPECT_NE(Color(Color4f(0.5f, 0.5f, 0.5f, 1.0f)), Color(Color4f(0.51f, 0.5f, 0.5f, 1.0f)));
    EXPECT_EQ(Color(), Color(0, 0, 0, 0));
}

TEST(Color, ByteConversionClampsAndRejectsNaN) {
    EXPECT_EQ(Color::ToByte(std::nanf("")), 0);
    EXPECT_EQ(Color::ToByte(-5.0f), 0);
    EXPECT_EQ(Color::ToByte(2.0f), 255);
    EXPECT_EQ(Color::ToByte(0.2f), 51);
}

}  // namespace
}  // namespace Qx
