#pragma once

#include "foundation/String.h"
#include "foundation/Types.h"
#include "gl/GLApi.h"
#include "render/ITexture.h"

namespace Qx::OpenGL {

// How a texture format reaches the device, and the document texts of the
// texture enumerations.

// How pixels in memory are handed to the device.
struct PixelTransfer {
    GLenum mFormat = 0;
    GLenum mType = 0;
};

// The device's internal format for the texture format; 0 when there is none.
// Half-float and float formats depend on what the device offers.
GLint GetInternalFormat(ITexture::Format format);

// Bits per pixel the device stores, for the memory estimate.
uint GetDeviceBits(ITexture::Format format);

// The transfer for pixels held in `pixelFormat`. False when pixels of that
// format cannot be handed over without the device reading more bytes than
// they hold (compressed, 24-bit depth and stencil-only formats).
bool GetPixelTransfer(ITexture::Format pixelFormat, PixelTransfer& transfer);

// The transfer for storage allocated without pixels.
PixelTransfer GetEmptyTransfer(ITexture::Format textureFormat);

// Document texts: reading an unknown text gives 0, writing 0 or an unknown
// value gives "Default". Texts compare ignoring letter case.
const char* GetFormatText(ITexture::Format format);
const char* GetFilterText(ITexture::Filter filter);
const char* GetWrapModeText(ITexture::WrapMode mode);
ITexture::Format ParseFormat(const String& text);
ITexture::Filter ParseFilter(const String& text);
ITexture::WrapMode ParseWrapMode(const String& text);

}  // namespace Qx::OpenGL
