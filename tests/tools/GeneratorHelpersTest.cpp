#include <gtest/gtest.h>

#include <cmath>

#include "tools/generator/MeshBuilder.h"
#include "tools/generator/ModelDocument.h"
#include "tools/generator/TexturePatterns.h"
#include "tools/generator/TileableNoise.h"
#include "tools/generator/Trig.h"

namespace Qx::Test {
namespace {

TEST(FormatNumber, DropsZerosThatAddNothing) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},       {-0.0, "0"},        {-0.00004, "0"},     {1.0, "1"},         {10.0, "10"},
        {100.0, "100"},   {-20.0, "-20"},     {1.5, "1.5"},        {-0.25, "-0.25"},   {0.12344, "0.1234"},
        {2.99996, "3"},   {0.70710678, "0.7071"}, {1050.0, "1050"}, {-3.10000, "-3.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatNumber(c.value), c.text) << c.value;
}

// The series gives the library's values but for the last bits (the range
// reduction loses a few on larger angles), over whole turns both ways.
TEST(Trig, SineAndCosineMatchTheLibraryClosely) {
    for (int step = -400; step <= 400; ++step) {
        double angle = step * 0.0625;
        ASSERT_NEAR(Sine(angle), std::sin(angle), 1e-14) << angle;
        ASSERT_NEAR(Cosine(angle), std::cos(angle), 1e-14) << angle;
    }
    EXPECT_EQ(Sine(0.0), 0.0);
    EXPECT_EQ(Sine(kPi / 2.0), 1.0);
    EXPECT_EQ(Cosine(0.0), 1.0);
}

// Textures repeat on the surfaces, so their noise must continue across the
// picture's edges.
TEST(TileableNoise, RepeatsWithItsPeriod) {
    TileableNoise noise(1234u);
    for (double x : {0.0, 0.3, 2.75, 7.5}) {
        for (double y : {0.0, 1.2, 5.9}) {
            EXPECT_NEAR(noise.Value(x, y, 8, 0), noise.Value(x + 8.0, y, 8, 0), 1e-12);
            EXPECT_NEAR(noise.Value(x, y, 8, 0), noise.Value(x, y - 8.0, 8, 0), 1e-12);
            double value = noise.Value(x, y, 8, 2);
            EXPECT_GE(value, 0.0);
            EXPECT_LE(value, 1.0);
        }
    }
    EXPECT_NE(noise.Value(0.5, 0.5, 8, 0), TileableNoise(4321u).Value(0.5, 0.5, 8, 0));
    EXPECT_NEAR(StoneHeight(0.0, 0.37), StoneHeight(1.0, 0.37), 1e-9);
    EXPECT_NEAR(StoneHeight(0.61, 0.0), StoneHeight(0.61, 1.0), 1e-9);
}

// Triangles come out wound counter-clockwise around their normals whatever
// order the corners were given in.
TEST(MeshBuilder, WindsTrianglesToFaceTheirNormals) {
    MeshBuilder mesh("Test");
    Vector3d up(0.0, 0.0, 1.0), down(0.0, 0.0, -1.0);
    unsigned a = mesh.AddVertex({0.0, 0.0, 0.0}, up, 0.0, 0.0);
    unsigned b = mesh.AddVertex({1.0, 0.0, 0.0}, up, 1.0, 0.0);
    unsigned c = mesh.AddVertex({0.0, 1.0, 0.0}, up, 0.0, 1.0);
    unsigned d = mesh.AddVertex({0.0, 0.0, 0.0}, down, 0.0, 0.0);
    unsigned e = mesh.AddVertex({1.0, 0.0, 0.0}, down, 1.0, 0.0);
    unsigned f = mesh.AddVertex({0.0, 1.0, 0.0}, down, 0.0, 1.0);
    mesh.AddTriangle(a, b, c);
    mesh.AddTriangle(a, c, b);
    mesh.AddTriangle(d, e, f);
    const std::vector<unsigned> expected = {a, b, c, a, b, c, d, f, e};
    EXPECT_EQ(mesh.GetIndices(), expected);
}

TEST(MeshBuilder, GridSplitsIntoCellsNoLargerThanAsked) {
    MeshBuilder mesh("Grid");
    mesh.AddGrid({0.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {0.0, 0.0, 0.75}, 0.5, 1.0);
    EXPECT_EQ(mesh.GetVertices().size(), 5u * 3u);
    EXPECT_EQ(mesh.GetTriangleCount(), 4u * 2u * 2u);
    const MeshVertex& last = mesh.GetVertices().back();
    EXPECT_EQ(last.mPosition, Vector3d(2.0, 0.0, 0.75));
    EXPECT_EQ(last.mNormal, Vector3d(0.0, -1.0, 0.0));
    // Seen from -y a wall's texture runs along +x and upright.
    EXPECT_EQ(last.mU, 2.0);
    EXPECT_EQ(last.mV, -0.75);
}

}  // namespace
}  // namespace Qx::Test
