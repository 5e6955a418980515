#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "foundation/Vector2i.h"

namespace Qx::Occlusion {

// The command line of the occlusion quality programs: the options both take
// (the document or model file, its pose and the size) and each one's own.
struct OcclusionOptions {
    enum class Program { Reference, Quality };

    // What is rendered: a resource document, or a model file on the
    // viewer's stage (exactly one of the two).
    std::string mDocument;
    std::string mModel;
    std::string mResources;
    Vector2i mSize{1024, 768};
    std::string mPoses;
    std::string mPose;
    unsigned mSamples = 512;
    unsigned mThreads = 0;
    unsigned mTimingRuns = 5;
    // Comparison: the random-offset texture's pattern, 0 the engine's.
    unsigned mPattern = 0;
    // Reference tracer: the 16-bit PNG and the raw floats it writes.
    std::string mOutput;
    std::string mRaw;
    // Comparison: the raw reference it reads and the picture it writes.
    std::string mReference;
    std::string mPicture;
    bool mHelp = false;

    // Reads the arguments after the program name, taking the options of
    // `program` alone. False with the reason in `error` for an unknown
    // option, a bad value or a missing option the program needs.
    bool Parse(Program program, const std::vector<std::string>& arguments, std::string& error);

    // The program's help text, made from its options' descriptions.
    static std::string GetUsage(Program program);

private:
    void Describe(CLI::App& app, Program program);
};

}  // namespace Qx::Occlusion
