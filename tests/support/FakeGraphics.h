/*
 * A graphics object without a device, for tests that need an IGraphics but look only at the calls
 * made to it. State setters and draws are accepted and dropped, and the getters answer with fixed
 * values, apart from the viewport, which is stored and given back. A test that wants to watch
 * further calls derives from this class and overrides just those.
 */
#pragma once

#include <vector>

#include "render/IGraphics.h"
#include "tests/support/WithoutResources.h"

namespace Qx::Test {

// Graphics that draw nothing: they only record whether they were initialised
// and the viewports they were given, and can be told to fail initialisation.
class FakeGraphics : public WithoutResources<IGraphics> {
public:
    // Set this to false before Init is called to play a device that fails to start.
    bool mInitResult = true;
    int mInitCalls = 0;
    std::vector<Vector2i> mViewports;

    bool Init() override {
        // Counted before the result is returned, so failed attempts are included.
        ++mInitCalls;
        return mInitResult;
    }
    // The list keeps the order of the calls, repeats included, while mViewport holds just the
    // latest size for the getters.
    void SetViewport(const Vector2i& size) override {
        mViewports.push_back(size);
        mViewport = size;
    }
    const Vector2i& GetViewport() const override { return mViewport; }

    // These drop their value, so a getter below does not reflect an earlier set. Code that sets a
    // state and reads it back will see the fixed answer.
    void SetFog(bool) override {}
    void SetDepthWrite(bool) override {}
    void SetDepthTest(bool) override {}
    void SetColorWrite(bool) override {}
    void SetAlphaTest(bool) override {}
    void SetStencilTest(bool) override {}
    void SetWireframe(bool) override {}
    void SetLighting(Lighting) override {}
    void SetBlending(Blending) override {}
    void SetCulling(Culling) override {}
    void SetAlphaCutoff(float) override {}
    void SetNormalize(bool) override {}
    void SetDepthOffset(bool) override {}
    void SetFogRange(const Vector2f&) override {}
    void SetBackgroundColor(const Color4f&) override {}
    void SetDefaultAF(uint) override {}
    void SetCameraOrientation(const Vector3f&, const Vector3f&, const Vector3f&) override {}
    void SetCameraFOV(float) override {}
    void SetCameraRange(const Vector2f&) override {}

    bool GetFog() const override { return false; }
    bool GetDepthWrite() const override { return false; }
    bool GetDepthTest() const override { return false; }
    bool GetAlphaTest() const override { return false; }
    bool GetStencilTest() const override { return false; }
    bool GetWireframe() const override { return false; }
    Lighting GetLighting() const override { return Lighting::None; }
    Blending GetBlending() const override { return Blending::None; }
    Culling GetCulling() const override { return Culling::None; }
    float GetAlphaCutoff() const override { return 0.0f; }
    bool GetNormalize() const override { return false; }
    bool GetDepthOffset() const override { return false; }
    uint GetDefaultAF() const override { return 0; }
    // Getters that return a reference need an object that outlives the call, so they hand out
    // members instead of temporaries.
    const Vector2f& GetFogRange() const override { return mVector2f; }
    const Color4f& GetBackgroundColor() const override { return mColor; }
    const ITexture* GetActiveSkybox() const override { return nullptr; }
    const ITechnique* GetActiveTechnique() const override { return nullptr; }
    // The same member as in GetViewport: this class does not tell a requested viewport from an
    // active one.
    const Vector2i& GetActiveViewport() const override { return mViewport; }
    const Vector3f& GetCameraPosition() const override { return mVector3f; }
    const Vector3f& GetCameraDirection() const override { return mVector3f; }
    const Vector3f& GetCameraUp() const override { return mVector3f; }
    const Vector2f& GetCameraRange() const override { return mVector2f; }
    float GetCameraFOV() const override { return 0.0f; }
    // All six matrix getters return the same default matrix, so results computed from the camera
    // mean nothing here, and changing the camera has no effect on them.
    const Matrix44& GetViewMatrix() override { return mMatrix; }
    const Matrix44& GetProjectionMatrix() override { return mMatrix; }
    const Matrix44& GetViewProjMatrix() override { return mMatrix; }
    const Matrix44& GetInverseViewMatrix() override { return mMatrix; }
    const Matrix44& GetInverseProjMatrix() override { return mMatrix; }
    const Matrix44& GetInverseViewProjMatrix() override { return mMatrix; }

    void SetModelMatrix(const Matrix44&) override {}
    void ResetModelMatrix() override {}
    void SetModelViewMatrix(const Matrix44&) override {}
    void ResetModelViewMatrix() override {}

    void SetActiveRenderTarget(IRenderTarget*) override {}
    // Empty bodies instead of pure ones let a derived class record techniques or lights alone and
    // leave the rest as it is.
    void SetActiveTechnique(const ITechnique*, bool) override {}
    void SetSingleTexture(const ITexture*) override {}
    void SetActiveMaterial(const IMaterial*) override {}
    int SetActiveShader(const IShader*, bool) override { return 0; }
    void SetActiveSkybox(const ITexture*) override {}
    void SetActiveColor(const Color&) override {}
    void SetActiveCamera(const ICamera*) override {}
    void SetActiveProjection(bool) override {}
    void SetActiveVBO(const IVBO*, IVBO::BufferType) override {}
    void SetActiveTexture(const ITexture*, uint) override {}
    void SetActiveLight(const ILight*, uint) override {}
    void SetActiveDepthFunction(Condition) override {}
    void SetActiveStencilFunction(Condition, uint, uint) override {}
    void SetActiveStencilOperation(StencilOperation, StencilOperation, StencilOperation) override {}

    // The array setters are overloads. A derived class that overrides one of them hides the others
    // of that name for calls made through the derived type, unless it adds a using declaration.
    void SetActiveVertexArray(const Vector3f*, uint) override {}
    void SetActiveVertexArray(const Vector2f*, uint) override {}
    void SetActiveVertexArray(const IVBO*, uint, uint, uint) override {}
    void SetActiveNormalArray(const Vector3f*, uint) override {}
    void SetActiveNormalArray(const IVBO*, uint, uint) override {}
    void SetActiveColorArray(const Color4ub*, uint) override {}
    void SetActiveColorArray(const IVBO*, uint, uint) override {}
    void SetActiveTexCoordArray(const Vector3f*, uint, uint) override {}
    void SetActiveTexCoordArray(const Vector2f*, uint, uint) override {}
    void SetActiveTexCoordArray(const IVBO*, uint, uint, uint, uint) override {}
    void SetActiveTangentArray(const Vector3f*, uint) override {}
    void SetActiveTangentArray(const IVBO*, uint, uint) override {}

    // Constant, so comparing fingerprints before and after a draw shows no difference.
    std::uint64_t GetDrawFingerprint() const override { return 0; }
    void ResetDrawFingerprint() override {}
    // Draws report 0 primitives. An object that returns this result therefore counts as having
    // drawn nothing, and tests of triangle sums need objects that supply their own numbers.
    uint DrawVertices(Primitive, uint) override { return 0; }
    uint DrawIndices(const ushort*, Primitive, uint) override { return 0; }
    uint DrawIndices(const IVBO*, Primitive, uint) override { return 0; }

private:
    // Only the viewport changes after construction. The other members exist to be returned by
    // reference and keep their default values.
    Vector2i mViewport;
    Vector2f mVector2f;
    Vector3f mVector3f;
    Color4f mColor;
    Matrix44 mMatrix;
};

}  // namespace Qx::Test
