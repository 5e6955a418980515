#pragma once

#include "foundation/String.h"
#include "foundation/Types.h"

namespace Qx::Scene {

class Model;

// Receives a model file's bytes, their count, the extension of the file's
// name (as written, without the dot) and the model to fill. Returns true when
// it recognised and read the file.
using ModelLoader = bool (*)(const byte* data, uint size, const String& extension, Model& model);

// One entry of the process-wide model loader registry (a type of its own,
// beside the image decoders' entries).
struct RegisteredCodec {
    String mName;
    ModelLoader mLoad = nullptr;
};

// Replaces the loader of a name already registered (keeping its place),
// otherwise appends the entry. The registry starts out holding the built-in
// "TXT" loader, so registering "TXT" replaces it. Safe from any thread.
void RegisterModelLoader(const String& name, ModelLoader loader);

// Offers the file to each registered loader in registration order; true as
// soon as one accepts it, false when none does.
bool OfferToModelLoaders(const byte* data, uint size, const String& extension, Model& model);

// The built-in "TXT" loader: a tree document, known by its first four bytes
// "xQ//" or by the extension txt, qxa or qxb, read by the model's ReadLimbs.
bool LoadTextModel(const byte* data, uint size, const String& extension, Model& model);

}  // namespace Qx::Scene
