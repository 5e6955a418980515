#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "foundation/Types.h"
#include "gl/GLApi.h"

namespace Qx::OpenGL {

// Names the stretches of device work a frame is made of ("geometry",
// "occlusion", ...). Each pass is a debug group, so a GL debugger or a trace
// shows the passes by name, and when timing is on, a pair of GPU timestamps.
// Results are read several frames later, and only when the device says they
// are ready, so no frame ever waits for a query. One timer serves the
// process; all its calls belong to the rendering thread.
class PassTimer {
public:
    // Frames whose queries are in flight before their results are read.
    static constexpr uint kFramesInFlight = 4;

    struct Pass {
        std::string mName;
        // One value per measured frame: the pass's time summed over the
        // frame, in milliseconds, as the device's timestamps tell; 0 in a
        // frame that did not draw it (a result reused from the last frame).
        std::vector<double> mMilliseconds;
        // The same from the clock of the thread that drew it, the device's
        // work included: a software rasterizer transforms vertices on the
        // drawing thread, before its timestamps start.
        std::vector<double> mWallMilliseconds;
    };

    static PassTimer& Get();

    // Timing needs timestamp queries; debug groups work without it. The
    // first `skippedFrames` frames (shader builds, first uploads) are left
    // out of the results.
    void StartTiming(uint skippedFrames);
    // Deletes the queries and forgets every result.
    void StopTiming();
    bool IsTiming() const { return mTiming; }
    // Whether the driver offers timestamps at all.
    static bool CanTime();

    // Marks the start of a frame and collects what the device has finished.
    void BeginFrame();
    // `name` must outlive the frame (a string literal): results are read
    // frames later.
    void BeginPass(const char* name);
    void EndPass();
    // At the end of a measurement: waits for the frames still in flight and
    // collects them too.
    void CollectRemaining();

    // Passes in the order they first appeared.
    const std::vector<Pass>& GetPasses() const { return mPasses; }
    // Frames whose results had to be dropped because the device was late.
    uint GetLateFrames() const { return mLateFrames; }

private:
    using Clock = std::chrono::steady_clock;
    struct Stamp {
        const char* mName;
        GLuint mBegin;
        GLuint mEnd;
        Clock::time_point mWallBegin;
        double mWallMilliseconds;
    };
    struct Frame {
        uint mNumber = 0;
        std::vector<Stamp> mStamps;
        std::vector<GLuint> mQueries;
        uint mUsedQueries = 0;
    };

    GLuint NextQuery(Frame& frame);
    static void SubmitWork();
    void Collect(Frame& frame, bool wait);
    Pass& FindPass(const char* name);

    bool mTiming = false;
    uint mSkippedFrames = 0;
    uint mFrameNumber = 0;
    uint mLateFrames = 0;
    // Frames whose passes were collected since timing started.
    size_t mCollectedFrames = 0;
    Frame mFrames[kFramesInFlight];
    std::vector<Pass> mPasses;
    // Stamps of the current frame whose pass has not ended yet.
    std::vector<size_t> mOpenStamps;
};

// A pass for the length of a scope.
class PassScope {
public:
    explicit PassScope(const char* name) { PassTimer::Get().BeginPass(name); }
    ~PassScope() { PassTimer::Get().EndPass(); }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;
};

}  // namespace Qx::OpenGL
