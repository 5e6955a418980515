#pragma once

#include "foundation/Types.h"

namespace Qx {

// The values below are what techniques, meshes and documents store, so they
// never change. Every enumeration is unsigned and scoped because several of
// them share value names (None, Front, ...).

enum class Lighting : uint { None = 0, OneSided = 1, TwoSided = 2 };

// 3 is deliberately not a mode.
enum class Blending : uint { None = 0, Normal = 1, Add = 2, Modulate = 4 };

// Front and Back name the faces that get culled.
enum class Culling : uint { None = 0, Front = 1, Back = 2 };

enum class Sorting : uint { None = 0, FrontToBack = 1, BackToFront = 2 };

enum class Condition : uint {
    Never = 0,
    Less = 1,
    Equal = 2,
    LessOrEqual = 3,
    Greater = 4,
    NotEqual = 5,
    GreaterOrEqual = 6,
    Always = 7,
};

enum class StencilOperation : uint {
    Keep = 0,
    Zero = 1,
    Replace = 2,
    Increment = 3,
    Decrement = 4,
    Invert = 5,
};

enum class Primitive : uint {
    Lines = 0,
    LineStrip = 1,
    Triangles = 2,
    TriangleStrip = 3,
    TriangleFan = 4,
    Quads = 5,
    QuadStrip = 6,
    Points = 7,
};

// 4 and 6 are free slots that draw nothing.
enum class Drawable : uint { Skybox = 0, FullscreenQuad = 1, InvertedQuad = 2, Plane = 3, Grid = 5 };

}  // namespace Qx
