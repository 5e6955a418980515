/*
 * Checks the pieces used to judge rendered pictures: difference figures and verdicts, probe files
 * that fix single pixels, the record of the renderer, and picture loading. Most picture tests
 * start from one 4 x 3 pattern, change chosen channels by known amounts and compare the result
 * with figures worked out by hand. Text formats are tested both with accepted input and with the
 * exact message for refused input. Tests that need files write them to a temporary folder first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/PngCodec.h"
#include "tests/rendering/compare/ImageComparison.h"
#include "tests/rendering/compare/Probes.h"
#include "tests/rendering/compare/RendererRecord.h"
#include "tests/support/TestFiles.h"

namespace Qx::Test {
namespace {

// A 4 x 3 picture whose pixels all differ, so a misplaced pixel shows.
RgbPicture Pattern(unsigned width = 4, unsigned height = 3) {
    RgbPicture picture(width, height);
    for (unsigned y = 0; y < height; ++y) {
        for (unsigned x = 0; x < width; ++x) {
            byte* pixel = picture.At(x, y);
            // In the default size red runs 10, 50, 90, 130 along x and green 20, 80, 140 along y,
            // so each pair is unique. Blue peaks at 95, and nothing wraps in the byte casts. Pixel
            // (2, 1), for example, is 90 80 55.
            pixel[0] = byte(x * 40 + 10);
            pixel[1] = byte(y * 60 + 20);
            pixel[2] = byte(x * 10 + y * 30 + 5);
        }
    }
    return picture;
}

// The pattern with one channel of one pixel moved by `delta`.
RgbPicture WithOnePixelOff(int delta, unsigned x = 2, unsigned y = 1, unsigned channel = 1) {
    RgbPicture picture = Pattern();
    // The cast would wrap outside 0 to 255, turning a small delta into a large difference, so
    // callers choose deltas that stay in range. The defaults change green at (2, 1), which starts
    // at 80 and can rise by 175.
    picture.At(x, y)[channel] = byte(picture.At(x, y)[channel] + delta);
    return picture;
}

TEST(ImageComparison, FiguresAndVerdictsForTypicalDifferences) {
    const Tolerance tolerance{24, 10.0, 2.0};  // 10 % of 12 pixels: one may change
    struct Case {
        const char* name;
        RgbPicture actual;
        unsigned maxDifference;
        double mean;
        unsigned changed;
        bool passesExactly;
        bool passesWithinTolerance;
    };
    // Means are divided by 36, the 12 pixels times 3 channels. In the last case one changed pixel
    // is 8.3 %, inside the 10 % allowed, but the mean of 100 / 36, about 2.78, exceeds 2.0 and
    // fails it.
    const Case cases[] = {
        {"identical", Pattern(), 0, 0.0, 0, true, true},
        {"one channel off by one", WithOnePixelOff(1), 1, 1.0 / 36, 0, false, true},
        {"one pixel far off", WithOnePixelOff(-20, 3, 2, 0), 20, 20.0 / 36, 0, false, true},
        {"one pixel over the threshold, mean too high", WithOnePixelOff(100), 100, 100.0 / 36, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ImageComparison comparison = ImageComparison::Compare(c.actual, Pattern(), 24);
        EXPECT_TRUE(comparison.mSizesMatch);
        EXPECT_EQ(comparison.mPixelCount, 12u);
        EXPECT_EQ(comparison.mMaxDifference, c.maxDifference);
        EXPECT_DOUBLE_EQ(comparison.mMeanDifference, c.mean);
        EXPECT_EQ(comparison.mChangedPixels, c.changed);
        EXPECT_EQ(comparison.Passes(true, tolerance), c.passesExactly);
        EXPECT_EQ(comparison.Passes(false, tolerance), c.passesWithinTolerance);
    }
}

TEST(ImageComparison, ChangedPixelsAreCountedAgainstThePercentage) {
    RgbPicture actual = Pattern();
    // Moves blue by 30 in two pixels, from 5 to 35 and from 15 to 45. Both exceed the threshold of
    // 24, and the mean is 60 / 36, about 1.67. The limits below are chosen so that each one alone
    // can decide the verdict.
    for (unsigned x = 0; x < 2; ++x) actual.At(x, 0)[2] = byte(actual.At(x, 0)[2] + 30);
    ImageComparison comparison = ImageComparison::Compare(actual, Pattern(), 24);
    EXPECT_EQ(comparison.mChangedPixels, 2u);
    EXPECT_TRUE(comparison.Passes(false, Tolerance{24, 20.0, 5.0}));   // 2 of 12 is 16.7 %
    EXPECT_FALSE(comparison.Passes(false, Tolerance{24, 15.0, 5.0}));
    EXPECT_FALSE(comparison.Passes(false, Tolerance{24, 20.0, 1.0}));  // mean 60 / 36
}

TEST(ImageComparison, PicturesOfAnotherSizeNeverPass) {
    // Covers a different width, a different height and an empty picture.
    for (const RgbPicture& actual : {Pattern(3, 3), Pattern(4, 4), RgbPicture()}) {
        ImageComparison comparison = ImageComparison::Compare(actual, Pattern(), 24);
        EXPECT_FALSE(comparison.mSizesMatch);
        EXPECT_FALSE(comparison.Passes(true, Tolerance{}));
        // Even limits that would admit any difference cannot make up for a wrong size.
        EXPECT_FALSE(comparison.Passes(false, Tolerance{255, 100.0, 255.0}));
        EXPECT_EQ(comparison.Describe(), "the picture and the reference differ in size");
    }
}

TEST(ImageComparison, DifferencePictureAmplifiesEachChannelAndClamps) {
    // Red at (1, 2) is 10 off and must show as 40. Blue at (3, 0), changed next, is 100 off; four
    // times that is 400, which must clamp to 255.
    RgbPicture actual = WithOnePixelOff(10, 1, 2, 0);
    actual.At(3, 0)[2] = byte(actual.At(3, 0)[2] + 100);
    RgbPicture difference = ImageComparison::MakeDifferencePicture(actual, Pattern());
    for (unsigned y = 0; y < 3; ++y) {
        for (unsigned x = 0; x < 4; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const byte* pixel = difference.At(x, y);
            byte expected[3] = {0, 0, 0};
            if (x == 1 && y == 2) expected[0] = 40;
            if (x == 3 && y == 0) expected[2] = 255;
            EXPECT_EQ(pixel[0], expected[0]);
            EXPECT_EQ(pixel[1], expected[1]);
            EXPECT_EQ(pixel[2], expected[2]);
        }
    }
}

// Differences inside an excluded area neither count nor show.
TEST(ImageComparison, ExcludedAreasAreLeftOut) {
    RgbPicture actual = WithOnePixelOff(100, 2, 1);
    // The areas are x, y, width, height. The first spans x 1 to 2 at y 1 and so covers the changed
    // pixel (2, 1); the second spans x 0 to 1 and stops one column short of it.
    const std::vector<ExcludedArea> around{{1, 1, 2, 1}}, beside{{0, 1, 2, 2}};
    ImageComparison inside = ImageComparison::Compare(actual, Pattern(), 24, around);
    EXPECT_EQ(inside.mMaxDifference, 0u);
    EXPECT_TRUE(inside.Passes(true, Tolerance{}));
    EXPECT_EQ(ImageComparison::MakeDifferencePicture(actual, Pattern(), around).At(2, 1)[1], 0);
    ImageComparison outside = ImageComparison::Compare(actual, Pattern(), 24, beside);
    EXPECT_EQ(outside.mMaxDifference, 100u);
    EXPECT_FALSE(outside.Passes(true, Tolerance{}));
}

TEST(Probes, ReadsPositionsColoursAndTolerances) {
    Probes probes;
    std::string error;
    // Mixes in what the parser must tolerate: a comment line, a blank line, leading and repeated
    // spaces, a trailing comment and a carriage return.
    ASSERT_TRUE(probes.Parse("// corner\n"
                             "0 0  56 66 82\n"
                             "\n"
                             "  80 60 204 0 0 2   // lit face\r\n",
                             error))
        << error;
    ASSERT_EQ(probes.GetList().size(), 2u);
    const Probe& face = probes.GetList()[1];
    EXPECT_EQ(face.mX, 80u);
    EXPECT_EQ(face.mY, 60u);
    EXPECT_EQ(face.mColor[0], 204);
    EXPECT_EQ(face.mColor[1], 0);
    EXPECT_EQ(face.mColor[2], 0);
    // The optional sixth number is the tolerance; the first probe leaves it out and gets 0.
    EXPECT_EQ(face.mTolerance, 2u);
    EXPECT_EQ(probes.GetList()[0].mTolerance, 0u);
    EXPECT_TRUE(probes.GetExcluded().empty());
}

TEST(Probes, ExcludeLinesNameRectangles) {
    Probes probes;
    std::string error;
    ASSERT_TRUE(probes.Parse("exclude 16 34 204 18  // a label\n0 0 1 2 3\n", error)) << error;
    ASSERT_EQ(probes.GetExcluded().size(), 1u);
    const ExcludedArea& area = probes.GetExcluded()[0];
    // The far edges are exclusive: 16 + 204 is 220, so 219 is the last column inside, and 34 + 18
    // is 52, so 51 is the last row.
    EXPECT_TRUE(area.Contains(16, 34));
    EXPECT_TRUE(area.Contains(219, 51));
    EXPECT_FALSE(area.Contains(220, 40));
    EXPECT_FALSE(area.Contains(20, 52));
    EXPECT_EQ(probes.GetList().size(), 1u);
}

TEST(Probes, MalformedLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Covers too few and too many numbers, a colour above 255, a negative position or size, and
    // text in place of a number. The case with two leading blank lines shows that skipped lines
    // still count towards the line number.
    const Case cases[] = {
        {"0 0 1 2\n", "line 1 is not \"x y r g b [tolerance]\""},
        {"0 0 1 2 3\n1 1 256 0 0\n", "line 2 is not \"x y r g b [tolerance]\""},
        {"0 0 1 2 3 4 5\n", "line 1 is not \"x y r g b [tolerance]\""},
        {"0 -1 1 2 3\n", "line 1 is not \"x y r g b [tolerance]\""},
        {"\n\nx 0 1 2 3\n", "line 3 is not \"x y r g b [tolerance]\""},
        {"0 0 1 2 3\nexclude 1 2 3\n", "line 2 is not \"exclude x y width height\""},
        {"exclude 1 2 3 -4\n", "line 1 is not \"exclude x y width height\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Probes probes;
        std::string error;
        EXPECT_FALSE(probes.Parse(c.text, error));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(probes.GetList().empty());
    }
}

TEST(Probes, FilesMustListAtLeastOneProbe) {
    const std::string folder = Qx::Test::MakeTempFolder();
    // This text has no malformed line, yet Load refuses it because a file without a probe would
    // check nothing.
    Qx::Test::WriteFile(folder + "/comments.txt", "// nothing fixed yet\n\n");
    Qx::Test::WriteFile(folder + "/one.txt", "1 2 3 4 5\n");
    struct Case {
        const char* name;
        bool loads;
        std::string error;
    };
    const Case cases[] = {
        {"/one.txt", true, ""},
        {"/comments.txt", false,
         folder + "/comments.txt lists no probe: add a few pixels whose colour the scene fixes"},
        {"/missing.txt", false, "cannot read the probe file '" + folder + "/missing.txt'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probes probes;
        std::string error;
        EXPECT_EQ(probes.Load(folder + c.name, error), c.loads);
        EXPECT_EQ(error, c.error);
    }
}

// Positions count from the top-left pixel while the pixels are stored bottom
// row first: the probe at (2, 0) reads the last row in memory.
TEST(Probes, CheckReportsEveryProbeThatDoesNotHold) {
    const RgbPicture picture = Pattern();
    Probes probes;
    std::string error;
    // Pixel (2, 1) is 90 80 55, so a green of 83 holds with tolerance 3 and 84 does not. The last
    // probe has tolerance 255, which would accept any colour, so it can fail just for lying at x 4
    // in a picture 4 wide.
    ASSERT_TRUE(probes.Parse("2 0  90 20 25\n"       // exact
                             "2 1  90 80 55\n"       // exact
                             "2 1  90 83 55  3\n"    // within 3
                             "2 1  90 84 55  3\n"    // 4 off
                             "0 2  0 0 0\n"          // black where the picture is not
                             "4 0  0 0 0 255\n",     // outside
                             error));
    // Failures are listed in the order of the probes, and those that hold add no line.
    EXPECT_EQ(probes.Check(picture),
              (std::vector<std::string>{
                  "probe at 2,1: expected 90 84 55 (within 3), found 90 80 55",
                  "probe at 0,2: expected 0 0 0 (within 0), found 10 140 65",
                  "probe at 4,0 lies outside the picture"}));
}

TEST(RendererRecord, ReadsBothLinesAndComparesThem) {
    RendererRecord record;
    // The first line ends in a carriage return, which must not become part of the renderer's name.
    ASSERT_TRUE(record.Parse("GL_RENDERER: llvmpipe (LLVM 15.0.6, 256 bits)\r\n"
                             "GL_VERSION: 4.5 (Compatibility Profile) Mesa 22.3.6\n"));
    EXPECT_EQ(record.mRenderer, "llvmpipe (LLVM 15.0.6, 256 bits)");
    EXPECT_EQ(record.mVersion, "4.5 (Compatibility Profile) Mesa 22.3.6");
    RendererRecord other = record;
    EXPECT_TRUE(other == record);
    other.mVersion = "4.5 (Compatibility Profile) Mesa 23.0.0";
    EXPECT_TRUE(other != record);
    // Both lines are required, each with its colon: the cases are no lines, either line alone, and
    // both without colons.
    for (const char* text : {"", "GL_RENDERER: x\n", "GL_VERSION: 1\n", "GL_RENDERER x\nGL_VERSION 1\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(RendererRecord().Parse(text));
    }
}

TEST(RgbPicture, LoadsRgbAndRgbaFilesAndRefusesOthers) {
    const std::string folder = Qx::Test::MakeTempFolder();
    const RgbPicture expected = Pattern();
    ASSERT_TRUE(expected.Save(folder + "/rgb.png"));
    std::vector<byte> rgba;
    // The test comes before the decrement, so y takes 2, 1, 0 and the loop ends without an
    // unsigned value being used below zero.
    for (unsigned y = 3; y-- > 0;) {  // bottom row first, as the codec takes it
        for (unsigned x = 0; x < 4; ++x) {
            const byte* pixel = expected.At(x, y);
            // The low alpha of 7 would show if loading blended the colours with it; the loaded
            // picture must equal the RGB one.
            rgba.insert(rgba.end(), {pixel[0], pixel[1], pixel[2], 7});
        }
    }
    ASSERT_TRUE(Codec::SavePng(String("%s", (folder + "/rgba.png").c_str()), rgba.data(), 4, 3, 4));
    for (const char* name : {"/rgb.png", "/rgba.png"}) {
        SCOPED_TRACE(name);
        RgbPicture loaded;
        std::string error;
        ASSERT_TRUE(loaded.Load(folder + name, error)) << error;
        EXPECT_EQ(ImageComparison::Compare(loaded, expected, 0).mMaxDifference, 0u);
        // Needed beside the check above: pictures of different sizes also report a largest
        // difference of 0, because Compare returns before looking at pixels.
        EXPECT_TRUE(ImageComparison::Compare(loaded, expected, 0).mSizesMatch);
    }
    Qx::Test::WriteFile(folder + "/text.png", "not a picture at all");
    for (const char* name : {"/missing.png", "/text.png"}) {
        RgbPicture loaded;
        std::string error;
        EXPECT_FALSE(loaded.Load(folder + name, error));
        // A missing file and one that is not a picture give the same message, with the path in it.
        EXPECT_EQ(error, "cannot read the picture '" + folder + name + "'");
    }
}

}  // namespace
}  // namespace Qx::Test
