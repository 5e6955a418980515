#pragma once

#include <string>

namespace Qx::Test {

// The device a picture was rendered with, as the capture tool records it:
// a text file with the lines "GL_RENDERER: ..." and "GL_VERSION: ...".
// Pictures from the same renderer and version are compared exactly.
struct RendererRecord {
    std::string mRenderer;
    std::string mVersion;

    // False with the reason in `error` when the file cannot be read or lacks
    // either line.
    bool Load(const std::string& path, std::string& error);
    bool Parse(const std::string& text);

    bool operator==(const RendererRecord& other) const {
        return mRenderer == other.mRenderer && mVersion == other.mVersion;
    }
    bool operator!=(const RendererRecord& other) const { return !(*this == other); }
};

}  // namespace Qx::Test
