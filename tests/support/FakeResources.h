/*
 * Tests fill in the public fields of these classes and pass the objects where the render
 * interfaces are expected, and the getters answer from those fields. Setters mostly write the
 * field that the matching getter reads, while loading, serializing and attaching refuse with
 * false. Calls worth checking are counted or logged, in mutable fields where the interface method
 * is const. A FakeMaterial owns one FakeParams and ties it to a single technique by address; those
 * params in turn point to a shader and textures. Such pointers are borrowed: nothing here deletes
 * them, so their targets must outlive the use.
 */
#pragma once

// Small stand-ins for the resources the controller is handed, so its tests
// can set exactly what each resource reports and see what the controller
// asked of it. None of them touches the device.

#include <vector>

#include "foundation/Array.h"
#include "foundation/String.h"
#include "render/ICamera.h"
#include "render/ILight.h"
#include "render/IMaterial.h"
#include "render/IRenderTarget.h"
#include "render/IShader.h"
#include "render/ITechnique.h"
#include "render/ITechniqueParams.h"
#include "render/ITexture.h"
#include "render/IVBO.h"

namespace Qx::Test {

// A texture whose type and ID are chosen at construction. Its fields stay public, so a test can
// change the answers between two calls of the controller.
class FakeTexture : public ITexture {
public:
    FakeTexture(Type type, uint id) : mType(type), mID(id) {}

    void Release() override {}
    const String& GetName() const override { return mName; }
    // Validity is derived from the type, with no flag of its own: passing Type::Invalid, or
    // setting mType to it later, gives an invalid texture.
    bool IsValid() const override { return mType != Type::Invalid; }
    const Vector2i& GetSize() const override { return mSize; }
    uint GetDepth() const override { return 1; }
    Format GetFormat() const override { return Format::RGBA; }
    Filter GetFiltering() const override { return Filter::Default; }
    WrapMode GetWrapMode() const override { return WrapMode::Default; }
    uint GetSizeInMemory() const override { return 0; }
    uint GetMaxSize() const override { return 0; }
    // Each request is counted, so a test can tell a caller that asked again from one that kept the
    // first answer. Two calls return the same mID and leave mIDRequests at 2.
    uint GetTextureID() const override {
        ++mIDRequests;
        return mID;
    }
    Type GetType() const override { return mType; }
    uint GetLastUsedTime() const override { return 0; }
    void SetWrapMode(WrapMode) override {}
    void SetFiltering(Filter) override {}
    bool SetCubeMap(const String&, const String&, const String&, const String&, const String&,
                    const String&, Format) override {
        return false;
    }
    // Like the other loading methods, it answers false and leaves type, size and ID alone, so a
    // refused load does not change what IsValid reports.
    bool Load(const String&, Format) override { return false; }
    bool Set(const void*, uint, uint, uint, Format, Format) override { return false; }
    bool IsSerializable() const override { return false; }
    void SetSerializable(bool) override {}
    bool SerializeFrom(const TreeNode&) override { return false; }
    bool SerializeTo(TreeNode&) const override { return false; }

    String mName;
    Vector2i mSize;
    Type mType;
    uint mID;
    // Mutable because GetTextureID is const in the interface.
    mutable int mIDRequests = 0;
};

// A shader that is valid at all times and logs how it is activated. The result of Activate is set
// by the test, which can so steer the code that depends on the number of lights handled.
class FakeShader : public IShader {
public:
    explicit FakeShader(int lightsHandled) : mLightsHandled(lightsHandled) {}

    const String& GetName() const override { return mName; }
    void Release() override {}
    bool IsValid() const override { return true; }
    // Appends the arguments in call order, then returns mLightsHandled whatever was asked for.
    // With FakeShader(2), Activate(5, false) logs {5, false} and returns 2.
    int Activate(uint enabledLights, bool forceUpdate) const override {
        mActivations.push_back({enabledLights, forceUpdate});
        return mLightsHandled;
    }
    // Counts without checking that an Activate came before. Comparing the count with
    // mActivations.size() shows whether the calls balance.
    void Deactivate() const override { ++mDeactivations; }
    void RegisterUniform(const String&, UniformCallback) override {}
    void UpdateUniform(const String&) const override {}
    bool SetCode(const String&, bool) override { return false; }
    void SetSource(const String&, bool) override {}
    bool IsSerializable() const override { return false; }
    void SetSerializable(bool) override {}
    bool SerializeFrom(const TreeNode&) override { return false; }
    bool SerializeTo(TreeNode&) const override { return false; }

    // The arguments of one Activate call.
    struct Activation {
        uint mEnabledLights;
        bool mForceUpdate;
    };
    String mName;
    int mLightsHandled;
    // Nothing in the class empties this log, so a test that checks a single phase clears it first
    // or compares sizes.
    mutable std::vector<Activation> mActivations;
    mutable int mDeactivations = 0;
};

// A technique made of plain switches. Setters and getters share the public fields, so a test may
// use either; sorting is the exception, as SetSorting drops its value and GetSorting stays at
// None.
class FakeTechnique : public ITechnique {
public:
    const String& GetName() const override { return mName; }
    // The same bit that FakeMaterial::GetTechniqueMask reports once it is linked to a technique,
    // so the two masks overlap then and not before. All fake techniques share it: which one a
    // material holds is settled by address, not by mask.
    uint GetMask() const override { return 1; }
    bool GetFog() const override { return mFog; }
    bool GetDepthWrite() const override { return mDepthWrite; }
    bool GetDepthTest() const override { return mDepthTest; }
    bool GetColorWrite() const override { return mColorWrite; }
    bool GetAlphaTest() const override { return mAlphaTest; }
    bool GetWireframe() const override { return mWireframe; }
    Lighting GetLighting() const override { return mLighting; }
    Blending GetBlending() const override { return mBlending; }
    Culling GetCulling() const override { return mCulling; }
    Sorting GetSorting() const override { return Sorting::None; }
    void SetFog(bool on) override { mFog = on; }
    void SetDepthWrite(bool on) override { mDepthWrite = on; }
    void SetDepthTest(bool on) override { mDepthTest = on; }
    void SetColorWrite(bool on) override { mColorWrite = on; }
    void SetAlphaTest(bool on) override { mAlphaTest = on; }
    void SetWireframe(bool on) override { mWireframe = on; }
    void SetLighting(Lighting lighting) override { mLighting = lighting; }
    void SetBlending(Blending blending) override { mBlending = blending; }
    void SetCulling(Culling culling) override { mCulling = culling; }
    void SetSorting(Sorting) override {}
    bool IsSerializable() const override { return false; }
    void SetSerializable(bool) override {}
    bool SerializeFrom(const TreeNode&) override { return false; }
    bool SerializeTo(TreeNode&) const override { return false; }

    String mName;
    // The defaults describe plain opaque geometry: depth test, depth write and colour write on,
    // back faces culled, the rest off. A test then changes just the state it is about.
    bool mFog = false;
    bool mDepthWrite = true;
    bool mDepthTest = true;
    bool mColorWrite = true;
    bool mAlphaTest = false;
    bool mWireframe = false;
    Lighting mLighting = Lighting::None;
    Blending mBlending = Blending::None;
    Culling mCulling = Culling::Back;
};

// The shader and texture slots of one technique. The pointers are stored as given, and null stands
// for an empty slot.
class FakeParams : public ITechniqueParams {
public:
    void SetShader(const IShader* shader) override { mShader = shader; }
    const IShader* GetShader() const override { return mShader; }
    // Pads with null up to the index before writing, so slots may be set in any order. On an empty
    // array, index 2 adds three nulls and then fills the last, leaving slots 0 and 1 null. Setting
    // null empties a slot but does not shrink the array.
    void SetTexture(const ITexture* texture, uint index) override {
        // A count equal to the index still lacks that slot, hence <= and not <.
        while (mTextures.GetCount() <= index)
            mTextures.Add(nullptr);
        mTextures[index] = texture;
    }
    // An index past the end gives null, just like an empty slot, so callers can probe texture
    // units without knowing the count.
    const ITexture* GetTexture(uint index) const override {
        return index < mTextures.GetCount() ? mTextures[index] : nullptr;
    }
    // This is the live array, not a copy: changes made through the reference show in GetTexture.
    Array<const ITexture*>& GetAllTextures() override { return mTextures; }

    const IShader* mShader = nullptr;
    Array<const ITexture*> mTextures;
};

// Visible parameters exist for one technique while the diffuse alpha byte is
// not 0, as for a real material.
class FakeMaterial : public IMaterial {
public:
    const String& GetName() const override { return mName; }
    void Release() override {}
    const Color& GetDiffuse() const override { return mDiffuse; }
    const Color& GetSpecular() const override { return mSpecular; }
    float GetGlow() const override { return mGlow; }
    float GetADT() const override { return mADT; }
    void SetDiffuse(const Color& color) override { mDiffuse = color; }
    void SetSpecular(const Color& color) override { mSpecular = color; }
    void SetGlow(float glow) override { mGlow = glow; }
    void SetADT(float threshold) override { mADT = threshold; }
    // Bit 0 stands for the one technique that can be linked, matching FakeTechnique::GetMask.
    uint GetTechniqueMask() const override { return mTechnique ? 1 : 0; }
    // Techniques are compared by address, so an equal-looking second technique gets null. The null
    // check comes first because mTechnique is null until linked: without it, a null argument would
    // match an unlinked material and receive params.
    ITechniqueParams* GetTechniqueParams(const ITechnique* technique) const override {
        return technique && technique == mTechnique ? &mParams : nullptr;
    }
    // The flag is ignored and nothing is created on demand, so a technique that is not linked gets
    // null here too.
    ITechniqueParams* GetTechniqueParams(const ITechnique* technique, bool) override {
        return GetTechniqueParams(technique);
    }
    // Looks at the stored alpha byte: 0 hides the params even for the linked technique, while 1 is
    // already enough to return them.
    ITechniqueParams* GetVisibleParams(const ITechnique* technique) const override {
        return mDiffuse.mBytes.a ? GetTechniqueParams(technique) : nullptr;
    }
    void DeleteTechniqueParams(const ITechnique*) override {}
    bool IsSerializable() const override { return false; }
    void SetSerializable(bool) override {}
    bool SerializeFrom(const TreeNode&) override { return false; }
    bool SerializeTo(TreeNode&) const override { return false; }

    String mName;
    // Full alpha, so the material starts out visible and a test has to lower it to hide the
    // material.
    Color mDiffuse{Color4f(1.0f, 1.0f, 1.0f, 1.0f)};
    Color mSpecular{Color4f(0.5f, 0.5f, 0.5f, 0.25f)};
    float mGlow = 0.0f;
    float mADT = 0.5f;
    // Linked by writing the field. While it is null, the technique mask is 0 and the lookups
    // return null.
    const ITechnique* mTechnique = nullptr;
    // Mutable so that the const lookups can hand out a writable pointer. There is one object for
    // the material's whole life: relinking mTechnique passes the same shader and textures to the
    // new technique.
    mutable FakeParams mParams;
};

// A render target that claims the attachments named at construction. The Has methods report those
// flags alone; the Attach methods return false and change none of them.
class FakeTarget : public IRenderTarget {
public:
    FakeTarget(Vector2i size, bool color, bool depth, bool stencil)
        : mSize(size), mColor(color), mDepth(depth), mStencil(stencil) {}

    uint GetMaxColorAttachments() const override { return 4; }
    // Tells what the device could do, so it holds even for a target built without a stencil;
    // HasStencil answers for the target itself.
    bool IsStencilSupported() const override { return true; }
    const Vector2i& GetSize() const override { return mSize; }
    const Color4f& GetBackgroundColor() const override { return mBackground; }
    void SetBackgroundColor(const Color4f& color) override { mBackground = color; }
    void SetUseSkybox(bool use) override { mUseSkybox = use; }
    bool GetUseSkybox() const override { return mUseSkybox; }
    // Accepts whatever size it is given, zero included, and reports success.
    bool SetSize(const Vector2i& size) override {
        mSize = size;
        return true;
    }
    bool AttachColorTexture(uint, ITexture*, ITexture::Format) override { return false; }
    bool AttachDepthTexture(ITexture*) override { return false; }
    bool AttachStencilTexture(ITexture*) override { return false; }
    bool HasColor() const override { return mColor; }
    bool HasDepth() const override { return mDepth; }
    bool HasStencil() const override { return mStencil; }
    // Activations and deactivations are counted apart, so a test can see an unpaired call as a
    // difference between the two counters.
    void Activate() override { ++mActivations; }
    void Deactivate() override { ++mDeactivations; }

    Vector2i mSize;
    bool mColor;
    bool mDepth;
    bool mStencil;
    Color4f mBackground{0.0f, 0.0f, 0.0f, 1.0f};
    bool mUseSkybox = true;
    int mActivations = 0;
    int mDeactivations = 0;
};

// A buffer that only reports a name and a type; valid unless told otherwise.
class FakeVBO : public IVBO {
public:
    FakeVBO(uint id, BufferType type) : mID(id), mType(type) {}

    uint GetID() const override { return mID; }
    BufferType GetType() const override { return mType; }
    uint GetSize() const override { return 0; }
    bool IsValid() const override { return mValid; }
    void Release() override {}
    void Lock() override {}
    // Writes all three outputs, so a caller sees a definite empty answer instead of what its
    // variables held before.
    void GetData(void*& data, uint& size, BufferType& type) override {
        data = nullptr;
        size = 0;
        type = BufferType::Invalid;
    }
    void Set(const void*, uint, BufferType, bool) override {}
    // No memory is handed out. Code under test that fills a reserved buffer must therefore cope
    // with null.
    void* Reserve(uint, BufferType, bool) override { return nullptr; }
    void Unlock() override {}

    uint mID;
    BufferType mType;
    // Independent of ID and type, which are still reported when a test clears this.
    bool mValid = true;
};

// A light whose colour and vector getters return addresses of its own fields. The light must stay
// alive and in place while these pointers are held, and a later change of a field shows through
// them.
class FakeLight : public ILight {
public:
    // Derived from the attenuation pointer: 0 while it is null, 1 once an array is attached. The
    // spotlight array has no influence on it.
    uint GetType() const override { return mAttenuation ? 1 : 0; }
    const Color4f* GetAmbient() const override { return &mAmbient; }
    const Color4f* GetDiffuse() const override { return &mDiffuse; }
    const Color4f* GetSpecular() const override { return &mSpecular; }
    const Vector3f* GetPosition() const override { return &mPosition; }
    const Vector3f* GetDirection() const override { return &mDirection; }
    const float* GetAttenuation() const override { return mAttenuation; }
    const float* GetSpotlight() const override { return mSpotlight; }

    Color4f mAmbient{0.0f, 0.0f, 0.0f, 1.0f};
    Color4f mDiffuse{1.0f, 1.0f, 1.0f, 1.0f};
    Color4f mSpecular{0.5f, 0.5f, 0.5f, 1.0f};
    Vector3f mPosition;
    Vector3f mDirection{0.0f, 1.0f, 0.0f};
    // Borrowed array, null when the light has no attenuation. The test keeps it alive as long as
    // the light is used.
    const float* mAttenuation = nullptr;
    const float* mSpotlight = nullptr;
};

// A camera that returns copies, so moving it shows only at the caller's next query. The default
// direction and up vector are perpendicular, which gives a usable view basis from the start.
class FakeCamera : public ICamera {
public:
    Vector3f GetAbsolutePosition() const override { return mPosition; }
    Vector3f GetAbsoluteDirection() const override { return mDirection; }
    Vector3f GetAbsoluteUp() const override { return mUp; }
    float GetFOV() const override { return mFOV; }
    Vector2f GetRange() const override { return mRange; }

    Vector3f mPosition;
    Vector3f mDirection{0.0f, 1.0f, 0.0f};
    Vector3f mUp{0.0f, 0.0f, 1.0f};
    float mFOV = 90.0f;
    Vector2f mRange{1.0f, 100.0f};
};

}  // namespace Qx::Test
