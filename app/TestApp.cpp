#include "app/TestApp.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/Log.h"
#include "foundation/Thread.h"
#include "foundation/Time.h"
#include "gl/Engine.h"
#include "gl/PassTimer.h"
#include "gl/Window.h"
#include "platform/Key.h"
#include "scene/Camera.h"
#include "scene/Core.h"
#include "scene/Root.h"
#include "ui/Engine.h"
#include "ui/Label.h"

namespace Qx {
namespace {

// Read from the resource folder the entry point has moved to.
const char* const kDocument = "SSAO.txt";

// Names in messages are absolute: the working folder is not where the user
// started the program.
std::string AbsolutePath(const char* path) {
    std::error_code failure;
    std::filesystem::path absolute = std::filesystem::absolute(path, failure);
    return failure ? std::string(path) : absolute.string();
}

// A start that failed must not pass for one that succeeded: the reason goes
// to standard error and to the log.
void ReportUnreadableDocument() {
    std::string document = AbsolutePath(kDocument);
    Log("[WARNING] Could not read the document '%s'", document.c_str());
    std::fprintf(stderr,
                 "qx_demo: cannot read the document \"%s\".\n"
                 "It reads Resources/SSAO.txt three folders above its own folder, as built in "
                 "the repository (build/bin/demo/qx_demo): start it there or with "
                 "scripts/run.sh.\n",
                 document.c_str());
}

// The document's "Window" section is missing, the display did not answer or
// the graphics could not start; the parts that failed have logged why.
void ReportNoWindow() {
    std::string document = AbsolutePath(kDocument);
    Log("[WARNING] The document '%s' opened no window", document.c_str());
    std::fprintf(stderr, "qx_demo: the document \"%s\" opened no window; see %s\n",
                 document.c_str(), AbsolutePath("log.txt").c_str());
}

}  // namespace

TestApp::TestApp() {
    mWindow = new OpenGL::Window;
    mGraphics = new OpenGL::Engine;
    mUI = new UI::Engine(mGraphics);
    mCore = new Core(this, mWindow, mGraphics, mUI);
    mReload = std::make_unique<LiveReload>(*mCore, *mGraphics, *mUI);
}

TestApp::~TestApp() {
    mReload.reset();
    delete mCore;
    delete mUI;
    delete mGraphics;
    delete mWindow;
}

const char* TestApp::GetModeText(Mode mode) {
    switch (mode) {
        case None: return "No SSAO (S)";
        case Low: return "SSAO: Low Quality (S)";
        default: return "SSAO: High Quality (S)";
    }
}

bool TestApp::Run() {
    if (!Load(kDocument)) {
        ReportUnreadableDocument();
        return false;
    }
    if (!mWindow->GetHandle()) {
        ReportNoWindow();
        return false;
    }
    while (RunFrame()) {
    }
    return true;
}

bool TestApp::Load(const String& documentPath) {
    bool loaded = mCore->Init(documentPath);
    mCamera = dynamic_cast<Scene::Camera*>(mCore->GetRoot()->FindObject("Default Camera"));
    mTrianglesLabel = dynamic_cast<UI::Label*>(mUI->FindArea("Triangles", true));
    mFPSLabel = dynamic_cast<UI::Label*>(mUI->FindArea("FPS", true));
    mInfoLabel = dynamic_cast<UI::Label*>(mUI->FindArea("Info", true));
    return loaded;
}

bool TestApp::RunFrame() {
    if (!StartFrame()) return false;
    RenderFrame();
    FinishFrame();
    return true;
}

bool TestApp::StartFrame() {
    // Before the update, so the UI lays out a panel the reload raised.
    const uint reloads = mReload->GetReloadCount();
    // A reloaded shader, texture or model can change what the geometry
    // buffers hold without changing what is drawn where: the occlusion's
    // means over frames start over.
    if (mReload->Update() > 0 || mReload->GetReloadCount() != reloads)
        mPipeline.GetAmbientOcclusion().ForgetFrames();
    if (!mCore->Update()) return false;
    mCore->BeginFrame();
    return true;
}

uint TestApp::RenderFrame() {
    OpenGL::PassTimer::Get().BeginFrame();
    mCore->PrepareScene(mCamera);
    mCore->ClearScreen(nullptr);
    uint triangles = DrawFrame();
    UpdateLabels(triangles);
    OpenGL::PassScope pass("ui");
    mCore->DrawUI();
    return triangles;
}

// Every frame, changed or not: a label whose text is the same marks nothing.
void TestApp::UpdateLabels(uint triangles) {
    if (mTrianglesLabel) mTrianglesLabel->SetText(String("TRI: %d", int(triangles)));
    if (mFPSLabel) mFPSLabel->SetText(String("FPS: %d", int(Time::GetFPS())));
    if (mInfoLabel) mInfoLabel->SetText(GetModeText(GetMode()));
}

void TestApp::FinishFrame() {
    mCore->EndFrame();
    Thread::Sleep(0);
}

uint TestApp::DrawFrame() {
    if (!mOpaque) mOpaque = mGraphics->GetTechnique("Opaque");
    if (!mDeferred) mDeferred = mGraphics->GetTechnique("Deferred");
    if (mMode != None) return mPipeline.DrawDeferred(*mCore, mDeferred, mMode == High);
    OpenGL::PassScope pass("forward");
    mGraphics->SetActiveRenderTarget(nullptr);
    mGraphics->SetActiveProjection(true);
    mGraphics->Clear(true, true, true);
    return mCore->DrawScene(mOpaque, false);
}

bool TestApp::OnChar(byte) { return false; }

bool TestApp::OnKey(const Vector2i&, uint key, bool isDown) {
    if (isDown) return true;
    switch (key) {
        case Key::Escape:
            mCore->Close();
            break;
        case Key::F5:
            mWindow->SetStyle(mWindow->GetStyle() != IWindow::FullScreen ? IWindow::FullScreen
                                                                          : IWindow::Normal);
            break;
        case Key::F6:
            mWindow->SetSize(Vector2i(900, 600));
            mWindow->SetStyle(IWindow::Normal);
            break;
        case Key::S:
            mMode = mMode >= High ? None : Mode(mMode + 1);
            break;
        case Key::R:
            mReload->SetEnabled(!mReload->IsEnabled());
            break;
        default:
            break;
    }
    return true;
}

// Left drag orbits, right drag slides over the ground, middle drag moves in
// the view plane; when several buttons are held the first of those wins.
bool TestApp::OnMouseMove(const Vector2i&, const Vector2i& delta) {
    if (!mCamera) return true;
    const float x = float(delta.x);
    const float y = float(delta.y);
    if (mCore->IsKeyDown(Key::MouseLeft))
        mCamera->Rotate(Vector2f(x * -0.0002f, y * -0.0002f));
    else if (mCore->IsKeyDown(Key::MouseRight))
        mCamera->MoveHorizontal(Vector3f(x * 0.002f, y * -0.002f, 0.0f));
    else if (mCore->IsKeyDown(Key::MouseMiddle))
        mCamera->MoveRelative(Vector3f(x * 0.002f, 0.0f, y * -0.002f));
    return true;
}

// Wheel away from the user brings the camera closer to its pivot.
bool TestApp::OnScroll(const Vector2i&, short notches) {
    if (mCamera) mCamera->Dolly(float(notches) * -0.01f);
    return true;
}

void TestApp::OnResize(const Vector2i&) {}

void TestApp::OnDraw() {}

// "Occlusion = Classic" has the high-quality mode draw the classic baseline
// and "Occlusion = Horizon" the horizon search instead of the engine's own
// occlusion ("Bitmask"), for comparisons.
// "Frame Settings = Original" restores the frame as it was before it was
// made fast: full-size high-quality occlusion, four blur iterations and
// anisotropy 4 on every device (a later "Default AF" still wins); "Fast"
// is the default.
bool TestApp::SerializeFrom(const TreeNode& node) {
    if (node.mName == "Frame Settings") return ReadFrameSettings(node.mValue);
    if (!(node.mName == "Occlusion")) return false;
    if (node.mValue == "Classic")
        mPipeline.SetHighOcclusion(DeferredPipeline::HighOcclusion::Classic);
    else if (node.mValue == "Horizon")
        mPipeline.SetHighOcclusion(DeferredPipeline::HighOcclusion::Horizon);
    else if (node.mValue == "Bitmask")
        mPipeline.SetHighOcclusion(DeferredPipeline::HighOcclusion::Bitmask);
    else
        return false;
    return true;
}

bool TestApp::ReadFrameSettings(const String& value) {
    const bool original = value == "Original";
    if (!original && !(value == "Fast")) return false;
    mPipeline.UseSettings(original ? DeferredPipeline::Settings::Original
                                   : DeferredPipeline::Settings::Fast);
    mGraphics->SetDefaultAF(original ? 4 : OpenGL::Engine::GetDeviceDefaultAF());
    return true;
}

bool TestApp::SerializeTo(TreeNode&) const { return false; }

}  // namespace Qx
