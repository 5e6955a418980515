#include "gl/PassTimer.h"

#include <cstring>
#include <utility>

namespace Qx::OpenGL {

PassTimer& PassTimer::Get() {
    static PassTimer timer;
    return timer;
}

bool PassTimer::CanTime() {
    const GLApi& gl = GL();
    return gl.QueryCounter && gl.GetQueryObjectui64v && gl.GenQueries && gl.DeleteQueries &&
           gl.GetQueryObjectuiv;
}

void PassTimer::StartTiming(uint skippedFrames) {
    StopTiming();
    mTiming = CanTime();
    mSkippedFrames = skippedFrames;
}

void PassTimer::StopTiming() {
    for (Frame& frame : mFrames) {
        if (!frame.mQueries.empty() && GL().DeleteQueries)
            GL().DeleteQueries(GLsizei(frame.mQueries.size()), frame.mQueries.data());
        frame = Frame();
    }
    mTiming = false;
    mFrameNumber = 0;
    mLateFrames = 0;
    mCollectedFrames = 0;
    mPasses.clear();
    mOpenStamps.clear();
}

void PassTimer::BeginFrame() {
    if (!mTiming) return;
    ++mFrameNumber;
    Frame& frame = mFrames[mFrameNumber % kFramesInFlight];
    Collect(frame, false);
    frame.mNumber = mFrameNumber;
    frame.mStamps.clear();
    frame.mUsedQueries = 0;
    mOpenStamps.clear();
}

void PassTimer::BeginPass(const char* name) {
    if (GL().PushDebugGroup)
        GL().PushDebugGroup(GL_DEBUG_SOURCE_APPLICATION, 0, -1, name);
    if (!mTiming || mFrameNumber == 0) return;
    Frame& frame = mFrames[mFrameNumber % kFramesInFlight];
    const GLuint begin = NextQuery(frame);
    if (!begin) return;
    SubmitWork();
    GL().QueryCounter(begin, GL_TIMESTAMP);
    mOpenStamps.push_back(frame.mStamps.size());
    frame.mStamps.push_back(Stamp{name, begin, 0, Clock::now(), 0.0});
}

void PassTimer::EndPass() {
    if (mTiming && !mOpenStamps.empty()) {
        Frame& frame = mFrames[mFrameNumber % kFramesInFlight];
        Stamp& stamp = frame.mStamps[mOpenStamps.back()];
        mOpenStamps.pop_back();
        stamp.mEnd = NextQuery(frame);
        SubmitWork();
        stamp.mWallMilliseconds =
            std::chrono::duration<double, std::milli>(Clock::now() - stamp.mWallBegin).count();
        if (stamp.mEnd) GL().QueryCounter(stamp.mEnd, GL_TIMESTAMP);
    }
    if (GL().PopDebugGroup) GL().PopDebugGroup();
}

void PassTimer::CollectRemaining() {
    if (!mTiming) return;
    // Oldest first, so the results keep the order of the frames.
    for (uint age = 1; age <= kFramesInFlight; ++age) {
        Frame& frame = mFrames[(mFrameNumber + age) % kFramesInFlight];
        Collect(frame, true);
        frame.mStamps.clear();
    }
}

// A driver may hold drawing back and run it together with later work (the
// software rasterizer runs a render target's drawing when it switches to
// the next one); a timestamp would then charge a pass with its predecessor's
// work. Handing the work over at each pass's ends keeps every pass's time
// its own. This costs a little while timing and never waits for a result.
void PassTimer::SubmitWork() { GL().Finish(); }

// Queries are made once and reused by the frame that owns them.
GLuint PassTimer::NextQuery(Frame& frame) {
    if (frame.mUsedQueries == frame.mQueries.size()) {
        GLuint query = 0;
        GL().GenQueries(1, &query);
        if (!query) return 0;
        frame.mQueries.push_back(query);
    }
    return frame.mQueries[frame.mUsedQueries++];
}

// The device finishes queries in order: when a frame's last timestamp is
// ready, all of them are. A frame not ready yet is dropped rather than
// waited for.
void PassTimer::Collect(Frame& frame, bool wait) {
    if (frame.mStamps.empty()) return;
    const Stamp& last = frame.mStamps.back();
    GLuint ready = 0;
    if (last.mEnd && !wait) GL().GetQueryObjectuiv(last.mEnd, GL_QUERY_RESULT_AVAILABLE, &ready);
    if (!ready && !wait) {
        ++mLateFrames;
        frame.mStamps.clear();
        return;
    }
    if (frame.mNumber <= mSkippedFrames) return;
    struct Sum {
        const char* mName;
        double mDevice;
        double mWall;
    };
    std::vector<Sum> sums;
    for (const Stamp& stamp : frame.mStamps) {
        if (!stamp.mEnd) continue;
        GLuint64 begin = 0;
        GLuint64 end = 0;
        GL().GetQueryObjectui64v(stamp.mBegin, GL_QUERY_RESULT, &begin);
        GL().GetQueryObjectui64v(stamp.mEnd, GL_QUERY_RESULT, &end);
        const double device = end > begin ? double(end - begin) * 1e-6 : 0.0;
        auto sum = sums.begin();
        while (sum != sums.end() && std::strcmp(sum->mName, stamp.mName) != 0) ++sum;
        if (sum == sums.end()) {
            sums.push_back(Sum{stamp.mName, device, stamp.mWallMilliseconds});
        } else {
            sum->mDevice += device;
            sum->mWall += stamp.mWallMilliseconds;
        }
    }
    for (const Sum& sum : sums) {
        Pass& pass = FindPass(sum.mName);
        pass.mMilliseconds.resize(mCollectedFrames, 0.0);
        pass.mWallMilliseconds.resize(mCollectedFrames, 0.0);
        pass.mMilliseconds.push_back(sum.mDevice);
        pass.mWallMilliseconds.push_back(sum.mWall);
    }
    ++mCollectedFrames;
    for (Pass& pass : mPasses) {
        pass.mMilliseconds.resize(mCollectedFrames, 0.0);
        pass.mWallMilliseconds.resize(mCollectedFrames, 0.0);
    }
    frame.mStamps.clear();
}

PassTimer::Pass& PassTimer::FindPass(const char* name) {
    for (Pass& pass : mPasses)
        if (pass.mName == name) return pass;
    mPasses.push_back(Pass{name, {}, {}});
    return mPasses.back();
}

}  // namespace Qx::OpenGL
