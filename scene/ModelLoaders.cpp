#include "scene/ModelLoaders.h"

#include <cstring>

#include "foundation/Array.h"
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

const char kTextMagic[] = "xQ//";
constexpr uint kMagicLength = 4;

}  // namespace

void RegisterModelLoader(const String& name, ModelLoader loader) {
    Array<RegisteredCodec>& loaders = GetRegistry().mLoaders;
    Thread::ScopedLock hold(loaders);
    RegisteredCodec* entry = nullptr;
    for (uint i = 0; i < loaders.GetCount() && !entry; ++i)
        if (loaders[i].mName == name) entry = &loaders[i];
    if (!entry) {
        entry = &loaders.Expand();
        entry->mName = name;
    }
    entry->mLoad = loader;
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
