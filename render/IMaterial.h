#pragma once

#include "foundation/String.h"
#include "foundation/TreeNode.h"
#include "foundation/Types.h"
#include "render/Color.h"
#include "render/ITechnique.h"
#include "render/ITechniqueParams.h"

namespace Qx {

// Surface colours plus, per technique, the shader and textures to use.
class IMaterial {
public:
    virtual ~IMaterial() = default;
    virtual const String& GetName() const = 0;
    // Back to the default content, without technique parameters.
    virtual void Release() = 0;
    virtual const Color& GetDiffuse() const = 0;
    virtual const Color& GetSpecular() const = 0;
    virtual float GetGlow() const = 0;
    // Alpha-test threshold.
    virtual float GetADT() const = 0;
    virtual void SetDiffuse(const Color& color) = 0;
    virtual void SetSpecular(const Color& color) = 0;
    virtual void SetGlow(float glow) = 0;
    virtual void SetADT(float threshold) = 0;
    // OR of the masks of the techniques that have parameters.
    virtual uint GetTechniqueMask() const = 0;
    virtual ITechniqueParams* GetTechniqueParams(const ITechnique* technique) const = 0;
    virtual ITechniqueParams* GetTechniqueParams(const ITechnique* technique, bool createIfMissing) = 0;
    // As GetTechniqueParams, but null whenever the diffuse alpha byte is 0.
    virtual ITechniqueParams* GetVisibleParams(const ITechnique* technique) const = 0;
    virtual void DeleteTechniqueParams(const ITechnique* technique) = 0;
    virtual bool IsSerializable() const = 0;
    virtual void SetSerializable(bool serializable) = 0;
    virtual bool SerializeFrom(const TreeNode& node) = 0;
    virtual bool SerializeTo(TreeNode& node) const = 0;
};

}  // namespace Qx
