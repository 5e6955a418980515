#pragma once

#include "foundation/String.h"
#include "render/ITechnique.h"
#include "render/TechniqueStates.h"

namespace Qx::OpenGL {

// A named rendering pass: the states the controller applies in one call and
// the order the scene sorts its objects in. Each technique owns one bit of a
// 32-bit mask so a material can say in one word which passes it takes part in.
class GLTechnique : public ITechnique {
public:
    // Only 32 bits exist: later techniques share the bits of earlier ones.
    static constexpr uint kMaskBits = 32;

    explicit GLTechnique(const String& name);

    const String& GetName() const override { return mName; }
    uint GetMask() const override { return mMask; }

    bool GetFog() const override { return mStates.mFog; }
    bool GetDepthWrite() const override { return mStates.mDepthWrite; }
    bool GetDepthTest() const override { return mStates.mDepthTest; }
    bool GetColorWrite() const override { return mStates.mColorWrite; }
    bool GetAlphaTest() const override { return mStates.mAlphaTest; }
    bool GetWireframe() const override { return mStates.mWireframe; }
    Lighting GetLighting() const override { return mStates.mLighting; }
    Blending GetBlending() const override { return mStates.mBlending; }
    Culling GetCulling() const override { return mStates.mCulling; }
    Sorting GetSorting() const override { return mStates.mSorting; }
    const TechniqueStates& GetStates() const { return mStates; }

    void SetFog(bool on) override;
    void SetDepthWrite(bool on) override;
    void SetDepthTest(bool on) override;
    void SetColorWrite(bool on) override;
    void SetAlphaTest(bool on) override;
    void SetWireframe(bool on) override;
    void SetLighting(Lighting lighting) override;
    void SetBlending(Blending blending) override;
    void SetCulling(Culling culling) override;
    void SetSorting(Sorting sorting) override;

    bool IsSerializable() const override { return mSerializable; }
    void SetSerializable(bool serializable) override { mSerializable = serializable; }
    bool SerializeFrom(const TreeNode& node) override;
    bool SerializeTo(TreeNode& node) const override;

    // Gives a new technique the states its well-known name stands for
    // ("Opaque", "Glow", ...); other names keep the defaults.
    void ApplyPreset();
    // The states a well-known technique name starts with; null for others.
    static const TechniqueStates* FindPreset(const String& name);
    // How many techniques the process has constructed.
    static uint GetCreatedCount();

private:
    String mName;
    uint mMask = 0;
    TechniqueStates mStates;
    bool mSerializable = false;
};

}  // namespace Qx::OpenGL
