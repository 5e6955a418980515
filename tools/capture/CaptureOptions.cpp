#include "tools/capture/CaptureOptions.h"

#include <cstdlib>

namespace Qx {
namespace {

// A whole decimal number within [low, high]; no sign, no trailing text.
bool ReadNumber(const std::string& text, long low, long high, long& out) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    out = std::strtol(text.c_str(), nullptr, 10);
    return out >= low && out <= high;
}

bool ReadSize(const std::string& text, Vector2i& out) {
    size_t separator = text.find('x');
    if (separator == std::string::npos) return false;
    long width = 0, height = 0;
    if (!ReadNumber(text.substr(0, separator), 1, CaptureOptions::kMaxSide, width) ||
        !ReadNumber(text.substr(separator + 1), 1, CaptureOptions::kMaxSide, height))
        return false;
    out = Vector2i(short(width), short(height));
    return true;
}

bool TakesValue(const std::string& name) {
    for (const char* option : {"--document", "--resources", "--frames", "--size", "--start-size", "--mode",
                               "--view", "--point-lights", "--directional-batch", "--output",
                               "--record"})
        if (name == option) return true;
    return false;
}

}  // namespace

const char* CaptureOptions::GetUsage() {
    return "Usage: qx_capture --document PATH [options]\n"
           "Loads a resource document as the demonstration does, renders frames and\n"
           "reports frame times, triangles and draw calls per frame.\n"
           "  --document PATH        the resource document\n"
           "  --resources DIR        the working folder while it is read (default: the\n"
           "                         document's folder)\n"
           "  --frames N             frames to render, 1 to 100000 (default 10)\n"
           "  --size WxH             window client size, 1 to 8192 each (default: the document's)\n"
           "  --start-size WxH       the size of the first half of the frames (needs --size)\n"
           "  --mode 0|1|2           ambient-occlusion mode (default 2, as the demonstration starts)\n"
           "  --view NAME            in modes 1 and 2, show a buffer instead of the picture:\n"
           "                         normals, linear-depth, material-diffuse, material-specular,\n"
           "                         raw-occlusion, occlusion, light-diffuse, light-specular,\n"
           "                         stencil (default: final)\n"
           "  --pass-times           report each pass's median GPU time (the first 3 frames\n"
           "                         left out)\n"
           "  --point-lights spheres|screen\n"
           "                         draw point lights as spheres (default) or over the screen\n"
           "  --directional-batch N  directional lights per full-screen pass, 1 to 8 (default 8)\n"
           "  --output PATH          write the last frame as an RGB PNG\n"
           "  --record PATH          write the GL_RENDERER and GL_VERSION lines to a text file\n"
           "  --help                 show this text\n";
}

bool CaptureOptions::Parse(const std::vector<std::string>& arguments, std::string& error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help") {
            mHelp = true;
            continue;
        }
        if (name == "--pass-times") {
            mPassTimes = true;
            continue;
        }
        if (!TakesValue(name)) {
            error = "unknown option '" + name + "'";
            return false;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            error = "option " + name + " needs a value";
            return false;
        }
        if (!ReadValue(name, arguments[++i], error)) return false;
    }
    if (!mHelp && mDocument.empty()) {
        error = "no document given (--document PATH)";
        return false;
    }
    if (mStartSize != Vector2i() && mSize == Vector2i()) {
        error = "--start-size needs --size";
        return false;
    }
    return true;
}

bool CaptureOptions::ReadValue(const std::string& name, const std::string& value,
                               std::string& error) {
    long number = 0;
    if (name == "--document") {
        mDocument = value;
    } else if (name == "--resources") {
        mResources = value;
    } else if (name == "--output") {
        mOutput = value;
    } else if (name == "--record") {
        mRecord = value;
    } else if (name == "--frames") {
        if (!ReadNumber(value, 1, kMaxFrames, number)) {
            error = "--frames takes a number from 1 to 100000, not '" + value + "'";
            return false;
        }
        mFrames = unsigned(number);
    } else if (name == "--mode") {
        if (!ReadNumber(value, 0, 2, number)) {
            error = "--mode takes 0, 1 or 2, not '" + value + "'";
            return false;
        }
        mMode = TestApp::Mode(number);
    } else if (name == "--view") {
        if (!FindDebugView(value.c_str(), mView)) {
            error = "--view takes the name of a buffer (see --help), not '" + value + "'";
            return false;
        }
    } else if (name == "--point-lights") {
        if (value != "spheres" && value != "screen") {
            error = "--point-lights takes spheres or screen, not '" + value + "'";
            return false;
        }
        mLightVolumes = value == "spheres";
    } else if (name == "--directional-batch") {
        if (!ReadNumber(value, 1, 8, number)) {
            error = "--directional-batch takes a number from 1 to 8, not '" + value + "'";
            return false;
        }
        mDirectionalBatch = unsigned(number);
    } else if (!ReadSize(value, name == "--size" ? mSize : mStartSize)) {
        error = name + " takes WIDTHxHEIGHT with each from 1 to 8192, not '" + value + "'";
        return false;
    }
    return true;
}

}  // namespace Qx
