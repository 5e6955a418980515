#pragma once

#include <cstdint>

#include "foundation/Array.h"
#include "foundation/Color4f.h"
#include "foundation/Matrix44.h"
#include "foundation/Vector2f.h"
#include "foundation/Vector2i.h"
#include "foundation/Vector3f.h"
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
    struct TextureUnit {
        bool mTexCoordEnabled = false;
        const IVBO* mBuffer = nullptr;
        const void* mPointer = nullptr;
        uint mTarget = 0;
        const ITexture* mTexture = nullptr;
    };

    // What one client array was last specified with. The pointer starts at a
    // value no caller passes, so the first real array setting always reaches
    // the device.
    struct ArrayState {
        const IVBO* mBuffer = nullptr;
        const void* mPointer = NoArray();
        bool mEnabled = false;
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
    void SetCameraOrientation(const Vector3f& position, const Vector3f& direction,
                              const Vector3f& up) override;
    void SetCameraFOV(float degrees) override;
    void SetCameraRange(const Vector2f& range) override;

    bool GetFog() const override { return mFog; }
    bool GetDepthWrite() const override { return mDepthWrite; }
    bool GetDepthTest() const override { return mDepthTest; }
    // Not part of the graphics interface: techniques and Clear read them.
    bool GetColorWrite() const { return mColorWrite; }
    IRenderTarget* GetActiveRenderTarget() const { return mActiveTarget; }
    bool IsPerspective() const { return mPerspective; }
    // The model and view matrices as last stored, not brought up to date:
    // what the device was last given.
    const Matrix44& GetModelMatrix() const { return mModel; }
    const Matrix44& GetStoredViewMatrix() const { return mView; }
    // True while the active shader could bind no program; drawing then
    // draws nothing rather than the fixed-function look of the geometry.
    bool IsShaderFailed() const { return mShaderFailed; }
    bool GetAlphaTest() const override { return mAlphaTest; }
    bool GetStencilTest() const override { return mStencilTest; }
    bool GetWireframe() const override { return mWireframe; }
    Lighting GetLighting() const override { return mLighting; }
    Blending GetBlending() const override { return mBlending; }
    Culling GetCulling() const override { return mCulling; }
    float GetAlphaCutoff() const override { return mAlphaCutoff; }
    bool GetNormalize() const override { return mNormalize; }
    bool GetDepthOffset() const override { return mDepthOffset; }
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
    void SetCapability(uint capability, bool enabled);
    void SetDeviceViewport(const Vector2i& size);
    void ApplyMaterialColors(const IMaterial& material);
    void BindMaterialTextures(ITechniqueParams& params, uint unitCount);
    void ClearTextureUnits(uint unitCount);
    void PlaceLight(const ILight& light, uint deviceLight);
    uint GetFixedTextureUnitCount();

    // The common path of every client array: returns false when the array was
    // switched off or already holds this buffer and pointer.
    bool PrepareArray(ArrayState& array, uint deviceArray, const IVBO* buffer, const void* pointer);
    void SetVertexArray(const IVBO* buffer, const void* pointer, uint stride, uint components);
    void SetNormalArray(const IVBO* buffer, const void* pointer, uint stride);
    void SetColorArray(const IVBO* buffer, const void* pointer, uint stride);
    void SetTexCoordArray(const IVBO* buffer, const void* pointer, uint stride, uint components,
                          uint unit);
    void SetTangentArray(const IVBO* buffer, const void* pointer, uint stride);
    uint DrawElements(const IVBO* buffer, const void* indices, Primitive primitive, uint count);

    bool mFog = false;
    bool mDepthWrite = false;
    bool mDepthTest = false;
    bool mColorWrite = true;
    bool mAlphaTest = false;
    bool mStencilTest = false;
    bool mWireframe = false;
    Lighting mLighting = Lighting::None;
    Blending mBlending = Blending::None;
    Culling mCulling = Culling::None;
    float mAlphaCutoff = 0.0f;
    bool mNormalize = false;
    bool mDepthOffset = false;
    Vector2i mViewport;
    Vector2f mFogRange;
    Vector2f mCameraRange;
    float mCameraFOV = 0.0f;
    uint mDefaultAF = 0;
    Color4f mBackground{1.0f, 1.0f, 1.0f, 0.0f};
    bool mColorMaterial = false;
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
    IRenderTarget* mActiveTarget = nullptr;
    const ITechnique* mActiveTechnique = nullptr;
    const IMaterial* mActiveMaterial = nullptr;
    const IShader* mActiveShader = nullptr;
    bool mShaderFailed = false;
    const ITexture* mActiveSkybox = nullptr;
    Array<TextureUnit> mTextureUnits;
    Array<bool> mLights;
    uint mActiveTextureUnit = 0;
    ArrayState mVertexArray;
    ArrayState mNormalArray;
    ArrayState mColorArray;
    ArrayState mTangentArray;
    // The fixed-function unit count, read from the device on first use.
    uint mFixedTextureUnits = 0;
    bool mFixedTextureUnitsRead = false;
};

}  // namespace Qx::OpenGL
