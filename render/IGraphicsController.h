#pragma once

#include <cstdint>

#include "foundation/Color4f.h"
#include "foundation/Color4ub.h"
#include "foundation/Matrix44.h"
#include "foundation/Types.h"
#include "foundation/Vector2f.h"
#include "foundation/Vector2i.h"
#include "foundation/Vector3f.h"
#include "render/Color.h"
#include "render/Enums.h"
#include "render/ICamera.h"
#include "render/ILight.h"
#include "render/IMaterial.h"
#include "render/IRenderTarget.h"
#include "render/IShader.h"
#include "render/ITechnique.h"
#include "render/ITexture.h"
#include "render/IVBO.h"

namespace Qx {

// The render-state machine: states, matrices, camera, lights, textures,
// arrays and draw calls. Cached states reach the device only when their value
// changes. The object is always destroyed through IGraphics.
class IGraphicsController {
public:
    virtual void SetFog(bool on) = 0;
    virtual void SetDepthWrite(bool on) = 0;
    virtual void SetDepthTest(bool on) = 0;
    virtual void SetColorWrite(bool on) = 0;
    virtual void SetAlphaTest(bool on) = 0;
    virtual void SetStencilTest(bool on) = 0;
    virtual void SetWireframe(bool on) = 0;
    virtual void SetLighting(Lighting lighting) = 0;
    virtual void SetBlending(Blending blending) = 0;
    virtual void SetCulling(Culling culling) = 0;
    // Pixels pass the alpha test when their alpha is greater.
    virtual void SetAlphaCutoff(float cutoff) = 0;
    virtual void SetNormalize(bool on) = 0;
    virtual void SetDepthOffset(bool on) = 0;
    virtual void SetViewport(const Vector2i& size) = 0;
    // (start, end)
    virtual void SetFogRange(const Vector2f& range) = 0;
    // Clear colour of the window, also the fog colour.
    virtual void SetBackgroundColor(const Color4f& color) = 0;
    virtual void SetDefaultAF(uint level) = 0;
    virtual void SetCameraOrientation(const Vector3f& position, const Vector3f& direction,
                                      const Vector3f& up) = 0;
    // Degrees, clamped to 1...180.
    virtual void SetCameraFOV(float degrees) = 0;
    // (near, far)
    virtual void SetCameraRange(const Vector2f& range) = 0;

    virtual bool GetFog() const = 0;
    virtual bool GetDepthWrite() const = 0;
    virtual bool GetDepthTest() const = 0;
    virtual bool GetAlphaTest() const = 0;
    virtual bool GetStencilTest() const = 0;
    virtual bool GetWireframe() const = 0;
    virtual Lighting GetLighting() const = 0;
    virtual Blending GetBlending() const = 0;
    virtual Culling GetCulling() const = 0;
    virtual float GetAlphaCutoff() const = 0;
    virtual bool GetNormalize() const = 0;
    virtual bool GetDepthOffset() const = 0;
    virtual uint GetDefaultAF() const = 0;
    virtual const Vector2i& GetViewport() const = 0;
    virtual const Vector2f& GetFogRange() const = 0;
    virtual const Color4f& GetBackgroundColor() const = 0;
    virtual const ITexture* GetActiveSkybox() const = 0;
    // Null after a direct change of a state that techniques carry.
    virtual const ITechnique* GetActiveTechnique() const = 0;
    // Size of the active render target, else the window viewport.
    virtual const Vector2i& GetActiveViewport() const = 0;
    virtual const Vector3f& GetCameraPosition() const = 0;
    virtual const Vector3f& GetCameraDirection() const = 0;
    virtual const Vector3f& GetCameraUp() const = 0;
    virtual const Vector2f& GetCameraRange() const = 0;
    virtual float GetCameraFOV() const = 0;
    // The matrix getters bring the matrices up to date first.
    virtual const Matrix44& GetViewMatrix() = 0;
    virtual const Matrix44& GetProjectionMatrix() = 0;
    virtual const Matrix44& GetViewProjMatrix() = 0;
    virtual const Matrix44& GetInverseViewMatrix() = 0;
    virtual const Matrix44& GetInverseProjMatrix() = 0;
    virtual const Matrix44& GetInverseViewProjMatrix() = 0;

    virtual void SetModelMatrix(const Matrix44& model) = 0;
    virtual void ResetModelMatrix() = 0;
    // Goes to the device unchanged; the stored model matrix is untouched.
    virtual void SetModelViewMatrix(const Matrix44& modelView) = 0;
    virtual void ResetModelViewMatrix() = 0;

    // Null means the window.
    virtual void SetActiveRenderTarget(IRenderTarget* target) = 0;
    // insideOut swaps front and back culling.
    virtual void SetActiveTechnique(const ITechnique* technique, bool insideOut) = 0;
    // The texture on unit 0, every other unit emptied.
    virtual void SetSingleTexture(const ITexture* texture) = 0;
    virtual void SetActiveMaterial(const IMaterial* material) = 0;
    // Returns how many lights the bound variant handles, -1 on failure, 0 for null.
    virtual int SetActiveShader(const IShader* shader, bool forceUpdate) = 0;
    // A cube map drawn by Clear instead of the colour clear.
    virtual void SetActiveSkybox(const ITexture* skybox) = 0;
    virtual void SetActiveColor(const Color& color) = 0;
    // Null does nothing.
    virtual void SetActiveCamera(const ICamera* camera) = 0;
    // true: the camera's perspective; false: the screen-pixel projection.
    virtual void SetActiveProjection(bool perspective) = 0;
    // With null, unbinds the given type.
    virtual void SetActiveVBO(const IVBO* buffer, IVBO::BufferType type) = 0;
    virtual void SetActiveTexture(const ITexture* texture, uint unit) = 0;
    virtual void SetActiveLight(const ILight* light, uint index) = 0;
    virtual void SetActiveDepthFunction(Condition condition) = 0;
    virtual void SetActiveStencilFunction(Condition condition, uint reference, uint mask) = 0;
    virtual void SetActiveStencilOperation(StencilOperation fail, StencilOperation depthFail,
                                           StencilOperation pass) = 0;

    // A null pointer disables the array.
    virtual void SetActiveVertexArray(const Vector3f* pointer, uint stride) = 0;
    virtual void SetActiveVertexArray(const Vector2f* pointer, uint stride) = 0;
    virtual void SetActiveVertexArray(const IVBO* buffer, uint byteOffset, uint stride,
                                      uint components) = 0;
    virtual void SetActiveNormalArray(const Vector3f* pointer, uint stride) = 0;
    virtual void SetActiveNormalArray(const IVBO* buffer, uint byteOffset, uint stride) = 0;
    virtual void SetActiveColorArray(const Color4ub* pointer, uint stride) = 0;
    virtual void SetActiveColorArray(const IVBO* buffer, uint byteOffset, uint stride) = 0;
    virtual void SetActiveTexCoordArray(const Vector3f* pointer, uint stride, uint unit) = 0;
    virtual void SetActiveTexCoordArray(const Vector2f* pointer, uint stride, uint unit) = 0;
    virtual void SetActiveTexCoordArray(const IVBO* buffer, uint byteOffset, uint stride,
                                        uint components, uint unit) = 0;
    virtual void SetActiveTangentArray(const Vector3f* pointer, uint stride) = 0;
    virtual void SetActiveTangentArray(const IVBO* buffer, uint byteOffset, uint stride) = 0;

    // A hash of every draw since the last reset: its primitive and count,
    // its buffers, material, program and model matrix. The same scene drawn
    // the same way, in any order, gives the same value, so a pass that keeps
    // results from frame to frame can tell whether the scene under it
    // changed (the camera is not part of it).
    virtual std::uint64_t GetDrawFingerprint() const = 0;
    virtual void ResetDrawFingerprint() = 0;

    // Draw calls return the number of primitives drawn.
    virtual uint DrawVertices(Primitive primitive, uint count) = 0;
    virtual uint DrawIndices(const ushort* indices, Primitive primitive, uint count) = 0;
    virtual uint DrawIndices(const IVBO* indexBuffer, Primitive primitive, uint count) = 0;

protected:
    ~IGraphicsController() = default;
};

}  // namespace Qx
