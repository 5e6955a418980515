#pragma once

#include <string>
#include <vector>

#include "foundation/Vector2i.h"

namespace Qx::Occlusion {

// The command line of the occlusion quality programs (qx_ao_reference and
// qx_ao_quality): `--name value` pairs; each program names the ones it takes.
struct OcclusionOptions {
    std::string mDocument;
    std::string mResources;
    Vector2i mSize{1024, 768};
    std::string mPoses;
    std::string mPose;
    unsigned mSamples = 512;
    unsigned mThreads = 0;
    unsigned mTimingRuns = 5;
    // Reference tracer: the 16-bit PNG and the raw floats it writes.
    std::string mOutput;
    std::string mRaw;
    // Comparison: the raw reference it reads and the picture it writes.
    std::string mReference;
    std::string mPicture;
    bool mHelp = false;

    // Reads the arguments after the program name, accepting only the
    // options in `accepted` (names without the dashes). False with the
    // reason in `error` for an unknown option, a bad value, or a missing
    // --document, --poses or --pose.
    bool Parse(const std::vector<std::string>& arguments, const std::vector<std::string>& accepted,
               std::string& error);
};

}  // namespace Qx::Occlusion
