/*
 * Abstract access to one set of render states, with a getter and a setter for each field of
 * TechniqueStates. Drawing code such as Core::DrawScene passes techniques on as const pointers,
 * through which the states can be read but not changed. Masks repeat after 32 techniques: index 33
 * gives 2, just as index 1 does, so a mask alone does not identify a technique.
 */
#pragma once

#include "foundation/String.h"
#include "foundation/TreeNode.h"
#include "foundation/Types.h"
#include "render/Enums.h"

namespace Qx {

// A named set of render states applied together by the controller.
class ITechnique {
public:
    virtual ~ITechnique() = default;
    virtual const String& GetName() const = 0;
    // A single bit: 1 shifted left by the technique's creation index modulo 32.
    virtual uint GetMask() const = 0;

    // By the TechniqueStates defaults, an unnamed technique starts with these on, except
    // wireframe.
    virtual bool GetFog() const = 0;
    virtual bool GetDepthWrite() const = 0;
    virtual bool GetDepthTest() const = 0;
    virtual bool GetColorWrite() const = 0;
    virtual bool GetAlphaTest() const = 0;
    virtual bool GetWireframe() const = 0;
    virtual Lighting GetLighting() const = 0;
    virtual Blending GetBlending() const = 0;
    virtual Culling GetCulling() const = 0;
    virtual Sorting GetSorting() const = 0;

    // Non-const, so changing a state needs a mutable pointer.
    virtual void SetFog(bool on) = 0;
    virtual void SetDepthWrite(bool on) = 0;
    virtual void SetDepthTest(bool on) = 0;
    virtual void SetColorWrite(bool on) = 0;
    virtual void SetAlphaTest(bool on) = 0;
    virtual void SetWireframe(bool on) = 0;
    virtual void SetLighting(Lighting lighting) = 0;
    virtual void SetBlending(Blending blending) = 0;
    virtual void SetCulling(Culling culling) = 0;
    virtual void SetSorting(Sorting sorting) = 0;

    // Through a const pointer a technique can be written out, but neither read back nor have this
    // flag changed.
    virtual bool IsSerializable() const = 0;
    virtual void SetSerializable(bool serializable) = 0;
    virtual bool SerializeFrom(const TreeNode& node) = 0;
    virtual bool SerializeTo(TreeNode& node) const = 0;
};

}  // namespace Qx
