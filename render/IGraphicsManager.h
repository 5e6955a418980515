#pragma once

#include "foundation/String.h"
#include "foundation/Types.h"
#include "foundation/Vector2i.h"
#include "foundation/Vector3f.h"
#include "render/Enums.h"
#include "render/IFont.h"
#include "render/IMaterial.h"
#include "render/IRenderTarget.h"
#include "render/IShader.h"
#include "render/ITechnique.h"
#include "render/ITexture.h"
#include "render/IVBO.h"

namespace Qx {

// Device lifetime, frame, clearing, coordinate conversions, built-in
// drawables and the resource factories. The object is always destroyed
// through IGraphics.
class IGraphicsManager {
public:
    // Occlusion query of one world point against the depth buffer.
    virtual bool IsPointVisible(const Vector3f& point) = 0;
    // World point under the screen pixel, using the depth buffer.
    virtual Vector3f ConvertTo3D(const Vector2i& pixel) = 0;
    virtual Vector2i ConvertTo2D(const Vector3f& point) = 0;
    // Checks the device and sets the initial states; needs the context current.
    virtual bool Init() = 0;
    // Releases every resource the manager owns.
    virtual void Release() = 0;
    virtual void Clear(bool color, bool depth, bool stencil) = 0;
    virtual void BeginFrame() = 0;
    virtual void EndFrame() = 0;
    // Returns the triangle or line count of the shape.
    virtual uint Draw(Drawable drawable) = 0;
    virtual IVBO* CreateVBO() = 0;
    virtual IRenderTarget* CreateRenderTarget() = 0;
    // Find or create by name, ignoring letter case; the manager owns them.
    // Creating a texture loads the image of that name.
    virtual ITechnique* GetTechnique(const String& name) = 0;
    virtual IMaterial* GetMaterial(const String& name) = 0;
    virtual ITexture* GetTexture(const String& name) = 0;
    virtual IShader* GetShader(const String& name) = 0;
    virtual IFont* GetFont(const String& name) = 0;
    virtual void DeleteVBO(IVBO* buffer) = 0;
    virtual void DeleteRenderTarget(IRenderTarget* target) = 0;
    // Techniques stay as they are; materials, textures and shaders lose their
    // content but stay registered under their names.
    virtual void DeleteTechnique(ITechnique* technique) = 0;
    virtual void DeleteMaterial(IMaterial* material) = 0;
    virtual void DeleteTexture(ITexture* texture) = 0;
    virtual void DeleteShader(IShader* shader) = 0;
    // Frees the font's atlas; the font stays registered under its name.
    virtual void DeleteFont(IFont* font) = 0;

protected:
    ~IGraphicsManager() = default;
};

}  // namespace Qx
