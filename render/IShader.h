#pragma once

#include "foundation/String.h"
#include "foundation/Thread.h"
#include "foundation/TreeNode.h"
#include "foundation/Types.h"
#include "render/Uniform.h"

namespace Qx {

// A vertex and fragment program pair; compiled lazily, one program variant
// per number of enabled lights.
class IShader : public Thread::Lockable {
public:
    virtual ~IShader() = default;
    virtual const String& GetName() const = 0;
    // Forgets both sources and every compiled program.
    virtual void Release() = 0;
    virtual bool IsValid() const = 0;
    // Returns the number of lights the bound variant handles, -1 when nothing
    // could be bound.
    virtual int Activate(uint enabledLights, bool forceUpdate) const = 0;
    virtual void Deactivate() const = 0;
    virtual void RegisterUniform(const String& name, UniformCallback callback) = 0;
    // Refreshes that uniform now if this shader's program is bound.
    virtual void UpdateUniform(const String& name) const = 0;
    // Returns whether the shader is serializable afterwards.
    virtual bool SetCode(const String& sourceText, bool fragment) = 0;
    virtual void SetSource(const String& filePath, bool fragment) = 0;
    virtual bool IsSerializable() const = 0;
    virtual void SetSerializable(bool serializable) = 0;
    virtual bool SerializeFrom(const TreeNode& node) = 0;
    virtual bool SerializeTo(TreeNode& node) const = 0;
};

}  // namespace Qx
