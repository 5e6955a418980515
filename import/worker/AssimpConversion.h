#pragma once

#include <string>

#include "import/worker/ImportedScene.h"

struct aiScene;

namespace Qx::Import {

// The post-processing the conversion expects from Assimp: polygons cut into
// triangles, meshes sorted by primitive type and split to at most
// kMaxMeshVertices vertices (16-bit indices), smooth normals where the file
// has none, identical vertices joined and the structure validated.
unsigned GetImportFlags();
constexpr unsigned kMaxMeshVertices = 65534;

// Turns a scene Assimp has read into the engine's terms. Any scene is
// tolerated, whatever its origin: faces that name vertices past the mesh,
// nodes naming missing meshes, trees deeper than kMaxNodeDepth are dropped
// rather than followed. False, with the reason, when nothing drawable is left.
constexpr unsigned kMaxNodeDepth = 256;
bool ConvertScene(const aiScene& source, ImportedScene& scene, std::string& error);

}  // namespace Qx::Import
