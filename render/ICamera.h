#pragma once

#include "foundation/Vector2f.h"
#include "foundation/Vector3f.h"

namespace Qx {

// What the graphics controller reads from a camera to place the view.
// Cameras are scene objects owned by the scene, never deleted through this
// interface, hence the protected destructor.
class ICamera {
public:
    virtual Vector3f GetAbsolutePosition() const = 0;
    virtual Vector3f GetAbsoluteDirection() const = 0;
    virtual Vector3f GetAbsoluteUp() const = 0;
    // Vertical field of view in degrees.
    virtual float GetFOV() const = 0;
    // (near, far) clip distances.
    virtual Vector2f GetRange() const = 0;

protected:
    ~ICamera() = default;
};

}  // namespace Qx
