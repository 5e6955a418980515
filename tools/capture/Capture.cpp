// qx_capture: loads a resource document exactly as the demonstration does
// (same core, same TestApp frame steps), renders a number of frames at a
// given size in a given ambient-occlusion mode, writes the last frame as a
// PNG and prints the frame times, triangles and draw calls per frame and the
// device's GL_RENDERER and GL_VERSION. Run `qx_capture --help` for options.
//
// The engine's clock advances a fixed 16 ms per frame, so animation and the
// FPS label do not depend on how fast the machine is; the frame times
// reported are measured with the real clock.
//
// Closing the window (Escape, its close button, Ctrl+C, SIGTERM) stops the
// run: nothing is written and the exit code is 0, as for the demonstration.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/TestApp.h"
#include "deferred/DeferredPipeline.h"
#include "diagnostics/DeviceCallCounter.h"
#include "foundation/File.h"
#include "foundation/Time.h"
#include "gl/GLApi.h"
#include "gl/PassTimer.h"
#include "import/AssimpModelLoader.h"
#include "platform/Display.h"
#include "platform/IWindow.h"
#include "scene/Camera.h"
#include "scene/Core.h"
#include "tools/capture/BackBuffer.h"
#include "tools/capture/CaptureOptions.h"
#include "tools/capture/FrameTimes.h"
#include "tools/cli/CommandLine.h"
#include "viewer/StageLoader.h"

namespace Qx {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr unsigned kFrameStepMilliseconds = 16;
std::atomic<unsigned> gEngineTime{0};

unsigned SteppedMilliseconds() { return gEngineTime.load(); }

double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

int Refuse(const std::string& message) {
    std::fprintf(stderr, "qx_capture: %s\n", message.c_str());
    return 1;
}

std::string DeviceString(GLenum name) {
    const GLubyte* text = OpenGL::GL().GetString ? OpenGL::GL().GetString(name) : nullptr;
    return text ? reinterpret_cast<const char*>(text) : "(unknown)";
}

using CallCounts = OpenGL::DeviceCallCounter::Counts;

// What the frames produced, for the report.
struct CaptureResult {
    unsigned mFramesRendered = 0;
    // Of the frames after the untimed ones.
    FrameTimes mTimes;
    // The engine's CPU time of each frame's update and drawing, without the
    // time inside the driver's functions and the counting of the calls.
    FrameTimes mEngineTimes;
    unsigned mTriangles = 0;
    // The device calls of the last frame.
    CallCounts mCalls;
    // The redundant calls of every frame after the first (which finds the
    // device's state unknown), summed by entry point, and the most in one frame.
    CallCounts mRedundant;
    unsigned mMostRedundantState = 0;
    unsigned mMostRedundantBinds = 0;
    Vector2i mSize;
    std::string mRenderer;
    std::string mVersion;
    BackBuffer mPicture;
};

class CaptureRun {
public:
    explicit CaptureRun(const CaptureOptions& options) : mOptions(options) {}

    int Execute();

private:
    bool ResolvePaths(std::string& error);
    bool OpenDocument(std::string& error);
    bool OpenModel(std::string& error);
    bool CheckWindow(std::string& error);
    void PrepareMeasurements();
    bool ForceSize(std::string& error);
    bool Resize(const Vector2i& size, std::string& error);
    // False on a failure; a run stopped by closing the window is no failure.
    bool RenderFrames(std::string& error);
    // Frame `frame` (counting from 1); the last one is read back before it
    // is presented. A window that has closed marks the run stopped instead.
    bool RenderFrame(unsigned frame, std::string& error);
    bool WriteFiles(std::string& error);
    void Report() const;
    void ReportStop() const;
    void ReportEngineShare() const;
    void ReportCalls() const;
    void ReportPassTimes() const;
    void AddFrameCalls(const CallCounts& calls, bool first);

    const CaptureOptions& mOptions;
    fs::path mDocument;
    fs::path mResources;
    fs::path mOutput;
    fs::path mRecord;
    TestApp mApp;
    CaptureResult mResult;
    bool mStopped = false;
    // The model's triangles, every instance counted (with --model).
    uint64_t mModelTriangles = 0;
};

int CaptureRun::Execute() {
    std::string error;
    if (!ResolvePaths(error) || !OpenDocument(error) || !ForceSize(error))
        return Refuse(error);
    PrepareMeasurements();
    if (!RenderFrames(error)) return Refuse(error);
    if (mStopped) {
        ReportStop();
        return 0;
    }
    if (!WriteFiles(error)) return Refuse(error);
    OpenGL::PassTimer::Get().CollectRemaining();
    Report();
    return 0;
}

// Output paths are taken relative to where the tool was started, before it
// moves into the document's folder.
bool CaptureRun::ResolvePaths(std::string& error) {
    std::error_code failure;
    if (!mOptions.mDocument.empty()) mDocument = fs::absolute(mOptions.mDocument, failure);
    if (!failure && !mOptions.mResources.empty())
        mResources = fs::absolute(mOptions.mResources, failure);
    if (!failure && !mOptions.mOutput.empty()) mOutput = fs::absolute(mOptions.mOutput, failure);
    if (!failure && !mOptions.mRecord.empty()) mRecord = fs::absolute(mOptions.mRecord, failure);
    if (failure) error = "cannot resolve the paths given: " + failure.message();
    return !failure;
}

// The document's folder (or the resource folder given) becomes the working
// folder, so the relative paths inside it resolve as they do for the
// demonstration in its resource folder.
bool CaptureRun::OpenDocument(std::string& error) {
    if (!mOptions.mModel.empty()) return OpenModel(error);
    if (!fs::is_regular_file(mDocument) || !FileExists(mDocument.c_str())) {
        error = "cannot read the document '" + mOptions.mDocument + "'";
        return false;
    }
    const fs::path folder = mResources.empty() ? mDocument.parent_path() : mResources;
    if (!SetWorkingDirectory(folder.c_str())) {
        error = "cannot enter the folder '" + folder.string() + "'";
        return false;
    }
    mApp.SetMode(mOptions.mMode);
    String name;
    name = mResources.empty() ? mDocument.filename().c_str() : mDocument.c_str();
    if (!mApp.Load(name)) {
        error = "cannot read the document '" + mOptions.mDocument + "'";
        return false;
    }
    return CheckWindow(error);
}

// A model file goes on the viewer's stage, framed as qx_view frames it; the
// engine's resources are found from the tool's own location.
bool CaptureRun::OpenModel(std::string& error) {
    const std::string resources = Viewer::FindEngineResources();
    if (resources.empty()) {
        error = "cannot find the engine's resources from the program's location";
        return false;
    }
    Viewer::PreparedModel prepared;
    if (!Viewer::PrepareModel(mOptions.mModel, prepared, error)) {
        error = "refused the model '" + mOptions.mModel + "': " + error;
        return false;
    }
    mApp.SetMode(mOptions.mMode);
    Import::BuildReport report;
    if (!Viewer::OpenStage(mApp, resources, prepared, report, error)) {
        error = "cannot show the model '" + mOptions.mModel + "': " + error;
        return false;
    }
    mModelTriangles = report.mTriangles;
    return CheckWindow(error);
}

bool CaptureRun::CheckWindow(std::string& error) {
    IWindow* window = mApp.GetCore()->GetWindow();
    if (!window || window->GetStyle() == IWindow::Undefined) {
        error = "the document opened no window (it needs a \"Window\" section; the log.txt "
                "beside it tells what else failed)";
        return false;
    }
    // The reference pictures are compared pixel for pixel: no dithering noise.
    OpenGL::GL().Disable(GL_DITHER);
    OpenGL::DeviceCallCounter::Install();
    return true;
}

void CaptureRun::PrepareMeasurements() {
    mApp.GetLiveReload().SetEnabled(mOptions.mLiveReload);
    DeferredPipeline& pipeline = mApp.GetPipeline();
    pipeline.SetDebugView(mOptions.mView);
    pipeline.GetLights().SetPointLightVolumes(mOptions.mLightVolumes);
    pipeline.GetLights().SetDirectionalBatch(mOptions.mDirectionalBatch);
    if (mOptions.mPassTimes)
        OpenGL::PassTimer::Get().StartTiming(
            std::max(CaptureOptions::kWarmUpFrames, mOptions.mUntimedFrames));
}

bool CaptureRun::ForceSize(std::string& error) {
    const bool startElsewhere = mOptions.mStartSize != Vector2i();
    return Resize(startElsewhere ? mOptions.mStartSize : mOptions.mSize, error);
}

// As F6 in the demonstration: size first, then a normal window, so a
// full-screen document still gives the size asked for.
bool CaptureRun::Resize(const Vector2i& size, std::string& error) {
    IWindow* window = mApp.GetCore()->GetWindow();
    if (size != Vector2i()) {
        window->SetSize(size);
        window->SetStyle(IWindow::Normal);
    }
    mResult.mSize = window->GetSize();
    if (size != Vector2i() && mResult.mSize != size) {
        error = "the display gave a " + std::to_string(mResult.mSize.x) + "x" +
                std::to_string(mResult.mSize.y) + " window instead of " + std::to_string(size.x) +
                "x" + std::to_string(size.y);
        return false;
    }
    return true;
}

bool CaptureRun::RenderFrames(std::string& error) {
    const unsigned resizeAfter = mOptions.mStartSize != Vector2i() ? mOptions.mFrames / 2 : 0;
    for (unsigned frame = 1; frame <= mOptions.mFrames && !mStopped; ++frame) {
        if (!RenderFrame(frame, error)) return false;
        if (!mStopped) {
            ++mResult.mFramesRendered;
            AddFrameCalls(mResult.mCalls, frame == 1);
        }
        if (frame == resizeAfter && !Resize(mOptions.mSize, error)) return false;
    }
    return true;
}

bool CaptureRun::RenderFrame(unsigned frame, std::string& error) {
    const bool last = frame == mOptions.mFrames;
    const bool timed = frame > mOptions.mUntimedFrames;
    gEngineTime += kFrameStepMilliseconds;
    OpenGL::DeviceCallCounter::Take();
    Clock::time_point start = Clock::now();
    if (!mApp.StartFrame()) {
        mStopped = true;
        return true;
    }
    // The UI's layers fade in from the first frame on: at the second one
    // they can be hovered. The move comes as the window would report it, so
    // the UI sees it first.
    if (mOptions.mMoveMouse && frame == 2)
        mApp.GetCore()->OnMouseMove(mOptions.mMouse, mOptions.mMouse);
    const bool orbiting = mOptions.mOrbitFrames == 0 || frame <= mOptions.mOrbitFrames;
    if (mOptions.mOrbitDegrees != 0.0f && orbiting && mApp.GetCamera())
        mApp.GetCamera()->Turn(Vector2f(mOptions.mOrbitDegrees * 3.14159265f / 180.0f, 0.0f));
    mResult.mTriangles = mApp.RenderFrame();
    mResult.mCalls = OpenGL::DeviceCallCounter::Take();
    Clock::time_point rendered = Clock::now();
    const double outsideEngine =
        double(mResult.mCalls.mDriverNanoseconds + mResult.mCalls.mCountingNanoseconds) / 1e6;
    if (timed)
        mResult.mEngineTimes.Add(std::max(0.0, MillisecondsBetween(start, rendered) - outsideEngine));
    if (last) {
        mResult.mRenderer = DeviceString(GL_RENDERER);
        mResult.mVersion = DeviceString(GL_VERSION);
        if (!mResult.mPicture.Read(mResult.mSize)) {
            mApp.FinishFrame();
            error = "the device could not read the frame back";
            return false;
        }
    }
    Clock::time_point presenting = Clock::now();
    mApp.FinishFrame();
    // A swap may return before the device has finished drawing (it does
    // without a display): the time counts until the frame is really done.
    OpenGL::GL().Finish();
    Clock::time_point end = Clock::now();
    if (timed)
        mResult.mTimes.Add(MillisecondsBetween(start, rendered) + MillisecondsBetween(presenting, end));
    return true;
}

bool CaptureRun::WriteFiles(std::string& error) {
    if (!mOutput.empty()) {
        String path;
        path = mOutput.c_str();
        if (!mResult.mPicture.Save(path)) {
            error = "cannot write the picture '" + mOutput.string() + "'";
            return false;
        }
    }
    if (!mRecord.empty()) {
        std::ofstream record(mRecord);
        record << "GL_RENDERER: " << mResult.mRenderer << "\n"
               << "GL_VERSION: " << mResult.mVersion << "\n";
        if (!record.flush()) {
            error = "cannot write the record '" + mRecord.string() + "'";
            return false;
        }
    }
    return true;
}

void CaptureRun::Report() const {
    if (mOptions.mModel.empty())
        std::printf("Document: %s\n", mDocument.c_str());
    else
        std::printf("Model: %s (%llu triangles)\n", mOptions.mModel.c_str(),
                    (unsigned long long)mModelTriangles);
    std::printf("Window: %d x %d\n", mResult.mSize.x, mResult.mSize.y);
    std::printf("Mode: %d (%s)\n", int(mOptions.mMode), TestApp::GetModeText(mOptions.mMode));
    if (mOptions.mUntimedFrames)
        std::printf("Frames: %u (the first %u untimed)\n", mOptions.mFrames, mOptions.mUntimedFrames);
    else
        std::printf("Frames: %u\n", mOptions.mFrames);
    std::printf("Frame time: min %.3f ms, median %.3f ms, max %.3f ms\n",
                mResult.mTimes.GetMinimum(), mResult.mTimes.GetMedian(),
                mResult.mTimes.GetMaximum());
    std::printf("Triangles per frame: %u\n", mResult.mTriangles);
    ReportEngineShare();
    ReportCalls();
    std::printf("GL_RENDERER: %s\n", mResult.mRenderer.c_str());
    std::printf("GL_VERSION: %s\n", mResult.mVersion.c_str());
    if (mOptions.mView != DebugView::Final)
        std::printf("View: %s\n", GetDebugViewName(mOptions.mView));
    if (mOptions.mPassTimes) ReportPassTimes();
    if (!mOutput.empty()) std::printf("Picture: %s\n", mOutput.c_str());
    if (!mRecord.empty()) std::printf("Record: %s\n", mRecord.c_str());
}

void CaptureRun::AddFrameCalls(const CallCounts& calls, bool first) {
    if (first) return;
    mResult.mMostRedundantState = std::max(mResult.mMostRedundantState, calls.mRedundantState);
    mResult.mMostRedundantBinds = std::max(mResult.mMostRedundantBinds, calls.mRedundantBinds);
    mResult.mRedundant.mRedundantState += calls.mRedundantState;
    mResult.mRedundant.mRedundantBinds += calls.mRedundantBinds;
    for (unsigned i = 0; i < OpenGL::kGLEntryPointCount; ++i)
        mResult.mRedundant.mRedundantByEntryPoint[i] += calls.mRedundantByEntryPoint[i];
}

// The engine's own CPU time against the whole frame, both medians: what a
// faster driver could not take away.
void CaptureRun::ReportEngineShare() const {
    const double engine = mResult.mEngineTimes.GetMedian();
    const double frame = mResult.mTimes.GetMedian();
    std::printf("Engine CPU time outside the driver: median %.3f ms a frame, %.1f%% of the frame "
                "time\n",
                engine, frame > 0.0 ? 100.0 * engine / frame : 0.0);
}

// The last frame's device calls by kind, and the redundant ones of all
// frames but the first, named by entry point when there are any.
void CaptureRun::ReportCalls() const {
    using OpenGL::GLKind;
    const CallCounts& calls = mResult.mCalls;
    std::printf("Draw calls per frame: %u\n", calls.Of(GLKind::Draw));
    std::printf("Device calls per frame: %u (state %u, bind %u, upload %u, draw %u, vertex %u, "
                "query %u, other %u)\n",
                calls.GetTotal(), calls.Of(GLKind::State), calls.Of(GLKind::Bind),
                calls.Of(GLKind::Upload), calls.Of(GLKind::Draw), calls.Of(GLKind::Vertex),
                calls.Of(GLKind::Query), calls.Of(GLKind::Other));
    std::printf("Redundant calls per frame: %u state, %u bind (at most %u state, %u bind in a "
                "frame after the first)\n",
                calls.mRedundantState, calls.mRedundantBinds, mResult.mMostRedundantState,
                mResult.mMostRedundantBinds);
    const CallCounts& redundant = mResult.mRedundant;
    if (redundant.mRedundantState + redundant.mRedundantBinds == 0) return;
    std::printf("Redundant calls after the first frame:");
    for (unsigned i = 0; i < OpenGL::kGLEntryPointCount; ++i)
        if (redundant.mRedundantByEntryPoint[i])
            std::printf(" %s %u", OpenGL::kGLEntryPoints[i].mDriverName,
                        redundant.mRedundantByEntryPoint[i]);
    std::printf("\n");
}

void CaptureRun::ReportStop() const {
    std::printf("Stopped after %u of %u frames: the window was closed. Nothing was written.\n",
                mResult.mFramesRendered, mOptions.mFrames);
}

// Each pass's median over the frames measured, and its share of the sum of
// the medians.
void CaptureRun::ReportPassTimes() const {
    const OpenGL::PassTimer& timer = OpenGL::PassTimer::Get();
    if (!OpenGL::PassTimer::CanTime()) {
        std::printf("Pass times: the driver offers no timestamp queries\n");
        return;
    }
    struct Median {
        std::string mName;
        double mDevice;
        double mWall;
    };
    std::vector<Median> medians;
    double deviceTotal = 0.0;
    double wallTotal = 0.0;
    size_t frames = 0;
    for (const OpenGL::PassTimer::Pass& pass : timer.GetPasses()) {
        FrameTimes device;
        FrameTimes wall;
        for (double milliseconds : pass.mMilliseconds) device.Add(milliseconds);
        for (double milliseconds : pass.mWallMilliseconds) wall.Add(milliseconds);
        medians.push_back(Median{pass.mName, device.GetMedian(), wall.GetMedian()});
        deviceTotal += device.GetMedian();
        wallTotal += wall.GetMedian();
        frames = std::max(frames, device.GetCount());
    }
    std::printf("Pass times (median of %zu frames, %u late frames dropped):\n", frames,
                timer.GetLateFrames());
    std::printf("  %-20s %12s %7s %12s %7s\n", "pass", "GPU", "share", "wall", "share");
    for (const Median& median : medians)
        std::printf("  %-20s %9.3f ms %6.1f%% %9.3f ms %6.1f%%\n", median.mName.c_str(),
                    median.mDevice, deviceTotal > 0.0 ? 100.0 * median.mDevice / deviceTotal : 0.0,
                    median.mWall, wallTotal > 0.0 ? 100.0 * median.mWall / wallTotal : 0.0);
    std::printf("  %-20s %9.3f ms %7s %9.3f ms\n", "sum", deviceTotal, "", wallTotal);
}

}  // namespace
}  // namespace Qx

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    Qx::CaptureOptions options;
    std::string error;
    const bool parsed = options.Parse(arguments, error);
    int exitCode = 0;
    if (!Qx::CommandLine::ShouldRun("qx_capture", parsed, options.mHelp, error,
                                    Qx::CaptureOptions::GetUsage(), exitCode))
        return exitCode;
    // A picture needs nobody to look at it: without a display the tool asks
    // for SDL's offscreen driver, which the window layer never picks alone.
    if (!Qx::System::CanOpenWindows()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Installed before the engine objects exist: they read the clock when made.
    Qx::Time::SetSource(&Qx::SteppedMilliseconds);
    // Model files of other formats load through Assimp, like the engine's own.
    Qx::Import::RegisterImportedModelLoader();
    Qx::CaptureRun run(options);
    return run.Execute();
}
