#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "foundation/ScopedLock.h"
#include "gl/Engine.h"

// Live editing: the engine's shaders and textures rebuilt from the files
// they were read from, when those change.

namespace Qx::OpenGL {

namespace {

// One spelling per file: a shader names its includes from the shader folder
// ("Shaders/Common/surface.glsl"), a watcher may name them otherwise.
std::string Canonical(const std::string& path) {
    std::error_code failure;
    std::filesystem::path absolute = std::filesystem::absolute(path, failure);
    return failure ? path : absolute.lexically_normal().string();
}

bool UsesAny(const std::vector<std::string>& files, const std::set<std::string>& changed) {
    for (const std::string& file : files)
        if (changed.count(Canonical(file))) return true;
    return false;
}

template <class Resource>
void AddFilesOf(NamedPointerArray<Resource>& registry, std::vector<std::string>& files) {
    Thread::ScopedLock hold(registry);
    for (uint i = 0; i < registry.GetCount(); ++i) {
        if (!registry[i]) continue;
        for (std::string& file : registry[i]->GetSourceFiles()) files.push_back(std::move(file));
    }
}

// Each resource of the registry that was read from a changed file is
// reloaded; the registry's lock is not held while one reloads, since a
// reload reads files and talks to the device.
template <class Resource>
void ReloadUsers(NamedPointerArray<Resource>& registry, const char* kind,
                 const std::set<std::string>& changed, std::vector<Engine::ReloadOutcome>& outcomes) {
    std::vector<Resource*> users;
    {
        Thread::ScopedLock hold(registry);
        for (uint i = 0; i < registry.GetCount(); ++i)
            if (registry[i] && UsesAny(registry[i]->GetSourceFiles(), changed)) users.push_back(registry[i]);
    }
    for (Resource* resource : users) {
        Engine::ReloadOutcome outcome;
        outcome.mResource = std::string(kind) + " '" + resource->GetName().GetBuffer() + "'";
        outcome.mGood = resource->Reload(outcome.mMessage);
        outcomes.push_back(std::move(outcome));
    }
}

}  // namespace

std::vector<std::string> Engine::GetSourceFiles() {
    std::vector<std::string> files;
    AddFilesOf(mShaders, files);
    AddFilesOf(mTextures, files);
    return files;
}

std::vector<Engine::ReloadOutcome> Engine::Reload(const std::vector<std::string>& changedFiles) {
    std::set<std::string> changed;
    for (const std::string& file : changedFiles) changed.insert(Canonical(file));
    std::vector<ReloadOutcome> outcomes;
    ReloadUsers(mShaders, "Shader", changed, outcomes);
    ReloadUsers(mTextures, "Texture", changed, outcomes);
    return outcomes;
}

}  // namespace Qx::OpenGL
