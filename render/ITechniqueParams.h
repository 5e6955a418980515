#pragma once

#include "foundation/Array.h"
#include "foundation/Types.h"
#include "render/IShader.h"
#include "render/ITexture.h"

namespace Qx {

// What a material uses under one technique: a shader and its textures.
class ITechniqueParams {
public:
    virtual ~ITechniqueParams() = default;
    virtual void SetShader(const IShader* shader) = 0;
    virtual const IShader* GetShader() const = 0;
    virtual void SetTexture(const ITexture* texture, uint index) = 0;
    // Null beyond the array.
    virtual const ITexture* GetTexture(uint index) const = 0;
    // The array carries its own lock; hold it while walking the textures.
    virtual Array<const ITexture*>& GetAllTextures() = 0;
};

}  // namespace Qx
