/*
 * Pins the numbers behind the renderer's enums without needing a device. One test compares chosen
 * enumerators with literal values, so a change that shifts one of them fails here; the other walks
 * a list of texture formats and checks that masks on the value pick out the floating, depth and
 * stencil ones.
 */
#include <gtest/gtest.h>

#include "render/IFont.h"
#include "render/IGraphics.h"
#include "render/ITexture.h"

namespace Qx {
namespace {

using Format = ITexture::Format;

// Documents, meshes and techniques store these numbers, so they must not move.
TEST(GraphicsEnums, StoredValuesStayFixed) {
    EXPECT_EQ(uint(Blending::Modulate), 4u);
    EXPECT_EQ(uint(Condition::Always), 7u);
    EXPECT_EQ(uint(StencilOperation::Invert), 5u);
    EXPECT_EQ(uint(Primitive::Points), 7u);
    EXPECT_EQ(uint(Drawable::Grid), 5u);
    EXPECT_EQ(uint(Sorting::BackToFront), 2u);
    EXPECT_EQ(uint(Culling::Back), 2u);
    EXPECT_EQ(uint(Lighting::TwoSided), 2u);
    EXPECT_EQ(uint(IVBO::BufferType::Index), 2u);
    EXPECT_EQ(uint(ITexture::Type::EnvironmentCubeMap), 4u);
    EXPECT_EQ(uint(ITexture::WrapMode::ClampToOne), 5u);
}

// The renderer tests formats and filters by their bits.
TEST(GraphicsEnums, FormatAndFilterBitsMeanWhatTheRendererReads) {
    const Format all[] = {Format::Invalid, Format::Alpha,   Format::Luminance, Format::RGB,
                          Format::RGBA,    Format::RGB30A2, Format::DXT1,      Format::DXT3,
                          Format::DXT5,    Format::Float,   Format::RGB16F,    Format::RGBA16F,
                          Format::RGB32F,  Format::RGBA32F, Format::Depth,     Format::Stencil,
                          Format::DepthStencil};
    for (Format format : all) {
        bool floating = format == Format::Float || format == Format::RGB16F ||
                        format == Format::RGBA16F || format == Format::RGB32F ||
                        format == Format::RGBA32F;
        bool depth = format == Format::Depth || format == Format::DepthStencil;
        bool stencil = format == Format::Stencil || format == Format::DepthStencil;
        // Either bit of 0x30 marks a floating format, so the check is for non-zero and not for
        // equality with the mask. Depth and stencil have one bit each, and DepthStencil must carry
        // both.
        EXPECT_EQ((uint(format) & 0x30) != 0, floating) << uint(format);
        EXPECT_EQ((uint(format) & 0x40) != 0, depth) << uint(format);
        EXPECT_EQ((uint(format) & 0x80) != 0, stencil) << uint(format);
    }
    // Anisotropic keeps the bits of Mipmap and adds 8, so a test for the mipmap bits accepts it
    // too.
    EXPECT_EQ(uint(ITexture::Filter::Anisotropic), uint(ITexture::Filter::Mipmap) | 8u);
}

}  // namespace
}  // namespace Qx
