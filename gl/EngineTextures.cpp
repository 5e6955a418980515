/*
 * Keeps the render targets and textures and draws the sky box that can take the place of a colour
 * clear. Engine::Clear asks ClearsWithSkybox, then ClearBehindSkybox clears depth and stencil and
 * goes through Draw to DrawSkybox, which fills the two sky buffers if needed. Drawing the sky also
 * changes fog, alpha test, lighting, blending, texture and shader, and these are not put back here
 * or in Clear.
 */
#include <cstring>

#include "foundation/ScopedLock.h"
#include "gl/Engine.h"

// The engine's render targets and textures, the sky box it draws from the
// active cube-map texture, and their part of the "Graphics" section.

namespace Qx::OpenGL {

namespace {

// Bit 2 of a corner's index gives the sign of x, bit 1 that of y and bit 0 that of z, a set bit
// meaning -10: corner 5 is (-10, 10, -10).
constexpr float kSkyCorners[24] = {10,  10,  10,  10,  10,  -10, 10,  -10, 10,  10,  -10, -10,
                                   -10, 10,  10,  -10, 10,  -10, -10, -10, 10,  -10, -10, -10};
// Six indices to a face. The triangles run counter-clockwise as seen from inside the box, so
// back-face culling keeps them for a camera at its centre.
constexpr ushort kSkyIndices[36] = {0, 1, 3, 0, 3, 2, 4, 7, 5, 4, 6, 7, 0, 2, 6, 0, 6, 4,
                                    1, 7, 3, 1, 5, 7, 0, 5, 1, 0, 4, 5, 2, 3, 7, 2, 7, 6};
constexpr uint kSkyTriangles = 12;
constexpr uint kCornerStride = 3 * sizeof(float);

}  // namespace

IRenderTarget* Engine::CreateRenderTarget() { return mTargets.AddToFreeSlot(new FBO()); }

void Engine::DeleteRenderTarget(IRenderTarget* target) {
    if (!target) return;
    // The controller must not switch away from a target that is gone.
    if (GetActiveRenderTarget() == target) SetActiveRenderTarget(nullptr);
    mTargets.DeleteInSlot(target);
}

ITexture* Engine::GetTexture(const String& name) {
    return mTextures.FindOrAdd(name, [&name] { return new GLTexture(name); });
}

void Engine::DeleteTexture(ITexture* texture) {
    if (texture) texture->Release();
}

bool Engine::ClearsWithSkybox() const {
    const ITexture* sky = GetActiveSkybox();
    if (!sky || sky->GetType() != ITexture::Type::EnvironmentCubeMap) return false;
    IRenderTarget* target = GetActiveRenderTarget();
    return IsPerspective() && (!target || target->GetUseSkybox());
}

// Depth writes are off while the sky is drawn, so the depth just cleared stays clear and the sky
// hides nothing drawn later.
void Engine::ClearBehindSkybox(bool color, bool depth, bool stencil) {
    if (depth) {
        SetDepthWrite(true);
        GL().Clear(GL_DEPTH_BUFFER_BIT | (stencil ? GL_STENCIL_BUFFER_BIT : 0));
    } else if (stencil) {
        GL().Clear(GL_STENCIL_BUFFER_BIT);
    }
    if (!color) return;
    SetColorWrite(true);
    SetDepthWrite(false);
    SetDepthTest(false);
    Draw(Drawable::Skybox);
}

// Fills a buffer only while it is not valid, so later draws reuse it.
void Engine::FillSkyBuffers() {
    if (!mSkyVertices.IsValid()) {
        Thread::ScopedLock hold(mSkyVertices);
        void* corners = mSkyVertices.Reserve(sizeof(kSkyCorners), IVBO::BufferType::Vertex, false);
        if (corners) std::memcpy(corners, kSkyCorners, sizeof(kSkyCorners));
    }
    if (!mSkyIndices.IsValid()) {
        Thread::ScopedLock hold(mSkyIndices);
        mSkyIndices.Set(kSkyIndices, sizeof(kSkyIndices), IVBO::BufferType::Index, false);
    }
}

uint Engine::DrawSkybox() {
    const ITexture* sky = GetActiveSkybox();
    if (!sky) return 0;
    FillSkyBuffers();
    SetFog(false);
    SetDepthTest(false);
    SetDepthWrite(false);
    SetAlphaTest(false);
    SetLighting(Lighting::None);
    SetBlending(Blending::Normal);
    SetSingleTexture(sky);
    SetActiveShader(nullptr, false);
    SetColorMaterial(true);
    SetActiveColor(Color(255, 255, 255, 255));
    // The box moves with the camera, so it always surrounds it.
    Matrix44 model;
    model.Translate(GetCameraPosition());
    SetModelMatrix(model);
    SetActiveNormalArray(static_cast<const IVBO*>(nullptr), 0, 0);
    SetActiveColorArray(static_cast<const IVBO*>(nullptr), 0, 0);
    SetActiveTangentArray(static_cast<const IVBO*>(nullptr), 0, 0);
    // The corner positions serve as texture coordinates too: a cube map is looked up by direction
    // and the length does not matter, so (10, 10, -10) finds the same texel as (1, 1, -1).
    SetActiveTexCoordArray(&mSkyVertices, 0, kCornerStride, 3, 0);
    SetActiveVertexArray(&mSkyVertices, 0, kCornerStride, 3);
    DrawIndices(&mSkyIndices, Primitive::Triangles, 36);
    ResetModelMatrix();
    return kSkyTriangles;
}

bool Engine::ReadTextureEntry(const TreeNode& entry, String& skybox) {
    if (entry.mName == "Skybox") {
        skybox = entry.mValue;
        return true;
    }
    if (entry.mName != "Texture") return false;
    ITexture* texture = GetTexture(entry.mValue);
    texture->SerializeFrom(entry);
    return true;
}

void Engine::WriteTextures(TreeNode& graphics) {
    Thread::ScopedLock hold(mTextures);
    for (uint i = 0; i < mTextures.GetCount(); ++i) {
        if (mTextures[i]) mTextures[i]->SerializeTo(graphics);
    }
}

void Engine::ReleaseTargetsAndTextures() {
    mSkyVertices.Release();
    mSkyIndices.Release();
    // Targets go before textures, since they hold plain pointers to them.
    mTargets.DeleteAll();
    Thread::ScopedLock hold(mTextures);
    mTextures.DeleteAll();
}

}  // namespace Qx::OpenGL
