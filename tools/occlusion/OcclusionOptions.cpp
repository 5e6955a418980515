#include "tools/occlusion/OcclusionOptions.h"

#include <algorithm>
#include <cstdio>

namespace Qx::Occlusion {
namespace {

bool ReadCount(const std::string& text, unsigned& value) {
    char extra = 0;
    return std::sscanf(text.c_str(), "%u%c", &value, &extra) == 1;
}

bool ReadSize(const std::string& text, Vector2i& size) {
    int width = 0, height = 0;
    char extra = 0;
    if (std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &extra) != 2) return false;
    if (width < 8 || height < 8 || width > 8192 || height > 8192) return false;
    size = Vector2i(short(width), short(height));
    return true;
}

}  // namespace

bool OcclusionOptions::Parse(const std::vector<std::string>& arguments,
                             const std::vector<std::string>& accepted, std::string& error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help") {
            mHelp = true;
            return true;
        }
        const std::string name = argument.rfind("--", 0) == 0 ? argument.substr(2) : "";
        if (name.empty() || std::find(accepted.begin(), accepted.end(), name) == accepted.end()) {
            error = "unknown option '" + argument + "'";
            return false;
        }
        if (i + 1 >= arguments.size()) {
            error = "'" + argument + "' needs a value";
            return false;
        }
        const std::string& value = arguments[++i];
        bool read = true;
        if (name == "document") mDocument = value;
        else if (name == "resources") mResources = value;
        else if (name == "size") read = ReadSize(value, mSize);
        else if (name == "poses") mPoses = value;
        else if (name == "pose") mPose = value;
        else if (name == "samples") read = ReadCount(value, mSamples) && mSamples > 0;
        else if (name == "threads") read = ReadCount(value, mThreads);
        else if (name == "timing-runs") read = ReadCount(value, mTimingRuns) && mTimingRuns > 0;
        else if (name == "output") mOutput = value;
        else if (name == "raw") mRaw = value;
        else if (name == "reference") mReference = value;
        else if (name == "picture") mPicture = value;
        if (!read) {
            error = "bad value '" + value + "' for '" + argument + "'";
            return false;
        }
    }
    if (mDocument.empty() || mPoses.empty() || mPose.empty()) {
        error = "--document, --poses and --pose are needed";
        return false;
    }
    return true;
}

}  // namespace Qx::Occlusion
