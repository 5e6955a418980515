#pragma once

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/Color4f.h"
#include "foundation/Matrix44.h"
#include "foundation/Vector2f.h"
#include "foundation/Vector2i.h"
#include "foundation/Vector3f.h"
#include "gl/PackedState.h"
#include "gl/SentValues.h"
#include "render/Color.h"
#include "render/IGraphics.h"

namespace Qx::OpenGL {

// The render-state machine on the fixed-function pipeline plus the shader,
// buffer and framebuffer extensions. Every state, active resource, texture
// unit, light and client array is remembered, and the device is called only
// when a requested value differs from the remembered one. The manager half of
// IGraphics is left to the engine that derives from this class.
class Controller : public IGraphics {
public:
    // What the device's pointer of one client array was given: switched on
    // again with the same source, the array needs no new pointer call. The
    // pointer starts at a value no caller passes, so the first real array
    // setting always reaches the device.
    struct ArraySource {
        const IVBO* mBuffer = nullptr;
        uint mBufferName = 0;
        const void* mPointer = NoArray();
        uint mStride = 0;
        uint mComponents = 0;
        bool operator==(const ArraySource& other) const;
    };

    struct TextureUnit {
        bool mTexCoordEnabled = false;
        const IVBO* mBuffer = nullptr;
        const void* mPointer = nullptr;
        uint mTarget = 0;
        const ITexture* mTexture = nullptr;
        ArraySource mSpecified;
    };

    // What one client array was last set to.
    struct ArrayState {
        const IVBO* mBuffer = nullptr;
        const void* mPointer = NoArray();
        bool mEnabled = false;
        ArraySource mSpecified;
    };

    Controller();
    ~Controller() override;

    // Switch states.
    void SetFog(bool value) override;
    void SetDepthWrite(bool value) override;
    void SetDepthTest(bool value) override;
    void SetColorWrite(bool value) override;
    void SetAlphaTest(bool value) override;
    void SetStencilTest(bool value) override;
    void SetWireframe(bool value) override;
    void SetLighting(Lighting value) override;
    void SetBlending(Blending value) override;
    void SetCulling(Culling value) override;
    void SetAlphaCutoff(float value) override;
    void SetNormalize(bool value) override;
    void SetDepthOffset(bool value) override;
    void SetViewport(const Vector2i& size) override;
    void SetFogRange(const Vector2f& range) override;
    void SetBackgroundColor(const Color4f& color) override;
    void SetDefaultAF(uint level) override;
    // The anisotropy a document gets without a "Default AF" of its own: 1
    // (none) on a software rasterizer, where it costs most of the frame, 4
    // on any other device.
    static uint GetDeviceDefaultAF();
    void SetCameraOrientation(const Vector3f& position, const Vector3f& direction,
                              const Vector3f& up) override;
    void SetCameraFOV(float degrees) override;
    void SetCameraRange(const Vector2f& range) override;

    bool GetFog() const override { return mState.IsOn(PackedState::Switch::Fog); }
    bool GetDepthWrite() const override { return mState.GetDepthMask(); }
    bool GetDepthTest() const override { return mState.IsOn(PackedState::Switch::DepthTest); }
    // Not part of the graphics interface: techniques and Clear read them.
    bool GetColorWrite() const { return mState.GetColorMask(); }
    IRenderTarget* GetActiveRenderTarget() const { return mActiveTarget; }
    bool IsPerspective() const { return mPerspective; }
    // The model and view matrices as last stored, not brought up to date:
    // what the device was last given.
    const Matrix44& GetModelMatrix() const { return mModel; }
    const Matrix44& GetStoredViewMatrix() const { return mView; }
    // True while the active shader could bind no program; drawing then
    // draws nothing rather than the fixed-function look of the geometry.
    bool IsShaderFailed() const { return mShaderFailed; }
    bool GetAlphaTest() const override { return mState.IsOn(PackedState::Switch::AlphaTest); }
    bool GetStencilTest() const override { return mState.IsOn(PackedState::Switch::StencilTest); }
    bool GetWireframe() const override { return mState.GetPolygonLines(); }
    Lighting GetLighting() const override { return mState.GetLighting(); }
    Blending GetBlending() const override { return mState.GetBlending(); }
    Culling GetCulling() const override { return mState.GetCulling(); }
    float GetAlphaCutoff() const override { return mState.GetAlphaReference(); }
    bool GetNormalize() const override { return mState.IsOn(PackedState::Switch::RescaleNormal); }
    bool GetDepthOffset() const override { return mState.IsOn(PackedState::Switch::PolygonOffsetFill); }
    uint GetDefaultAF() const override { return mDefaultAF; }
    const Vector2i& GetViewport() const override { return mViewport; }
    const Vector2f& GetFogRange() const override { return mFogRange; }
    const Color4f& GetBackgroundColor() const override { return mBackground; }
    const ITexture* GetActiveSkybox() const override { return mActiveSkybox; }
    const ITechnique* GetActiveTechnique() const override { return mActiveTechnique; }
    const Vector2i& GetActiveViewport() const override;
    const Vector3f& GetCameraPosition() const override { return mCameraPosition; }
    const Vector3f& GetCameraDirection() const override { return mCameraDirection; }
    const Vector3f& GetCameraUp() const override { return mCameraUp; }
    const Vector2f& GetCameraRange() const override { return mCameraRange; }
    float GetCameraFOV() const override { return mCameraFOV; }

    // Matrices, brought up to date on request.
    const Matrix44& GetViewMatrix() override;
    const Matrix44& GetProjectionMatrix() override;
    const Matrix44& GetViewProjMatrix() override;
    const Matrix44& GetInverseViewMatrix() override;
    const Matrix44& GetInverseProjMatrix() override;
    const Matrix44& GetInverseViewProjMatrix() override;
    void SetModelMatrix(const Matrix44& model) override;
    void ResetModelMatrix() override;
    void SetModelViewMatrix(const Matrix44& modelView) override;
    void ResetModelViewMatrix() override;

    // Active resources.
    void SetActiveRenderTarget(IRenderTarget* target) override;
    void SetActiveTechnique(const ITechnique* technique, bool insideOut) override;
    void SetSingleTexture(const ITexture* texture) override;
    void SetActiveMaterial(const IMaterial* material) override;
    int SetActiveShader(const IShader* shader, bool forceUpdate) override;
    void SetActiveSkybox(const ITexture* skybox) override { mActiveSkybox = skybox; }
    void SetActiveColor(const Color& color) override;
    void SetActiveCamera(const ICamera* camera) override;
    void SetActiveProjection(bool perspective) override;
    void SetActiveVBO(const IVBO* buffer, IVBO::BufferType type) override;
    void SetActiveTexture(const ITexture* texture, uint unit) override;
    void SetActiveLight(const ILight* light, uint index) override;
    void SetActiveDepthFunction(Condition condition) override;
    void SetActiveStencilFunction(Condition condition, uint reference, uint mask) override;
    void SetActiveStencilOperation(StencilOperation fail, StencilOperation depthFail,
                                   StencilOperation pass) override;

    // Client arrays.
    void SetActiveVertexArray(const Vector3f* pointer, uint stride) override;
    void SetActiveVertexArray(const Vector2f* pointer, uint stride) override;
    void SetActiveVertexArray(const IVBO* buffer, uint offset, uint stride,
                              uint components) override;
    void SetActiveNormalArray(const Vector3f* pointer, uint stride) override;
    void SetActiveNormalArray(const IVBO* buffer, uint offset, uint stride) override;
    void SetActiveColorArray(const Color4ub* pointer, uint stride) override;
    void SetActiveColorArray(const IVBO* buffer, uint offset, uint stride) override;
    void SetActiveTexCoordArray(const Vector3f* pointer, uint stride, uint unit) override;
    void SetActiveTexCoordArray(const Vector2f* pointer, uint stride, uint unit) override;
    void SetActiveTexCoordArray(const IVBO* buffer, uint offset, uint stride, uint components,
                                uint unit) override;
    void SetActiveTangentArray(const Vector3f* pointer, uint stride) override;
    void SetActiveTangentArray(const IVBO* buffer, uint offset, uint stride) override;

    // Drawing; each returns the number of primitives drawn.
    std::uint64_t GetDrawFingerprint() const override { return mDrawFingerprint; }
    void ResetDrawFingerprint() override { mDrawFingerprint = 0; }
    uint DrawVertices(Primitive primitive, uint count) override;
    uint DrawIndices(const ushort* indices, Primitive primitive, uint count) override;
    uint DrawIndices(const IVBO* indices, Primitive primitive, uint count) override;

    // For this class and the engine.
    void UpdateMatrices(bool force);
    bool ActivateTextureUnit(uint index);
    uint GetTextureUnitCount();
    void SetColorMaterial(bool value);

    // The device mode and the number of primitives a draw call of `count`
    // vertices or indices produces.
    static uint GetPrimitiveMode(Primitive primitive);
    static uint CountPrimitives(Primitive primitive, uint count);

protected:
    // What the device holds of the packed state, and the way to change it:
    // only what differs reaches the device.
    const PackedState& GetDeviceState() const { return mState; }
    void ApplyState(const PackedState& wanted);
    // Sets one switch of the packed state.
    void SetSwitch(PackedState::Switch which, bool on);
    // The colour Clear fills the colour buffer with.
    void SetClearColor(const Color4f& color);
    // Lets go of every resource the controller holds (render target, shader,
    // textures, arrays) and forgets the technique, material and sky box, for
    // when the resources themselves are about to be destroyed.
    void ReleaseBindings();
    // Makes the next array setting from this buffer reach the device
    // even if a new buffer later lives at the same address.
    void ForgetBuffer(const IVBO* buffer);

private:
    static const void* NoArray();
    static const IMaterial* InvalidMaterial();

    void InvalidateMaterial() { mActiveMaterial = InvalidMaterial(); }
    void SetDeviceViewport(const Vector2i& size);
    // The matrices, the lights' parameters and the material colours reach
    // the device only when they differ from what it was last given.
    void LoadProjection(const Matrix44& projection);
    void LoadModelView(const Matrix44& modelView);
    // What the device's model-view matrix holds; null while unknown.
    const float* GetDeviceModelView() const;
    void SendLight(uint slot, uint name, const float* values, uint count);
    void SendMaterial(uint name, const float* values, uint count);
    void SendMaterialColor(uint name, const Color4f& color);
    void SendEmission(const Color& diffuse, float glow);
    void SendShininess(const Color& specular);
    void ApplyMaterialColors(const IMaterial& material);
    void BindMaterialTextures(ITechniqueParams& params, uint unitCount);
    void ClearTextureUnits(uint unitCount);
    void PlaceLight(const ILight& light, uint slot);
    void SendLightColor(uint slot, uint name, const Color4f* color);
    uint GetFixedTextureUnitCount();

    // The common path of every client array: returns false when the array was
    // switched off or already holds this buffer and pointer.
    bool PrepareArray(ArrayState& array, uint deviceArray, const IVBO* buffer, const void* pointer);
    // Records the source the device's array pointer is about to be given;
    // false when it holds that source already.
    static bool Respecify(ArraySource& specified, const ArraySource& source);
    static ArraySource SourceOf(const IVBO* buffer, const void* pointer, uint stride,
                                uint components);
    void SetVertexArray(const IVBO* buffer, const void* pointer, uint stride, uint components);
    void SetNormalArray(const IVBO* buffer, const void* pointer, uint stride);
    void SetColorArray(const IVBO* buffer, const void* pointer, uint stride);
    void SetTexCoordArray(const IVBO* buffer, const void* pointer, uint stride, uint components,
                          uint unit);
    void SetTangentArray(const IVBO* buffer, const void* pointer, uint stride);
    uint DrawElements(const IVBO* buffer, const void* indices, Primitive primitive, uint count);
    // Folds one draw into the draw fingerprint.
    void NoteDraw(const void* indices, Primitive primitive, uint count);

    // The switch states, masks, depth, stencil, blend and cull settings, the
    // light model, fog and clear colours as the device holds them.
    PackedState mState;
    Vector2i mViewport;
    Vector2f mFogRange;
    Vector2f mCameraRange;
    float mCameraFOV = 0.0f;
    uint mDefaultAF = 0;
    Color4f mBackground{1.0f, 1.0f, 1.0f, 0.0f};
    uint mEnabledLights = 0;
    bool mPerspective = false;
    Vector3f mCameraPosition;
    Vector3f mCameraDirection;
    Vector3f mCameraUp;
    Matrix44 mModel;
    Matrix44 mView;
    Matrix44 mProjection;
    Matrix44 mViewProj;
    Matrix44 mInverseView;
    Matrix44 mInverseProj;
    Matrix44 mInverseViewProj;
    bool mViewDirty = true;
    bool mProjDirty = true;
    bool mViewProjDirty = true;
    bool mInverseViewDirty = true;
    bool mInverseProjDirty = true;
    bool mInverseViewProjDirty = true;
    Color mDiffuse;
    Color mSpecular;
    float mGlow = 0.0f;
    std::uint64_t mDrawFingerprint = 0;
    IRenderTarget* mActiveTarget = nullptr;
    const ITechnique* mActiveTechnique = nullptr;
    const IMaterial* mActiveMaterial = nullptr;
    const IShader* mActiveShader = nullptr;
    bool mShaderFailed = false;
    const ITexture* mActiveSkybox = nullptr;
    Array<TextureUnit> mTextureUnits;
    Array<bool> mLights;
    uint mActiveTextureUnit = 0;
    // The unit whose client state (texture coordinates) the device selects;
    // it stays behind when a unit without client state is activated.
    uint mClientTextureUnit = 0;
    ArrayState mVertexArray;
    ArrayState mNormalArray;
    ArrayState mColorArray;
    ArrayState mTangentArray;
    // What the device was last given of the matrices, each light's
    // parameters and the material colours.
    struct SentMatrix {
        Matrix44 mValue;
        bool mKnown = false;
        // True when the matrix differs from the one sent, which it becomes.
        bool Changes(const Matrix44& matrix);
    };
    SentMatrix mSentProjection;
    SentMatrix mSentModelView;
    SentValues mSentLights;
    SentValues mSentMaterial;
    // The fixed-function unit count, read from the device on first use.
    uint mFixedTextureUnits = 0;
    bool mFixedTextureUnitsRead = false;
};

}  // namespace Qx::OpenGL
