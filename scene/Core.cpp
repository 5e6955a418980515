#include "scene/Core.h"

#include <memory>

#include "foundation/Log.h"
#include "foundation/ScopedLock.h"
#include "foundation/Time.h"
#include "platform/IWindow.h"
#include "render/IGraphics.h"
#include "render/IMaterial.h"
#include "scene/DocumentDepth.h"
#include "scene/Root.h"
#include "ui/IUI.h"

namespace Qx {
namespace {

std::atomic<Core*> gCurrentCore{nullptr};
std::atomic<uint> gRunningScripts{0};

// Scripts started by one document read outside any script, counting those
// its scripts start in turn. Shared by the threads of that chain.
struct ChainRuns {
    std::atomic<uint> mStarted{0};
};

// What a script thread is handed: the script, the nesting depth of the
// document that started it, which the thread's own reading continues, and
// the count of its chain.
struct ScriptRun {
    Script* mScript;
    uint mDepth;
    std::shared_ptr<ChainRuns> mChain;
};

// The chain of the script this thread runs; none outside script threads.
thread_local std::shared_ptr<ChainRuns> tChain;

}  // namespace

Core::Core(IApplication* application, IWindow* window, IGraphics* graphics, IUI* ui)
    : mApp(application), mWindow(window), mGraphics(graphics), mUI(ui) {
    mFrustum.Clear();
    gCurrentCore = this;
    mRoot = new Scene::Root(this);
    if (mWindow) {
        mWindow->SetEventHandler(this);
        mWindow->SetGraphics(mGraphics);
    }
}

Core::~Core() {
    while (gRunningScripts.load() != 0) Thread::Sleep(1);
    if (mWindow) mWindow->SetGraphics(nullptr);
    delete mRoot;
    mRoot = nullptr;
    // Models in the scene point at meshes, so the meshes go after the root,
    // while the graphics that holds their buffers is still there.
    {
        Thread::ScopedLock hold(mMeshes);
        mMeshes.DeleteAll();
    }
    Core* self = this;
    gCurrentCore.compare_exchange_strong(self, nullptr);
}

Core* Core::GetCurrent() { return gCurrentCore.load(); }

uint Core::GetRunningScripts() { return gRunningScripts.load(); }

bool Core::OnChar(byte character) {
    if (mUI && mUI->OnChar(character)) return true;
    return mApp && mApp->OnChar(character);
}

bool Core::OnKey(const Vector2i& position, uint key, bool isDown) {
    // Recorded even when the UI consumes the event, so a camera drag keeps
    // working while the mouse passes over UI areas.
    mKeys[key & 255] = isDown ? 1 : 0;
    if (mUI && mUI->OnKey(position, key, isDown)) return true;
    return mApp && mApp->OnKey(position, key, isDown);
}

bool Core::OnMouseMove(const Vector2i& position, const Vector2i& delta) {
    if (mUI && mUI->OnMouseMove(position, delta)) return true;
    return mApp && mApp->OnMouseMove(position, delta);
}

bool Core::OnScroll(const Vector2i& position, short notches) {
    if (mUI && mUI->OnScroll(position, notches)) return true;
    return mApp && mApp->OnScroll(position, notches);
}

void Core::OnResize(const Vector2i& size) { mPendingSize = size; }

void Core::OnDraw() {
    if (mApp) mApp->OnDraw();
}

bool Core::Init(const String& path) {
    TreeNode document;
    if (!document.Load(path)) return false;
    mDocumentPath = path;
    return SerializeFrom(document);
}

bool Core::SerializeFrom(const TreeNode& node) {
    if (node.mName.GetLength() != 0) return ReadSection(node);
    // A document root: a failing section does not stop the ones after it.
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) SerializeFrom(node.mChildren[i]);
    return true;
}

bool Core::ReadSection(const TreeNode& node) {
    const String& name = node.mName;
    if (name == "Window") {
        if (mWindow && !mWindow->SerializeFrom(node)) return false;
    } else if (name == "Graphics") {
        if (mGraphics && !mGraphics->SerializeFrom(node)) return false;
    } else if (name == "UI") {
        if (mUI && mGraphics) mUI->SerializeFrom(node);
    } else if (name == "Wait") {
        // A negative wait is no wait: made unsigned it would sleep 49 days.
        int milliseconds = 0;
        if (node.mValue >> milliseconds && milliseconds > 0) Thread::Sleep(uint(milliseconds));
    } else if (name == "Script") {
        GetScript(node.mValue)->SerializeFrom(node);
    } else if (name == "Material") {
        if (mGraphics) ReadMaterial(node);
    } else if (name == "Mesh") {
        GetMesh(node.mValue)->SerializeFrom(node);
    } else if (name == "Scene" || name == "Scenegraph") {
        mRoot->SerializeFrom(node);
    } else if (name == "Execute") {
        Execute(node.mValue);
    } else if (mApp) {
        mApp->SerializeFrom(node);
    }
    return true;
}

void Core::ReadMaterial(const TreeNode& node) {
    // A material already described (by the "Graphics" section or an earlier
    // entry) keeps that description.
    IMaterial* material = mGraphics->GetMaterial(node.mValue);
    if (material->IsSerializable() && !mReloading) return;
    material->SerializeFrom(node);
    material->SetSerializable(false);
}

Mesh* Core::GetMesh(const String& name) {
    return mMeshes.FindOrAdd(name, [&name] { return new Mesh(name); });
}

Script* Core::GetScript(const String& name) {
    return mScripts.FindOrAdd(name, [&name] { return new Script(name); });
}

void Core::Execute(const String& name) {
    Script* script = GetScript(name);
    if (!script->IsValid()) return;
    // A script that starts itself would otherwise start a new thread forever.
    DocumentDepth level(name);
    if (!level.IsAllowed()) return;
    // The depth bounds a chain's length, not its breadth: a script executing
    // itself twice would run 2^16 times.
    std::shared_ptr<ChainRuns> chain = tChain ? tChain : std::make_shared<ChainRuns>();
    uint started = chain->mStarted.fetch_add(1);
    if (started >= kMaxChainedScripts) {
        if (started == kMaxChainedScripts) {
            Log("[WARNING] %s", String("More than %u scripts started from one document; '%s' is not run",
                                       kMaxChainedScripts, name.GetBuffer()).GetBuffer());
        }
        return;
    }
    auto* run = new ScriptRun{script, DocumentDepth::GetCurrent(), chain};
    // Counted before the thread exists, so the destructor can never see zero
    // while a thread is about to start running against this core.
    Thread::Increment(&gRunningScripts);
    if (!Thread::Create(ExecuteScript, run)) {
        delete run;
        Thread::Decrement(&gRunningScripts);
        return;
    }
    Thread::ScopedLock hold(mExecuted);
    mExecuted.Add(name);
}

void Core::ExecuteScript(void* argument) {
    std::unique_ptr<ScriptRun> run(static_cast<ScriptRun*>(argument));
    DocumentDepth::SetStart(run->mDepth);
    tChain = run->mChain;
    if (Core* core = GetCurrent()) {
        Thread::ScopedLock hold(*run->mScript);
        core->SerializeFrom(run->mScript->GetDocument());
    }
    tChain.reset();
    Thread::Decrement(&gRunningScripts);
}

bool Core::SerializeTo(TreeNode& parent) const {
    if (mWindow) mWindow->SerializeTo(parent);
    if (mGraphics) mGraphics->SerializeTo(parent);
    auto& scripts = const_cast<NamedPointerArray<Script>&>(mScripts);
    {
        Thread::ScopedLock hold(scripts);
        for (uint i = 0; i < scripts.GetCount(); ++i) scripts[i]->SerializeTo(parent);
    }
    auto& executed = const_cast<Array<String>&>(mExecuted);
    {
        Thread::ScopedLock hold(executed);
        for (uint i = 0; i < executed.GetCount(); ++i)
            parent.AddChild("Execute").mValue = executed[i];
    }
    if (mUI) mUI->SerializeTo(parent);
    mRoot->SerializeTo(parent);
    if (mApp) mApp->SerializeTo(parent);
    return true;
}

bool Core::Update() {
    Time::Update();
    Time::IncrementFPS();
    if (mWindow && !mWindow->Update()) return false;
    if (mPendingSize != Vector2i()) {
        if (mGraphics) mGraphics->SetViewport(mPendingSize);
        if (mUI) mUI->OnResize(mPendingSize);
        if (mApp) mApp->OnResize(mPendingSize);
        mPendingSize = Vector2i();
    }
    mRoot->Update(Vector3f(), 1.0f, Quaternion(), false);
    if (mUI) mUI->Update();
    return true;
}

void Core::BeginFrame() {
    if (mWindow) {
        mWindow->Lock();
        mWindow->BeginFrame();
    }
    if (mGraphics) mGraphics->BeginFrame();
}

void Core::EndFrame() {
    if (mGraphics) mGraphics->EndFrame();
    if (mWindow) {
        mWindow->EndFrame();
        mWindow->Unlock();
    }
}

bool Core::IsMinimized() const { return mWindow && mWindow->IsMinimized(); }

void Core::PrepareScene(const ICamera* camera) {
    if (IsMinimized() || !mGraphics) return;
    if (camera) {
        mGraphics->SetActiveCamera(camera);
        mGraphics->SetActiveProjection(true);
    } else {
        mGraphics->SetActiveProjection(false);
        mGraphics->SetLighting(Lighting::None);
        mGraphics->SetDepthTest(false);
        mGraphics->SetDepthWrite(false);
    }
    mFrustum.Set(mGraphics->GetViewProjMatrix());
    mRoot->Cull(mFrustum);
}

void Core::ClearScreen(IRenderTarget* target) {
    if (IsMinimized() || !mGraphics) return;
    mGraphics->SetActiveRenderTarget(target);
    mGraphics->SetActiveProjection(true);
    mGraphics->Clear(true, true, true);
}

uint Core::DrawScene(const ITechnique* technique, bool insideOut) {
    if (IsMinimized() || !mGraphics) return 0;
    uint triangles = 0;
    if (technique) {
        triangles = mRoot->Draw(mGraphics, technique, insideOut);
    } else {
        if (!mSceneTechniques[0]) {
            const char* names[kSceneTechniqueCount] = {"Opaque", "Transparent", "Glow", "Glare"};
            for (uint i = 0; i < kSceneTechniqueCount; ++i)
                mSceneTechniques[i] = mGraphics->GetTechnique(names[i]);
        }
        for (const ITechnique* pass : mSceneTechniques)
            triangles += mRoot->Draw(mGraphics, pass, insideOut);
    }
    mGraphics->ResetModelMatrix();
    mGraphics->SetNormalize(false);
    return triangles;
}

uint Core::DrawUI() {
    if (IsMinimized() || !mUI) return 0;
    return mUI->Draw();
}

void Core::Close() {
    if (mWindow) mWindow->Close();
}

}  // namespace Qx
