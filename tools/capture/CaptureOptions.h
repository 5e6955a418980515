#pragma once

#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/TestApp.h"
#include "deferred/DebugView.h"
#include "foundation/Vector2i.h"

namespace Qx {

// The capture tool's command line, read into values. The demonstration
// itself takes no options; these belong to the tool alone.
struct CaptureOptions {
    // Largest side the tool asks of the window: the picture must also fit the
    // PNG writer's bound and the window's 16-bit sizes.
    static constexpr int kMaxSide = 8192;
    static constexpr unsigned kMaxFrames = 100000;
    // Frames left out of the pass times: the first ones build shaders and
    // upload textures.
    static constexpr unsigned kWarmUpFrames = 3;

    std::string mDocument;
    // A model file shown on the viewer's stage instead of a document.
    std::string mModel;
    // The working folder while the document is read; empty takes the
    // document's own folder.
    std::string mResources;
    unsigned mFrames = 10;
    // The first frames rendered but left out of the frame and pass times
    // (fewer than mFrames): a still camera's high quality fills its means
    // over the first 16 frames, and only the frames after show its steady
    // cost.
    unsigned mUntimedFrames = 0;
    // (0, 0) keeps the size the document's "Window" section gives.
    Vector2i mSize;
    // When set, the first half of the frames run at this size before the
    // window takes mSize: the last frame must not depend on it.
    Vector2i mStartSize;
    TestApp::Mode mMode = TestApp::High;
    // Which buffer of a deferred frame the picture shows.
    DebugView mView = DebugView::Final;
    // Report the median GPU time of each pass.
    bool mPassTimes = false;
    // For measurements: point lights drawn as spheres (true) or over the
    // whole screen, and directional lights per full-screen pass.
    bool mLightVolumes = true;
    unsigned mDirectionalBatch = 8;
    // Where the last frame goes as a PNG; empty writes none.
    std::string mOutput;
    // Where the GL_RENDERER and GL_VERSION lines go; empty writes none.
    std::string mRecord;
    // A mouse position sent to the program at the second frame (the UI
    // fades in from the first), to show what hovering there shows.
    bool mMoveMouse = false;
    Vector2i mMouse;
    // Degrees the camera turns about its pivot before every frame: a camera
    // in motion, for measuring what the still camera's frames reuse. With
    // mOrbitFrames the turning stops after that many frames (0: never), to
    // measure the frames after a camera stops.
    float mOrbitDegrees = 0.0f;
    unsigned mOrbitFrames = 0;
    // Saved files are applied between frames (the live reload), unless off.
    bool mLiveReload = true;
    bool mHelp = false;

    // Reads the arguments that follow the program name. False, with the
    // reason in `error`, for an unknown option, a missing or malformed value
    // or neither a document nor a model.
    bool Parse(const std::vector<std::string>& arguments, std::string& error);

    // The help text, made from the options' own descriptions.
    static std::string GetUsage();

private:
    // Binds every option of the tool to these values.
    void Describe(CLI::App& app);
};

}  // namespace Qx
