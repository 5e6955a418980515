/*
 * Checks the command line of the occlusion programs: one Parse, told which program is asking,
 * fills the options or returns false with a reason. Many cases append what they test to one shared
 * document-and-pose command line, so that a refusal comes from the appended part or from what that
 * program still lacks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/occlusion/OcclusionOptions.h"

namespace Qx::Occlusion {
namespace {

using Program = OcclusionOptions::Program;
using Arguments = std::vector<std::string>;

const Arguments kPose = {"--document", "SSAO.txt", "--poses", "poses.txt", "--pose", "gears"};

// Appends without replacing, so an option already in kPose can be given a second time, as the
// empty --pose below is.
Arguments With(Arguments more) {
    Arguments arguments = kPose;
    arguments.insert(arguments.end(), more.begin(), more.end());
    return arguments;
}

TEST(OcclusionOptions, EachProgramReadsItsOwnOptions) {
    OcclusionOptions reference;
    std::string error;
    ASSERT_TRUE(reference.Parse(Program::Reference,
                                With({"--size", "64x48", "--samples", "16", "--threads", "0", "--raw", "r.raw"}),
                                error))
        << error;
    EXPECT_EQ(reference.mSize, Vector2i(64, 48));
    EXPECT_EQ(reference.mSamples, 16u);
    // Zero is accepted as a thread count, whereas --samples must be at least 1.
    EXPECT_EQ(reference.mThreads, 0u);
    EXPECT_EQ(reference.mRaw, "r.raw");

    OcclusionOptions quality;
    ASSERT_TRUE(quality.Parse(Program::Quality,
                              With({"--reference", "r.raw", "--timing-runs", "2", "--pattern", "3"}), error))
        << error;
    EXPECT_EQ(quality.mReference, "r.raw");
    EXPECT_EQ(quality.mTimingRuns, 2u);
    EXPECT_EQ(quality.mPattern, 3u);
    // No --size was given here, so this is the default.
    EXPECT_EQ(quality.mSize, Vector2i(1024, 768));

    OcclusionOptions model;
    // Spelled out without With, because kPose names a document and --document excludes --model.
    ASSERT_TRUE(model.Parse(Program::Reference, {"--model", "engine.glb", "--poses", "p.txt", "--pose", "front"},
                            error))
        << error;
    EXPECT_EQ(model.mModel, "engine.glb");
    EXPECT_EQ(model.mDocument, "");
}

// The reasons name the option refused (with the value, when it was given
// one the option cannot take).
TEST(OcclusionOptions, BadCommandLinesAreRefusedWithTheReason) {
    struct Case {
        Program program;
        Arguments arguments;
        // A part the message must contain; entries with a bare option name leave the rest of the
        // wording open.
        std::string error;
    };
    // Numbers are tried just outside their range: 0 samples where 1 is the least, pattern 1001
    // where 1000 is the most. The size 4x4 is below the least side of 8.
    const Case cases[] = {
        {Program::Reference, {"--document", "a.txt", "--poses", "p.txt"}, "--pose is required"},
        {Program::Quality, kPose, "--reference is required"},
        {Program::Reference, With({"--reference", "r.raw"}), "--reference"},
        {Program::Quality, With({"--reference", "r.raw", "--samples", "4"}), "--samples"},
        {Program::Reference, With({"--size", "4x4"}), "--size: takes WIDTHxHEIGHT with each from 8 to 8192"},
        {Program::Reference, With({"--samples", "0"}), "--samples: takes a whole number from 1"},
        {Program::Quality, With({"--reference", "r.raw", "--timing-runs", "two"}),
         "--timing-runs: takes a whole number from 1"},
        {Program::Quality, With({"--reference", "r.raw", "--pattern", "1001"}),
         "--pattern: takes a whole number from 0 to 1000"},
        {Program::Reference, With({"--pattern", "1"}), "--pattern"},
        {Program::Reference, With({"--pose", ""}), "--pose: needs a value"},
        {Program::Reference, {"--poses", "p.txt", "--pose", "gears"}, "--document or --model is required"},
        {Program::Reference, With({"--model", "engine.glb"}), "--document excludes --model"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        // Fresh for each case, so values parsed for one cannot complete or clash with the next.
        OcclusionOptions options;
        std::string error;
        EXPECT_FALSE(options.Parse(c.program, c.arguments, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace Qx::Occlusion
