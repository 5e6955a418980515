/*
 * Connects the UI's queues to the graphics controller. UpdateBuffer copies a queue's vertices into
 * a vertex buffer and notes their count, and DrawQueue later draws that buffer without looking at
 * the queue's vertices again. OnPreDraw sets the render state that those draws rely on. Without
 * graphics the lookups give null, and uploading and drawing do nothing.
 */
#include "ui/Engine.h"

#include "foundation/ScopedLock.h"
#include "foundation/Time.h"
#include "render/IGraphics.h"
#include "ui/QxQueue.h"

namespace Qx::UI {
namespace {

constexpr uint kStride = sizeof(IUI::Vertex);
// Three position floats take bytes 0 to 11, two texture coordinates 12 to 19 and the four colour
// bytes 20 to 23, which makes the stride of 24.
constexpr uint kTexCoordOffset = 12;
constexpr uint kColorOffset = 20;
static_assert(kStride == 24, "the queues' buffers hold 24-byte vertices");

}  // namespace

float Engine::GetCurrentTime() { return float(Time::GetMilliseconds()) * 0.001f; }

ITexture* Engine::GetTexture(const String& name) { return mGraphics ? mGraphics->GetTexture(name) : nullptr; }

IFont* Engine::GetFont(const String& name) { return mGraphics ? mGraphics->GetFont(name) : nullptr; }

Queue* Engine::CreateQueue() { return new QxQueue; }

void Engine::UpdateBuffer(Queue& queue) {
    auto* engineQueue = dynamic_cast<QxQueue*>(&queue);
    if (!engineQueue || !mGraphics) return;
    uint count = queue.mVertices.GetCount();
    // Stored even when it is 0, so that DrawQueue skips an emptied queue although its buffer
    // object still exists.
    engineQueue->mBufferCount = count;
    if (count) {
        if (!engineQueue->mBuffer) engineQueue->mBuffer = mGraphics->CreateVBO();
        // A device out of buffers draws nothing rather than failing later.
        if (!engineQueue->mBuffer) {
            engineQueue->mBufferCount = 0;
            return;
        }
        // Held until the end of this block, so the lock covers the whole upload.
        Thread::ScopedLock hold(*engineQueue->mBuffer);
        engineQueue->mBuffer->Set(&queue.mVertices[0], count * kStride, IVBO::BufferType::Vertex,
                                  queue.mKeepMemory);
    } else if (engineQueue->mBuffer) {
        engineQueue->mBuffer->Release();
    }
}

uint Engine::DrawQueue(Queue& queue) {
    auto* engineQueue = dynamic_cast<QxQueue*>(&queue);
    if (!engineQueue || !engineQueue->mBuffer || !engineQueue->mBufferCount || !mGraphics) return 0;
    const IVBO* buffer = engineQueue->mBuffer;
    mGraphics->SetBlending(queue.mIgnoreAlpha ? Blending::None : Blending::Normal);
    mGraphics->SetActiveTexture(queue.mTexture, 0);
    mGraphics->SetActiveVertexArray(buffer, 0, kStride, 3);
    mGraphics->SetActiveTexCoordArray(buffer, kTexCoordOffset, kStride, 2, 0);
    mGraphics->SetActiveColorArray(buffer, kColorOffset, kStride);
    return mGraphics->DrawVertices(Primitive::Quads, engineQueue->mBufferCount);
}

void Engine::OnPreDraw() {
    if (!mGraphics) return;
    mGraphics->SetFog(false);
    // With depth neither tested nor written, the order of the draw calls alone decides which queue
    // covers which.
    mGraphics->SetDepthTest(false);
    mGraphics->SetDepthWrite(false);
    mGraphics->SetColorWrite(true);
    mGraphics->SetAlphaTest(false);
    mGraphics->SetStencilTest(false);
    mGraphics->SetWireframe(false);
    mGraphics->SetLighting(Lighting::None);
    mGraphics->SetCulling(Culling::Back);
    mGraphics->SetActiveMaterial(nullptr);
    // The queues are drawn by the fixed-function pipeline: a shader a pass
    // before bound directly (not through a material) would take it over.
    mGraphics->SetActiveShader(nullptr, false);
    mGraphics->SetActiveNormalArray(static_cast<const Vector3f*>(nullptr), 0);
    mGraphics->SetActiveTangentArray(static_cast<const Vector3f*>(nullptr), 0);
    mGraphics->SetActiveProjection(false);
}

}  // namespace Qx::UI
