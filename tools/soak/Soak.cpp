// qx_soak: runs a resource document through the demonstration's own frame
// steps for a long time or through a storm of resizes, and says whether the
// engine held up. Run `qx_soak --help` for the options.
//
// Soak (the default): renders --frames frames at --size, cycling the three
// ambient-occlusion modes every --cycle frames, optionally running a script
// document on its own thread (--script) that adds objects while frames run.
// Every frame is checked for GL errors, and after every full mode cycle the
// live device objects (counted through the table of entry points) must be
// what they were after the cycle before, once the scripts have finished.
// Built with AddressSanitizer, LeakSanitizer then reports any leaked byte at
// exit. The engine clock advances a fixed 16 ms per frame.
//
// Storm (--storm N): N window changes while the modes cycle: sizes down to
// 1 x 1, odd sizes, sizes below the render targets' minimum, minimise and
// restore, full screen and back, one frame after each. Then the window
// returns to --size in --mode and --settle frames are drawn; the last one
// is written to --output. `--storm 0` is a fresh start at that size, so the
// two pictures must be the same, pixel for pixel, on one renderer. The clock
// stands still, so nothing but the window changes between the two runs.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/TestApp.h"
#include "foundation/File.h"
#include "foundation/Time.h"
#include "foundation/TreeNode.h"
#include "gl/GLApi.h"
#include "import/AssimpModelLoader.h"
#include "platform/IWindow.h"
#include "scene/Core.h"
#include "tools/capture/BackBuffer.h"
#include "tools/capture/DeviceObjectCounter.h"
#include "tools/cli/CommandLine.h"

namespace Qx {
namespace {

namespace fs = std::filesystem;

constexpr unsigned kFrameStepMilliseconds = 16;
unsigned gEngineTime = 0;
unsigned EngineMilliseconds() { return gEngineTime; }

struct SoakOptions {
    std::string mDocument, mScript, mOutput, mRecord;
    unsigned mFrames = 10000;
    unsigned mCycle = 10;
    unsigned mStorm = 0;
    bool mIsStorm = false;
    unsigned mSettle = 3;
    int mMode = 2;
    Vector2i mSize{160, 120};
    bool mHelp = false;

    // Reads the arguments that follow the program name; false with the
    // reason in `error`.
    bool Parse(const std::vector<std::string>& arguments, std::string& error) {
        CLI::App app("", "qx_soak");
        Describe(app);
        return CommandLine::Parse(app, arguments, mHelp, error);
    }

    static std::string GetUsage() {
        CLI::App app("", "qx_soak");
        SoakOptions unused;
        unused.Describe(app);
        return app.help();
    }

private:
    void Describe(CLI::App& app) {
        using namespace CommandLine;
        app.description(
            "Renders a document for many frames cycling the three modes, checking GL errors and\n"
            "the live device objects after every cycle; with --storm, changes the window instead.");
        app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
        app.add_option("--document", mDocument, "the resource document")
            ->type_name("PATH")
            ->required()
            ->check(NonEmpty());
        app.add_option("--script", mScript, "a script document executed once the document is read")
            ->type_name("PATH")
            ->check(NonEmpty());
        app.add_option("--frames", mFrames, "frames of the soak (default 10000)")
            ->type_name("N")
            ->check(WholeNumber(1, 100000000));
        app.add_option("--cycle", mCycle, "frames in each mode before the next (default 10)")
            ->type_name("N")
            ->check(WholeNumber(1, 100000000));
        app.add_option_function<std::string>(
               "--size", [this](const std::string& text) { mSize = ReadSize(text); },
               "window size (default 160x120)")
            ->type_name("WxH")
            ->check(Size(1, 8191));
        app.add_option_function<std::string>(
               "--storm",
               [this](const std::string& text) {
                   mStorm = unsigned(std::stoul(text));
                   mIsStorm = true;
               },
               "N window changes instead of the soak, then --settle frames")
            ->type_name("N")
            ->check(WholeNumber(0, 100000000));
        app.add_option("--settle", mSettle, "frames drawn at --size after the storm (default 3)")
            ->type_name("N")
            ->check(WholeNumber(1, 100000000));
        app.add_option("--mode", mMode, "mode of the frames after the storm (default 2)")
            ->type_name("0|1|2")
            ->check(WholeNumber(0, 2));
        app.add_option("--output", mOutput, "the last frame after the storm as an RGB PNG")
            ->type_name("PATH")
            ->check(NonEmpty());
        app.add_option("--record", mRecord, "a text file with the GL_RENDERER and GL_VERSION lines")
            ->type_name("PATH")
            ->check(NonEmpty());
    }
};

// One window change of the storm.
struct Change {
    enum Kind { Size, FullScreen, Normal, Minimise, Restore } mKind;
    Vector2i mSize;
};

// The storm's changes, repeated as often as asked: the smallest windows,
// odd sizes, sizes below the 16-pixel minimum of render targets, the usual
// sizes, minimise and restore as a window manager reports them, and full
// screen and back.
const std::vector<Change>& StormChanges() {
    static const std::vector<Change> changes = {
        {Change::Size, {1, 1}},     {Change::Size, {2, 1}},     {Change::Size, {1, 3}},
        {Change::Size, {15, 15}},   {Change::Size, {7, 40}},    {Change::Size, {33, 17}},
        {Change::Size, {161, 97}},  {Change::Minimise, {}},     {Change::Size, {320, 240}},
        {Change::Restore, {}},      {Change::FullScreen, {}},   {Change::Size, {640, 480}},
        {Change::Normal, {}},       {Change::Size, {257, 129}}, {Change::Size, {16, 16}},
        {Change::Size, {999, 3}},   {Change::Minimise, {}},     {Change::Restore, {}},
        {Change::Size, {160, 120}}, {Change::Size, {481, 271}},
    };
    return changes;
}

// Tells the window what a window manager would on minimise and restore:
// the display used by the tests has none to do it.
void SendWindowEvent(Uint8 event) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window) return;
    SDL_Event message{};
    message.type = SDL_WINDOWEVENT;
    message.window.event = event;
    message.window.windowID = SDL_GetWindowID(window);
    SDL_PushEvent(&message);
}

class SoakRun {
public:
    explicit SoakRun(const SoakOptions& options) : mOptions(options) {}
    int Execute();

private:
    bool Open(std::string& error);
    bool StartScript(std::string& error);
    // One frame, with the GL errors it raised counted; the last frame of the
    // storm is read back before it is presented.
    bool Frame(bool readBack);
    int Soak();
    int Storm();
    void Apply(const Change& change);
    bool WriteFiles();

    const SoakOptions& mOptions;
    fs::path mDocument, mScript, mOutput, mRecord;
    TestApp mApp;
    unsigned mFrames = 0;
    unsigned mErrors = 0;
    BackBuffer mPicture;
};

int SoakRun::Execute() {
    std::string error;
    if (!Open(error) || !StartScript(error)) {
        std::fprintf(stderr, "qx_soak: %s\n", error.c_str());
        return 1;
    }
    return mOptions.mIsStorm ? Storm() : Soak();
}

bool SoakRun::Open(std::string& error) {
    mDocument = fs::absolute(mOptions.mDocument);
    if (!mOptions.mScript.empty()) mScript = fs::absolute(mOptions.mScript);
    if (!mOptions.mOutput.empty()) mOutput = fs::absolute(mOptions.mOutput);
    if (!mOptions.mRecord.empty()) mRecord = fs::absolute(mOptions.mRecord);
    if (!FileExists(mDocument.c_str()) || !SetWorkingDirectory(mDocument.parent_path().c_str())) {
        error = "cannot read the document '" + mOptions.mDocument + "'";
        return false;
    }
    mApp.SetMode(TestApp::Mode(mOptions.mMode));
    String name;
    name = mDocument.filename().c_str();
    IWindow* window = mApp.Load(name) ? mApp.GetCore()->GetWindow() : nullptr;
    if (!window || window->GetStyle() == IWindow::Undefined) {
        error = "the document opened no window (run under xvfb-run without a display)";
        return false;
    }
    DeviceObjectCounter::Install();
    window->SetSize(mOptions.mSize);
    window->SetStyle(IWindow::Normal);
    return true;
}

bool SoakRun::StartScript(std::string& error) {
    if (mScript.empty()) return true;
    if (!FileExists(mScript.c_str())) {
        error = "cannot read the script '" + mOptions.mScript + "'";
        return false;
    }
    std::string text = "Execute = " + mScript.string() + "\n";
    TreeNode document;
    document.Load(text.data(), uint(text.size()));
    mApp.GetCore()->SerializeFrom(document);
    return true;
}

bool SoakRun::Frame(bool readBack) {
    if (!mOptions.mIsStorm) gEngineTime += kFrameStepMilliseconds;
    if (!mApp.StartFrame()) return false;
    // The pictures are compared pixel for pixel: no dithering noise.
    OpenGL::GL().Disable(GL_DITHER);
    mApp.RenderFrame();
    while (OpenGL::GL().GetError() != GL_NO_ERROR) ++mErrors;
    if (readBack) mPicture.Read(mApp.GetCore()->GetWindow()->GetSize());
    mApp.FinishFrame();
    ++mFrames;
    return true;
}

int SoakRun::Soak() {
    using Clock = std::chrono::steady_clock;
    const unsigned cycleFrames = 3 * mOptions.mCycle;
    DeviceObjectCounter::Counts settled;
    bool haveSettled = false;
    unsigned cycles = 0, changedCycles = 0, firstSettled = 0;
    Clock::time_point start = Clock::now();
    for (unsigned frame = 0; frame < mOptions.mFrames; ++frame) {
        mApp.SetMode(TestApp::Mode((frame / mOptions.mCycle) % 3));
        if (!Frame(false)) break;
        if ((frame + 1) % cycleFrames != 0) continue;
        ++cycles;
        // Objects a script is still adding may bring their own; compare once
        // every script has finished.
        if (Core::GetRunningScripts() != 0) continue;
        DeviceObjectCounter::Counts counts = DeviceObjectCounter::Get();
        if (haveSettled && counts != settled) {
            ++changedCycles;
            std::printf("Cycle %u: live device objects changed to %s\n", cycles,
                        counts.Describe().c_str());
        }
        if (!haveSettled) firstSettled = cycles;
        haveSettled = true;
        settled = counts;
    }
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::printf("Frames: %u of %u, %u full mode cycles of %u frames, %.2f ms a frame\n", mFrames,
                mOptions.mFrames, cycles, cycleFrames, mFrames ? 1000.0 * seconds / mFrames : 0.0);
    std::printf("GL errors: %u\n", mErrors);
    if (haveSettled)
        std::printf("Live device objects after cycle %u and every later cycle: %s; %u changes\n",
                    firstSettled, settled.Describe().c_str(), changedCycles);
    else
        std::printf("Live device objects: no cycle ended after the scripts finished\n");
    bool passed = mFrames == mOptions.mFrames && mErrors == 0 && haveSettled && changedCycles == 0;
    std::printf("Soak: %s\n", passed ? "passed" : "FAILED");
    return passed ? 0 : 1;
}

void SoakRun::Apply(const Change& change) {
    IWindow* window = mApp.GetCore()->GetWindow();
    switch (change.mKind) {
    case Change::Size: window->SetSize(change.mSize); break;
    case Change::FullScreen: window->SetStyle(IWindow::FullScreen); break;
    case Change::Normal: window->SetStyle(IWindow::Normal); break;
    case Change::Minimise: SendWindowEvent(SDL_WINDOWEVENT_MINIMIZED); break;
    case Change::Restore: SendWindowEvent(SDL_WINDOWEVENT_RESTORED); break;
    }
}

int SoakRun::Storm() {
    const std::vector<Change>& changes = StormChanges();
    for (unsigned i = 0; i < mOptions.mStorm; ++i) {
        mApp.SetMode(TestApp::Mode(i % 3));
        Apply(changes[i % changes.size()]);
        if (!Frame(false)) break;
    }
    IWindow* window = mApp.GetCore()->GetWindow();
    SendWindowEvent(SDL_WINDOWEVENT_RESTORED);
    window->SetStyle(IWindow::Normal);
    window->SetSize(mOptions.mSize);
    mApp.SetMode(TestApp::Mode(mOptions.mMode));
    for (unsigned i = 0; i < mOptions.mSettle; ++i)
        if (!Frame(i + 1 == mOptions.mSettle)) break;
    bool complete = mFrames == mOptions.mStorm + mOptions.mSettle;
    bool sized = window->GetSize() == mOptions.mSize;
    std::printf("Window changes: %u, frames: %u, GL errors: %u, final size %d x %d\n",
                mOptions.mStorm, mFrames, mErrors, window->GetSize().x, window->GetSize().y);
    bool written = WriteFiles();
    bool passed = complete && sized && mErrors == 0 && written;
    std::printf("Storm: %s\n", passed ? "passed" : "FAILED");
    return passed ? 0 : 1;
}

bool SoakRun::WriteFiles() {
    if (!mOutput.empty()) {
        String path;
        path = mOutput.c_str();
        if (!mPicture.Save(path)) return false;
    }
    if (!mRecord.empty()) {
        const GLubyte* renderer = OpenGL::GL().GetString(GL_RENDERER);
        const GLubyte* version = OpenGL::GL().GetString(GL_VERSION);
        std::ofstream record(mRecord);
        record << "GL_RENDERER: " << (renderer ? reinterpret_cast<const char*>(renderer) : "")
               << "\nGL_VERSION: " << (version ? reinterpret_cast<const char*>(version) : "")
               << "\n";
        if (!record.flush()) return false;
    }
    return true;
}

}  // namespace
}  // namespace Qx

int main(int argc, char** argv) {
    // Model files of other formats load through Assimp, like the engine's own.
    Qx::Import::RegisterImportedModelLoader();
    Qx::SoakOptions options;
    std::string error;
    const bool parsed = options.Parse({argv + 1, argv + argc}, error);
    int exitCode = 0;
    if (!Qx::CommandLine::ShouldRun("qx_soak", parsed, options.mHelp, error, Qx::SoakOptions::GetUsage(),
                                    exitCode))
        return exitCode;
    // Installed before the engine objects exist: they read the clock when made.
    Qx::Time::SetSource(&Qx::EngineMilliseconds);
    Qx::SoakRun run(options);
    return run.Execute();
}
