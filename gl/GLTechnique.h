#pragma once

#include "foundation/String.h"
#include "render/ITechnique.h"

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

    bool GetFog() const override { return mFog; }
    bool GetDepthWrite() const override { return mDepthWrite; }
    bool GetDepthTest() const override { return mDepthTest; }
    bool GetColorWrite() const override { return mColorWrite; }
    bool GetAlphaTest() const override { return mAlphaTest; }
    bool GetWireframe() const override { return mWireframe; }
    Lighting GetLighting() const override { return mLighting; }
    Blending GetBlending() const override { return mBlending; }
    Culling GetCulling() const override { return mCulling; }
    Sorting GetSorting() const override { return mSorting; }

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
    // How many techniques the process has constructed.
    static uint GetCreatedCount();

private:
    String mName;
    uint mMask = 0;
    bool mFog = true;
    bool mDepthWrite = true;
    bool mDepthTest = true;
    bool mColorWrite = true;
    bool mAlphaTest = true;
    bool mWireframe = false;
    Lighting mLighting = Lighting::OneSided;
    Blending mBlending = Blending::Normal;
    Culling mCulling = Culling::Back;
    Sorting mSorting = Sorting::None;
    bool mSerializable = false;
};

}  // namespace Qx::OpenGL
