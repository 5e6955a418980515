#pragma once

#include <string>
#include <vector>

#include "app/TestApp.h"
#include "foundation/Vector2i.h"

namespace Qx {

// The capture tool's command line, read into values. The demonstration
// itself takes no options; these belong to the tool alone.
struct CaptureOptions {
    // Largest side the tool asks of the window: the picture must also fit the
    // PNG writer's bound and the window's 16-bit sizes.
    static constexpr int kMaxSide = 8192;
    static constexpr unsigned kMaxFrames = 100000;

    std::string mDocument;
    unsigned mFrames = 10;
    // (0, 0) keeps the size the document's "Window" section gives.
    Vector2i mSize;
    TestApp::Mode mMode = TestApp::High;
    // Where the last frame goes as a PNG; empty writes none.
    std::string mOutput;
    // Where the GL_RENDERER and GL_VERSION lines go; empty writes none.
    std::string mRecord;
    // A mouse position sent to the program at the second frame (the UI
    // fades in from the first), to show what hovering there shows.
    bool mMoveMouse = false;
    Vector2i mMouse;
    bool mHelp = false;

    // Reads the arguments that follow the program name. False, with the
    // reason in `error`, for an unknown option, a missing or malformed value
    // or a missing document.
    bool Parse(const std::vector<std::string>& arguments, std::string& error);

    static const char* GetUsage();
};

}  // namespace Qx
