/*
 * Translates texture formats into the constants OpenGL takes, and texture enumerations into
 * document texts and back. Storage and transfer are answered apart: GetInternalFormat and
 * GetDeviceBits follow the DeviceInfo flags, while GetPixelTransfer describes pixels as they lie
 * in memory and ignores those flags. The texts live in constant tables that one pair of templates
 * searches in either direction. Nothing is cached, so the flags have to be set before storage is
 * asked for.
 */
#include "gl/TextureFormats.h"

#include "gl/DeviceInfo.h"

namespace Qx::OpenGL {

namespace {

using Format = ITexture::Format;

template <typename Value>
struct NamedValue {
    Value mValue;
    const char* mText;
};

// Documents hold these texts, so renaming one makes documents that use the old text read as 0.
constexpr NamedValue<Format> kFormatTexts[] = {
    {Format::Alpha, "Alpha"},       {Format::Luminance, "Luminance"}, {Format::RGB, "RGB"},
    {Format::RGBA, "RGBA"},         {Format::RGB30A2, "RGB30A2"},     {Format::DXT1, "DXT1"},
    {Format::DXT3, "DXT3"},         {Format::DXT5, "DXT5"},           {Format::Float, "Float"},
    {Format::RGB16F, "RGB16F"},     {Format::RGBA16F, "RGBA16F"},     {Format::RGB32F, "RGB32F"},
    {Format::RGBA32F, "RGBA32F"},   {Format::Depth, "Depth"},         {Format::Stencil, "Stencil"},
    {Format::DepthStencil, "DepthStencil"},
};

constexpr NamedValue<ITexture::Filter> kFilterTexts[] = {
    {ITexture::Filter::Nearest, "Nearest"},
    {ITexture::Filter::Linear, "Linear"},
    {ITexture::Filter::Mipmap, "Mipmap"},
    {ITexture::Filter::Anisotropic, "Anisotropic"},
};

constexpr NamedValue<ITexture::WrapMode> kWrapTexts[] = {
    {ITexture::WrapMode::Repeat, "Repeat"},
    {ITexture::WrapMode::Mirror, "Mirror"},
    {ITexture::WrapMode::ClampToEdge, "Clamp to Edge"},
    {ITexture::WrapMode::ClampToZero, "Clamp to Zero"},
    {ITexture::WrapMode::ClampToOne, "Clamp to One"},
};

template <typename Value, size_t Count>
const char* TextOf(const NamedValue<Value> (&table)[Count], Value value) {
    for (const NamedValue<Value>& entry : table) {
        if (entry.mValue == value) return entry.mText;
    }
    // No table holds "Default", so ValueOf turns it back into 0 and an unset value survives being
    // written and read.
    return "Default";
}

template <typename Value, size_t Count>
Value ValueOf(const NamedValue<Value> (&table)[Count], const String& text) {
    for (const NamedValue<Value>& entry : table) {
        if (text == entry.mText) return entry.mValue;
    }
    return Value(0);
}

// The 16-bit formats fall back to 32-bit floats, then to 8-bit channels.
GLint HalfFirst(GLint half, GLint full, GLint plain) {
    // The arguments may be format constants or bit counts. GetInternalFormat and GetDeviceBits
    // both choose through here, so the estimate follows the format really picked: with float
    // textures but no half floats, RGBA16F becomes GL_RGBA32F_ARB and counts 128 bits.
    if (DeviceInfo::mHalfFloat) return half;
    return DeviceInfo::mFloatTextures ? full : plain;
}

// The 32-bit formats fall back to half floats, then to 8-bit channels.
GLint FullFirst(GLint half, GLint full, GLint plain) {
    if (DeviceInfo::mFloatTextures) return full;
    return DeviceInfo::mHalfFloat ? half : plain;
}

}  // namespace

GLint GetInternalFormat(Format format) {
    switch (format) {
        // Intensity repeats one stored value in all four channels when sampled. It is taken from
        // red, which is why GetPixelTransfer hands these pixels over as GL_LUMINANCE: GL_ALPHA
        // would leave red at 0.
        case Format::Alpha: return GL_INTENSITY;
        case Format::Luminance: return GL_LUMINANCE_ALPHA;
        case Format::RGB: return GL_RGB;
        case Format::RGBA: return GL_RGBA;
        case Format::RGB30A2: return GL_RGB10_A2;
        case Format::DXT1: return GL_COMPRESSED_RGBA_S3TC_DXT1_EXT;
        case Format::DXT3: return GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        case Format::DXT5: return GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        case Format::Float:
            // Both choices take 32 bits per pixel, so GetDeviceBits gives one answer without
            // asking the device.
            return DeviceInfo::mFloatTextures ? GL_INTENSITY32F_ARB : GL_RGB10_A2;
        case Format::RGB16F: return HalfFirst(GL_RGB16F_ARB, GL_RGB32F_ARB, GL_RGB);
        case Format::RGBA16F: return HalfFirst(GL_RGBA16F_ARB, GL_RGBA32F_ARB, GL_RGBA);
        case Format::RGB32F: return FullFirst(GL_RGB16F_ARB, GL_RGB32F_ARB, GL_RGB);
        case Format::RGBA32F: return FullFirst(GL_RGBA16F_ARB, GL_RGBA32F_ARB, GL_RGBA);
        case Format::Depth: return GL_DEPTH_COMPONENT24;
        case Format::DepthStencil: return GL_DEPTH24_STENCIL8_EXT;
        default: return 0;
    }
}

uint GetDeviceBits(Format format) {
    switch (format) {
        case Format::Alpha:
        case Format::Stencil: return 8;
        case Format::Luminance: return 16;
        case Format::RGB:
        case Format::Depth: return 24;
        case Format::RGBA:
        case Format::RGB30A2:
        case Format::Float:
        case Format::DepthStencil: return 32;
        // S3TC stores blocks of 4 by 4 pixels: 8 bytes for DXT1 make 64 / 16 = 4 bits per pixel,
        // 16 bytes for DXT3 and DXT5 make 8.
        case Format::DXT1: return 4;
        case Format::DXT3:
        case Format::DXT5: return 8;
        // Counted as four channels even for RGB: 4 x 16 = 64, 4 x 32 = 128, 4 x 8 = 32.
        case Format::RGB16F:
        case Format::RGBA16F: return HalfFirst(64, 128, 32);
        case Format::RGB32F:
        case Format::RGBA32F: return FullFirst(64, 128, 32);
        default: return 0;
    }
}

bool GetPixelTransfer(Format pixelFormat, PixelTransfer& transfer) {
    switch (pixelFormat) {
        case Format::Alpha: transfer = {GL_LUMINANCE, GL_UNSIGNED_BYTE}; return true;
        case Format::Luminance: transfer = {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE}; return true;
        case Format::RGB: transfer = {GL_RGB, GL_UNSIGNED_BYTE}; return true;
        case Format::RGBA: transfer = {GL_RGBA, GL_UNSIGNED_BYTE}; return true;
        case Format::Float: transfer = {GL_LUMINANCE, GL_FLOAT}; return true;
        case Format::RGB32F: transfer = {GL_RGB, GL_FLOAT}; return true;
        case Format::RGBA32F: transfer = {GL_RGBA, GL_FLOAT}; return true;
        // Raw pixels given through Set: each transfer reads exactly the
        // bits per pixel such pixels are reserved with.
        case Format::RGB30A2:
            // One 32-bit word per pixel, with red in the lowest 10 bits and alpha in the top 2.
            transfer = {GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV};
            return true;
        case Format::RGB16F: transfer = {GL_RGB, GL_HALF_FLOAT_ARB}; return true;
        case Format::RGBA16F: transfer = {GL_RGBA, GL_HALF_FLOAT_ARB}; return true;
        case Format::DepthStencil:
            transfer = {GL_DEPTH_STENCIL_EXT, GL_UNSIGNED_INT_24_8_EXT};
            return true;
        // The transfer is left as the caller had it, so it must not be used after false.
        default: return false;
    }
}

// Even without pixels OpenGL checks the transfer against the internal format: a depth texture
// described as GL_RGB is refused with an error, and combined depth and stencil needs a packed
// type.
PixelTransfer GetEmptyTransfer(Format textureFormat) {
    if (textureFormat == Format::Depth) return {GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE};
    if (textureFormat == Format::DepthStencil)
        return {GL_DEPTH_STENCIL_EXT, GL_UNSIGNED_INT_24_8_EXT};
    return {GL_RGB, GL_UNSIGNED_BYTE};
}

// The returned texts are string literals: they last as long as the program and are not to be
// freed.
const char* GetFormatText(Format format) { return TextOf(kFormatTexts, format); }
const char* GetFilterText(ITexture::Filter filter) { return TextOf(kFilterTexts, filter); }
const char* GetWrapModeText(ITexture::WrapMode mode) { return TextOf(kWrapTexts, mode); }

Format ParseFormat(const String& text) { return ValueOf(kFormatTexts, text); }
ITexture::Filter ParseFilter(const String& text) { return ValueOf(kFilterTexts, text); }
ITexture::WrapMode ParseWrapMode(const String& text) { return ValueOf(kWrapTexts, text); }

}  // namespace Qx::OpenGL
