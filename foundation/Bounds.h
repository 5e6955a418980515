#pragma once

#include "foundation/Vector3f.h"

namespace Qx {

// An axis-aligned box with a bounding sphere derived from it. The owner fills
// min and max, sets valid and dirty, and the sphere follows on Update.
struct Bounds {
    Vector3f min;
    Vector3f max;
    bool valid = false;
    Vector3f centre;
    float radius = 0.0f;
    bool dirty = false;

    // The radius is the whole diagonal, not half of it: a generous sphere
    // that never culls what the box would keep.
    void Update() {
        centre = (min + max) * 0.5f;
        radius = (max - min).Length();
        dirty = false;
    }
};

}  // namespace Qx
