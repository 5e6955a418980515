#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ModelFileReader.h"
#include "app/ReloadPanel.h"

namespace Qx {

class Core;
class FileWatcher;
namespace OpenGL {
class Engine;
}
namespace UI {
class Engine;
}

// Edit while it runs: the files the program loaded (its document, the model
// files its scene names, every shader with the files it includes, every
// texture) are watched, and a saved one is applied at the start of the next
// frame, on the rendering thread. A shader is rebuilt, a texture decoded and
// sent again, a document applied again (the camera keeps its pose), a model
// file read again into its model: an imported format on a thread of its own
// (ModelFileReader), built into the model at the start of the frame after it
// is ready, the old model drawn meanwhile; the engine's own documents within
// the frame, as they are quick to read. An edit that cannot be taken leaves the
// last good version in use and says why on screen (ReloadPanel) and in the
// log, until the file is saved in a state that works.
class LiveReload {
public:
    LiveReload(Core& core, OpenGL::Engine& graphics, UI::Engine& ui);
    ~LiveReload();
    LiveReload(const LiveReload&) = delete;
    LiveReload& operator=(const LiveReload&) = delete;

    // Off stops watching (the system's watches are given back) and takes the
    // panel down; on watches again from the next frame. It starts on.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return mWatcher != nullptr; }

    // Watches a file the program loaded by other means; `changed` runs at
    // the start of the frame after each save, instead of any reload of the
    // engine's own.
    void WatchFile(const std::string& path, std::function<void()> changed);

    // At the start of a frame: applies what was saved since the last one.
    // Returns how many files changed.
    uint Update();

    // How many files the last Update saw changed.
    uint GetChangedFiles() const { return mChanged; }
    // Reloads that took (a resource, a document or a model each) since the
    // program started.
    uint GetReloadCount() const { return mReloads; }
    // What failed and is still failing, by what it is ("Shader 'x'",
    // "Document 'SSAO.txt'"), with the reason.
    const std::map<std::string, std::string>& GetProblems() const { return mProblems; }
    const ReloadPanel& GetPanel() const { return mPanel; }
    // Saved model files being read off the frame, or read and not yet built.
    uint GetModelsInFlight() const { return mModelReader ? mModelReader->GetOutstanding() : 0; }

private:
    // The files the engine, the core and the scene know now; the shaders
    // learn their includes at their first build, so this runs again now and
    // then.
    void WatchLoadedFiles();
    void ReloadDocument();
    void ReloadModels(const std::vector<std::string>& changed);
    // Builds the model files read off the frame into their models; true
    // when there were any.
    bool ApplyReadModels();
    void ShowProblems();
    void ReloadGraphics(const std::vector<std::string>& changed);
    void Record(const std::string& what, bool good, const std::string& why);

    Core& mCore;
    OpenGL::Engine& mGraphics;
    ReloadPanel mPanel;
    std::unique_ptr<FileWatcher> mWatcher;
    // Made at the first imported file saved, so a program that never saves
    // one has no thread for it.
    std::unique_ptr<ModelFileReader> mModelReader;
    std::map<std::string, std::function<void()>> mHandlers;
    std::map<std::string, std::string> mProblems;
    uint mFrame = 0;
    uint mReloads = 0;
    uint mChanged = 0;
    bool mStarted = false;
};

}  // namespace Qx
