#pragma once

#include <memory>
#include <string>

#include "foundation/String.h"
#include "foundation/Types.h"

namespace Qx::Scene {

class Model;

// Receives a model file's bytes, their count, the extension of the file's
// name (as written, without the dot) and the model to fill. Returns true when
// it recognised and read the file.
using ModelLoader = bool (*)(const byte* data, uint size, const String& extension, Model& model);

// A model file read as far as it can be without the rendering thread (for
// an imported format, the import itself), kept until the rendering thread
// builds it into a model. One prepared file may be built into several
// models that name the same file.
class PreparedModelFile {
public:
    virtual ~PreparedModelFile() = default;
    // On the rendering thread: fills the model's meshes and limbs. False,
    // with the reason, when nothing could be built.
    virtual bool BuildInto(Model& model, std::string& error) const = 0;
};

// Reads the file at `path` (on any thread) for a later build. Null with the
// reason in `error` when the file is refused.
using ModelPreparer = std::unique_ptr<PreparedModelFile> (*)(const std::string& path, const String& extension,
                                                             std::string& error);
// Whether a preparer takes files with this extension (without the dot).
using ModelPreparerTest = bool (*)(const String& extension);

// One entry of the process-wide model loader registry (a type of its own,
// beside the image decoders' entries). A loader whose files are slow to read
// may add a preparer that reads them off the rendering thread.
struct RegisteredCodec {
    String mName;
    ModelLoader mLoad = nullptr;
    ModelPreparerTest mPrepares = nullptr;
    ModelPreparer mPrepare = nullptr;
};

// Replaces the loader of a name already registered (keeping its place),
// otherwise appends the entry. The registry starts out holding the built-in
// "TXT" loader, so registering "TXT" replaces it. Safe from any thread.
void RegisterModelLoader(const String& name, ModelLoader loader);

// Gives the registered loader of that name (or a new entry) a preparer.
// Safe from any thread.
void RegisterModelPreparer(const String& name, ModelPreparerTest prepares, ModelPreparer preparer);

// True when some registered preparer takes files with this extension, so
// PrepareModelFile can read them off the rendering thread.
bool CanPrepareModelFile(const String& extension);

// Has the first preparer that takes the file's extension read it; safe from
// any thread. Null, with the reason, when none takes it or it is refused.
std::unique_ptr<PreparedModelFile> PrepareModelFile(const std::string& path, std::string& error);

// Offers the file to each registered loader in registration order; true as
// soon as one accepts it, false when none does.
bool OfferToModelLoaders(const byte* data, uint size, const String& extension, Model& model);

// The built-in "TXT" loader: a tree document, known by its first four bytes
// "xQ//" or by the extension txt, qxa or qxb, read by the model's ReadLimbs.
bool LoadTextModel(const byte* data, uint size, const String& extension, Model& model);

}  // namespace Qx::Scene
