#include "app/LiveReload.h"

#include <filesystem>
#include <set>

#include "foundation/File.h"
#include "foundation/FileWatcher.h"
#include "foundation/Log.h"
#include "foundation/Memory.h"
#include "foundation/TreeNode.h"
#include "gl/Engine.h"
#include "scene/Core.h"
#include "scene/Model.h"
#include "scene/ModelLoaders.h"

namespace Qx {
namespace {

// The shaders learn their includes when first built, which is during the
// first frames; afterwards new files come only with new resources.
constexpr uint kEarlyFrames = 3;
constexpr uint kRescanFrames = 60;

std::string Canonical(const std::string& path) {
    std::error_code failure;
    std::filesystem::path absolute = std::filesystem::absolute(path, failure);
    return failure ? path : absolute.lexically_normal().string();
}

// Where a document's braces do not pair up, which is what makes the reader
// give up or stop early: "<line>: what", the line of a "}" that closes
// nothing, else of the "{" that is never closed. Empty when they pair up.
std::string FindBraceError(const char* text, uint size) {
    std::vector<uint> open;
    uint line = 1;
    for (uint i = 0; i < size; ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
        } else if (c == '/' && i + 1 < size && text[i + 1] == '/') {
            while (i + 1 < size && text[i + 1] != '\n') ++i;
        } else if (c == '{') {
            open.push_back(line);
        } else if (c == '}') {
            if (open.empty()) return std::to_string(line) + ": this '}' closes nothing";
            open.pop_back();
        }
    }
    if (open.empty()) return std::string();
    return std::to_string(open.back()) + ": this '{' is never closed";
}

}  // namespace

LiveReload::LiveReload(Core& core, OpenGL::Engine& graphics, UI::Engine& ui)
    : mCore(core), mGraphics(graphics), mPanel(ui) {
    SetEnabled(true);
    mStarted = true;
}

LiveReload::~LiveReload() = default;

void LiveReload::SetEnabled(bool enabled) {
    if (enabled == IsEnabled()) return;
    if (!enabled) {
        mWatcher.reset();
        mProblems.clear();
        mPanel.Show({});
        Log("[RELOAD]  Live reload is off");
        return;
    }
    mWatcher = std::make_unique<FileWatcher>();
    if (!mWatcher->IsValid()) {
        Log("[RELOAD]  Files cannot be watched: %s", mWatcher->Error().c_str());
        return;
    }
    // Everything known is watched again at the next frame; an import that
    // came back while it was off belongs to a save made then, which is not
    // applied.
    mFrame = 0;
    if (mModelReader) mModelReader->TakeFinished();
    for (const auto& handler : mHandlers) mWatcher->Watch(handler.first);
    // Not at construction: the first log line starts the log's clock, which
    // belongs to the program's start.
    if (mStarted) Log("[RELOAD]  Live reload is on");
}

void LiveReload::WatchFile(const std::string& path, std::function<void()> changed) {
    mHandlers[path] = std::move(changed);
    if (mWatcher) mWatcher->Watch(path);
}

void LiveReload::WatchLoadedFiles() {
    std::vector<std::string> files = mGraphics.GetSourceFiles();
    const String& document = mCore.GetDocumentPath();
    if (document.IsValid()) files.emplace_back(document.GetBuffer(), document.GetLength());
    for (const auto& model : mCore.GetModelFiles()) files.push_back(model.first);
    for (const std::string& file : files) mWatcher->Watch(file);
}

uint LiveReload::Update() {
    mChanged = 0;
    if (!mWatcher || !mWatcher->IsValid()) return 0;
    if (mFrame < kEarlyFrames || mFrame % kRescanFrames == 0) WatchLoadedFiles();
    ++mFrame;
    const bool modelsBuilt = ApplyReadModels();
    const std::vector<std::string> changed = mWatcher->Poll();
    mChanged = uint(changed.size());
    if (changed.empty()) {
        if (modelsBuilt) {
            ShowProblems();
            WatchLoadedFiles();
        }
        return 0;
    }
    std::vector<std::string> rest;
    bool documentChanged = false;
    const String& document = mCore.GetDocumentPath();
    const std::string documentPath =
        document.IsValid() ? Canonical(std::string(document.GetBuffer(), document.GetLength())) : std::string();
    for (const std::string& file : changed) {
        auto handler = mHandlers.find(file);
        if (handler != mHandlers.end()) {
            handler->second();
            ++mReloads;
        } else if (!documentPath.empty() && Canonical(file) == documentPath) {
            documentChanged = true;
        } else {
            rest.push_back(file);
        }
    }
    // Shaders and textures first: a document read again may name them.
    ReloadGraphics(rest);
    ReloadModels(rest);
    if (documentChanged) ReloadDocument();
    ShowProblems();
    // A document or a model may have brought new files.
    WatchLoadedFiles();
    return uint(changed.size());
}

void LiveReload::ShowProblems() {
    // What failed stays on screen until it works again.
    std::vector<std::string> messages;
    for (const auto& problem : mProblems) messages.push_back(problem.first + ": " + problem.second);
    mPanel.Show(messages);
}

void LiveReload::Record(const std::string& what, bool good, const std::string& why) {
    if (good) {
        ++mReloads;
        mProblems.erase(what);
        return;
    }
    mProblems[what] = why;
    // One log line: the compiler's own lines were logged as they came.
    std::string line = why;
    for (char& c : line)
        if (c == '\n') c = ' ';
    Log("[RELOAD]  %s not reloaded, the last good version stays: %s", what.c_str(), line.c_str());
}

void LiveReload::ReloadGraphics(const std::vector<std::string>& changed) {
    if (changed.empty()) return;
    for (const OpenGL::Engine::ReloadOutcome& outcome : mGraphics.Reload(changed))
        Record(outcome.mResource, outcome.mGood, outcome.mMessage);
}

void LiveReload::ReloadModels(const std::vector<std::string>& changed) {
    if (changed.empty()) return;
    std::set<std::string> files;
    for (const std::string& file : changed) files.insert(Canonical(file));
    for (const auto& model : mCore.GetModelFiles()) {
        if (!files.count(Canonical(model.first))) continue;
        if (Scene::CanPrepareModelFile(GetExtension(model.second->GetSource()))) {
            // Two models naming one file share its reading.
            if (!mModelReader) mModelReader = std::make_unique<ModelFileReader>();
            mModelReader->Request(model.first);
            continue;
        }
        std::string error;
        bool good = mCore.ReloadModel(*model.second, error);
        Record("Model '" + model.first + "'", good, error);
    }
}

bool LiveReload::ApplyReadModels() {
    if (!mModelReader) return false;
    std::map<std::string, ModelFileReader::Result> read = mModelReader->TakeFinished();
    if (read.empty()) return false;
    for (const auto& model : mCore.GetModelFiles()) {
        auto file = read.find(model.first);
        if (file == read.end()) continue;
        const ModelFileReader::Result& result = file->second;
        std::string error = result.mError;
        bool good = result.mPrepared && mCore.ApplyPreparedModel(*model.second, *result.mPrepared, error);
        Record("Model '" + model.first + "'", good, "'" + model.first + "' was refused: " + error);
    }
    return true;
}

void LiveReload::ReloadDocument() {
    const String& path = mCore.GetDocumentPath();
    const std::string what = std::string("Document '") + path.GetBuffer() + "'";
    Memory file;
    if (!file.Load(path.GetBuffer())) {
        Record(what, false, "cannot be read");
        return;
    }
    const char* text = reinterpret_cast<const char*>(file.GetBuffer());
    // A document whose braces do not pair up would be applied only in part.
    std::string error = FindBraceError(text, file.GetSize());
    TreeNode document;
    if (error.empty() && !document.Load(text, file.GetSize())) error = " it does not read as a document";
    if (!error.empty()) {
        Record(what, false, std::string(path.GetBuffer()) + ":" + error);
        return;
    }
    mCore.Reload(document);
    Log("[RELOAD]  Applied the document '%s' again", path.GetBuffer());
    Record(what, true, std::string());
}

}  // namespace Qx
