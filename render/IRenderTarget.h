/*
 * Contract for drawing into textures instead of the window: a caller sets a size, attaches
 * textures and passes the target to IGraphicsController::SetActiveRenderTarget, where null means
 * the window again.
 */
#pragma once

#include "foundation/Color4f.h"
#include "foundation/Thread.h"
#include "foundation/Types.h"
#include "foundation/Vector2i.h"
#include "render/ITexture.h"

namespace Qx {

// An off-screen target: colour, depth and stencil textures attached to a
// device framebuffer that is rebuilt lazily on activation.
class IRenderTarget : public Thread::Lockable {
public:
    // Targets from IGraphicsManager::CreateRenderTarget are given back through its
    // DeleteRenderTarget.
    virtual ~IRenderTarget() = default;
    virtual uint GetMaxColorAttachments() const = 0;
    virtual bool IsStencilSupported() const = 0;
    virtual const Vector2i& GetSize() const = 0;
    virtual const Color4f& GetBackgroundColor() const = 0;
    virtual void SetBackgroundColor(const Color4f& color) = 0;
    virtual void SetUseSkybox(bool use) = 0;
    virtual bool GetUseSkybox() const = 0;
    virtual bool SetSize(const Vector2i& size) = 0;
    // Only colour attachments are numbered and take a format; depth and stencil have one slot
    // each.
    virtual bool AttachColorTexture(uint index, ITexture* texture, ITexture::Format format) = 0;
    virtual bool AttachDepthTexture(ITexture* texture) = 0;
    virtual bool AttachStencilTexture(ITexture* texture) = 0;
    virtual bool HasColor() const = 0;
    virtual bool HasDepth() const = 0;
    virtual bool HasStencil() const = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
};

}  // namespace Qx
