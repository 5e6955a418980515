#include "tests/rendering/compare/RendererRecord.h"

#include <fstream>
#include <sstream>

namespace Qx::Test {
namespace {

// The text after `key` when the line starts with it, without a trailing
// carriage return.
bool ReadValue(const std::string& line, const std::string& key, std::string& value) {
    if (line.compare(0, key.size(), key) != 0) return false;
    value = line.substr(key.size());
    if (!value.empty() && value.back() == '\r') value.pop_back();
    return true;
}

}  // namespace

bool RendererRecord::Load(const std::string& path, std::string& error) {
    std::ifstream file(path);
    std::stringstream text;
    if (file) text << file.rdbuf();
    if (!file || !Parse(text.str())) {
        error = "cannot read GL_RENDERER and GL_VERSION from '" + path + "'";
        return false;
    }
    return true;
}

bool RendererRecord::Parse(const std::string& text) {
    mRenderer.clear();
    mVersion.clear();
    bool renderer = false, version = false;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        renderer = ReadValue(line, "GL_RENDERER: ", mRenderer) || renderer;
        version = ReadValue(line, "GL_VERSION: ", mVersion) || version;
    }
    return renderer && version;
}

}  // namespace Qx::Test
