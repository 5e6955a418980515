#pragma once

#include "foundation/Types.h"

namespace Qx {

// What a deferred frame shows: the lit picture, or one of the buffers the
// pipeline fills on the way, made visible. Tools use the buffers to see
// what each pass produced.
enum class DebugView : uint {
    Final = 0,
    Normals,           // view-space normals as colours (x red, y green, z blue)
    LinearDepth,       // near white to far black
    MaterialDiffuse,
    MaterialSpecular,  // colour; the shininess is kept in alpha
    RawOcclusion,      // the occlusion before any blur
    Occlusion,         // the occlusion the lights use
    LightDiffuse,
    LightSpecular,
    Stencil,           // white where the geometry covered a pixel
};

constexpr uint kDebugViewCount = 10;

// The view's name on command lines ("normals", "linear-depth", ...).
const char* GetDebugViewName(DebugView view);
// False when the name is none of the views'.
bool FindDebugView(const char* name, DebugView& view);

}  // namespace Qx
