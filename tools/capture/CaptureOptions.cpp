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

// Two numbers within [low, high] around the separator.
bool ReadPair(const std::string& text, char separator, long low, Vector2i& out) {
    size_t at = text.find(separator);
    if (at == std::string::npos) return false;
    long first = 0, second = 0;
    if (!ReadNumber(text.substr(0, at), low, CaptureOptions::kMaxSide, first) ||
        !ReadNumber(text.substr(at + 1), low, CaptureOptions::kMaxSide, second))
        return false;
    out = Vector2i(short(first), short(second));
    return true;
}

}  // namespace

const char* CaptureOptions::GetUsage() {
    return "Usage: qx_capture --document PATH [options]\n"
           "Loads a resource document as the demonstration does, renders frames and\n"
           "reports frame times, triangles and draw calls per frame.\n"
           "  --document PATH  the resource document (its folder becomes the working folder)\n"
           "  --frames N       frames to render, 1 to 100000 (default 10)\n"
           "  --size WxH       window client size, 1 to 8192 each (default: the document's)\n"
           "  --mode 0|1|2     ambient-occlusion mode (default 2, as the demonstration starts)\n"
           "  --output PATH    write the last frame as an RGB PNG\n"
           "  --record PATH    write the GL_RENDERER and GL_VERSION lines to a text file\n"
           "  --mouse X,Y      move the mouse there at the second frame (hover, tooltips)\n"
           "  --help           show this text\n";
}

bool CaptureOptions::Parse(const std::vector<std::string>& arguments, std::string& error) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        if (name == "--help") {
            mHelp = true;
            continue;
        }
        if (name != "--document" && name != "--frames" && name != "--size" && name != "--mode" &&
            name != "--output" && name != "--record" && name != "--mouse") {
            error = "unknown option '" + name + "'";
            return false;
        }
        if (i + 1 >= arguments.size() || arguments[i + 1].empty()) {
            error = "option " + name + " needs a value";
            return false;
        }
        const std::string& value = arguments[++i];
        long number = 0;
        if (name == "--document") {
            mDocument = value;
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
        } else if (name == "--mouse") {
            if (!ReadPair(value, ',', 0, mMouse)) {
                error = "--mouse takes X,Y with each from 0 to 8192, not '" + value + "'";
                return false;
            }
            mMoveMouse = true;
        } else if (!ReadPair(value, 'x', 1, mSize)) {
            error = "--size takes WIDTHxHEIGHT with each from 1 to 8192, not '" + value + "'";
            return false;
        }
    }
    if (!mHelp && mDocument.empty()) {
        error = "no document given (--document PATH)";
        return false;
    }
    return true;
}

}  // namespace Qx
