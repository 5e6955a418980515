#include "app/TestApp.h"

#include <atomic>

#include "foundation/Thread.h"
#include "platform/Key.h"
#include "render/Engine.h"
#include "render/Window.h"
#include "scene/Core.h"
#include "ui/Engine.h"

namespace Qx {
namespace {

// The mode lives for the whole process, like the window it is shown in.
std::atomic<int> gMode{TestApp::High};

}  // namespace

TestApp::TestApp() {
    mWindow = new OpenGL::Window;
    mGraphics = new OpenGL::Engine;
    mUI = new UI::Engine(mGraphics);
    mCore = new Core(this, mWindow, mGraphics, mUI);
}

TestApp::~TestApp() {
    delete mCore;
    delete mUI;
    delete mGraphics;
    delete mWindow;
}

TestApp::Mode TestApp::GetMode() { return Mode(gMode.load()); }

void TestApp::SetMode(Mode mode) { gMode = mode; }

const char* TestApp::GetModeText(Mode mode) {
    switch (mode) {
        case None: return "No SSAO (S)";
        case Low: return "SSAO: Low Quality (S)";
        default: return "SSAO: High Quality (S)";
    }
}

// A document that cannot be read leaves no window, so the loop ends at its
// first update.
void TestApp::Run() {
    Load("SSAO.txt");
    while (RunFrame()) {
    }
}

bool TestApp::Load(const String& documentPath) { return mCore->Init(documentPath); }

bool TestApp::RunFrame() {
    if (!StartFrame()) return false;
    RenderFrame();
    FinishFrame();
    return true;
}

bool TestApp::StartFrame() {
    if (!mCore->Update()) return false;
    mCore->BeginFrame();
    return true;
}

uint TestApp::RenderFrame() {
    mCore->PrepareScene(nullptr);
    mCore->ClearScreen(nullptr);
    uint triangles = DrawFrame();
    mCore->DrawUI();
    return triangles;
}

void TestApp::FinishFrame() {
    mCore->EndFrame();
    Thread::Sleep(0);
}

uint TestApp::DrawFrame() {
    if (!mOpaque) mOpaque = mGraphics->GetTechnique("Opaque");
    // The deferred pipeline of the two occlusion modes arrives later; until
    // then they draw the forward view of every pass of the scene.
    const ITechnique* technique = GetMode() == None ? mOpaque : nullptr;
    mGraphics->SetActiveRenderTarget(nullptr);
    mGraphics->SetActiveProjection(true);
    mGraphics->Clear(true, true, true);
    return mCore->DrawScene(technique, false);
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
            gMode = gMode.load() >= High ? None : gMode.load() + 1;
            break;
        default:
            break;
    }
    return true;
}

// The orbit camera that the mouse drives belongs to the scene, which has no
// objects yet; the events are taken all the same.
bool TestApp::OnMouseMove(const Vector2i&, const Vector2i&) { return true; }

bool TestApp::OnScroll(const Vector2i&, short) { return true; }

void TestApp::OnResize(const Vector2i&) {}

void TestApp::OnDraw() {}

bool TestApp::SerializeFrom(const TreeNode&) { return false; }

bool TestApp::SerializeTo(TreeNode&) const { return false; }

}  // namespace Qx
