#pragma once

#include "foundation/Color4f.h"
#include "foundation/Types.h"
#include "foundation/Vector3f.h"

namespace Qx {

// A light in the form the renderer wants: world-space placement and colours
// already scaled by the brightness. The records are members of their scene
// lights, never deleted through this interface, hence the protected destructor.
class ILight {
public:
    // 0 directional, 1 point.
    virtual uint GetType() const = 0;
    virtual const Color4f* GetAmbient() const = 0;
    virtual const Color4f* GetDiffuse() const = 0;
    virtual const Color4f* GetSpecular() const = 0;
    virtual const Vector3f* GetPosition() const = 0;
    virtual const Vector3f* GetDirection() const = 0;
    // Three floats (range, power, 0) for a point light; null for a
    // directional light, which is what makes the light directional.
    virtual const float* GetAttenuation() const = 0;
    // Spot exponent and cut-off angle; null when the light is no spot light.
    virtual const float* GetSpotlight() const = 0;

protected:
    ~ILight() = default;
};

}  // namespace Qx
