#include "scene/ModelLoaders.h"

#include <cstring>

#include "foundation/Array.h"
#include "foundation/File.h"
#include "foundation/ScopedLock.h"
#include "foundation/TreeNode.h"
#include "scene/Model.h"

namespace Qx::Scene {
namespace {

struct Registry {
    Registry() {
        RegisteredCodec& builtIn = mLoaders.Expand();
        builtIn.mName = "TXT";
        builtIn.mLoad = &LoadTextModel;
    }
    Array<RegisteredCodec> mLoaders;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

// Reads the loader at `index` under the lock, so that a registration on
// another thread cannot move the entries while they are read; false past the
// end. The lock is not held while a loader runs: a loader reads documents
// that may load further model files.
bool GetLoader(uint index, ModelLoader& loader) {
    Array<RegisteredCodec>& loaders = GetRegistry().mLoaders;
    Thread::ScopedLock hold(loaders);
    bool exists = index < loaders.GetCount();
    if (exists) loader = loaders[index].mLoad;
    return exists;
}

// The entry at `index` under the lock, copied; false past the end.
bool GetEntry(uint index, RegisteredCodec& entry) {
    Array<RegisteredCodec>& loaders = GetRegistry().mLoaders;
    Thread::ScopedLock hold(loaders);
    bool exists = index < loaders.GetCount();
    if (exists) entry = loaders[index];
    return exists;
}

// The entry named `name`, appended when there is none; called under the
// registry's lock.
RegisteredCodec& FindOrAddEntry(Array<RegisteredCodec>& loaders, const String& name) {
    for (uint i = 0; i < loaders.GetCount(); ++i)
        if (loaders[i].mName == name) return loaders[i];
    RegisteredCodec& entry = loaders.Expand();
    entry.mName = name;
    return entry;
}

const char kTextMagic[] = "xQ//";
constexpr uint kMagicLength = 4;

}  // namespace

void RegisterModelLoader(const String& name, ModelLoader loader) {
    Array<RegisteredCodec>& loaders = GetRegistry().mLoaders;
    Thread::ScopedLock hold(loaders);
    FindOrAddEntry(loaders, name).mLoad = loader;
}

void RegisterModelPreparer(const String& name, ModelPreparerTest prepares, ModelPreparer preparer) {
    Array<RegisteredCodec>& loaders = GetRegistry().mLoaders;
    Thread::ScopedLock hold(loaders);
    RegisteredCodec& entry = FindOrAddEntry(loaders, name);
    entry.mPrepares = prepares;
    entry.mPrepare = preparer;
}

bool CanPrepareModelFile(const String& extension) {
    RegisteredCodec entry;
    for (uint i = 0; GetEntry(i, entry); ++i)
        if (entry.mPrepares && entry.mPrepare && entry.mPrepares(extension)) return true;
    return false;
}

std::unique_ptr<PreparedModelFile> PrepareModelFile(const std::string& path, std::string& error) {
    String name;
    name = path.c_str();
    const String extension = GetExtension(name);
    RegisteredCodec entry;
    for (uint i = 0; GetEntry(i, entry); ++i)
        if (entry.mPrepares && entry.mPrepare && entry.mPrepares(extension))
            return entry.mPrepare(path, extension, error);
    error = "no loader reads it away from the frame";
    return nullptr;
}

bool OfferToModelLoaders(const byte* data, uint size, const String& extension, Model& model) {
    ModelLoader loader = nullptr;
    for (uint i = 0; GetLoader(i, loader); ++i)
        if (loader && loader(data, size, extension, model)) return true;
    return false;
}

bool LoadTextModel(const byte* data, uint size, const String& extension, Model& model) {
    if (size < kMagicLength) return false;
    bool known = std::memcmp(data, kTextMagic, kMagicLength) == 0 || extension == "txt" ||
                 extension == "qxa" || extension == "qxb";
    if (!known) return false;
    TreeNode document;
    if (!document.Load(reinterpret_cast<const char*>(data), size)) return false;
    model.ReadLimbs(document);
    return true;
}

}  // namespace Qx::Scene
