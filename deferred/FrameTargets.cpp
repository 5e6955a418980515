#include "deferred/FrameTargets.h"

#include "foundation/Color4f.h"
#include "foundation/Vector2i.h"
#include "render/IGraphics.h"

namespace Qx {
namespace {

using Format = ITexture::Format;

const char* const kTextureNames[] = {
    "Post Process - Depth",         "Post Process - Normal",
    "Deferred - Material Diffuse",  "Deferred - Material Specular",
    "Deferred - Light Diffuse",     "Deferred - Light Specular",
    "Deferred - SSAO Linear Depth", "Deferred - Lightmap Low",
    "Deferred - SSAO Blur Low",     "Deferred - Lightmap High",
    "Deferred - SSAO Blur High",    "Deferred - SSAO Classic",
    "Deferred - Lightmap Classic",  "Deferred - Lightmap Half",
    "Deferred - SSAO Blur Half",    "Deferred - SSAO History A",
    "Deferred - SSAO History B",    "Deferred - SSAO History Full A",
    "Deferred - SSAO History Full B",
};
static_assert(sizeof(kTextureNames) / sizeof(kTextureNames[0]) == uint(FrameTexture::Count),
              "every frame texture has a name");

struct ColorAttachment {
    FrameTexture mTexture;
    Format mFormat;
};

struct TargetRow {
    FrameTarget mTarget;
    // The window's width and height are divided by this.
    int mDivisor;
    // The shared depth-stencil texture: the lights and the combine touch
    // only the pixels the geometry covered.
    bool mDepthStencil;
    Color4f mBackground;
    uint mColorCount;
    ColorAttachment mColor[3];
};

const Color4f kEmpty(0.0f, 0.0f, 0.0f, 0.0f);
const Color4f kBlack(0.0f, 0.0f, 0.0f, 1.0f);
// The occlusion targets start open (1), so an empty frame is unoccluded;
// they carry no depth or stencil, so the stencil state the frame leaves
// does not restrict them.
const Color4f kOpen(1.0f, 1.0f, 1.0f, 1.0f);

using T = FrameTexture;
const TargetRow kTargets[] = {
    {FrameTarget::Geometry, 1, true, kEmpty, 3,
     {{T::Normal, Format::RGB30A2}, {T::MaterialDiffuse, Format::RGBA},
      {T::MaterialSpecular, Format::RGBA}}},
    {FrameTarget::Lighting, 1, true, kBlack, 2,
     {{T::LightDiffuse, Format::RGB30A2}, {T::LightSpecular, Format::RGB30A2}}},
    // Once the lights are done the normals are no longer needed: a picture
    // combined from the light textures (CombineLighting) or the stencil
    // view takes their place.
    {FrameTarget::Final, 1, true, kBlack, 1, {{T::Normal, Format::RGB30A2}}},
    // The low quality works at a quarter of the window's width and height.
    {FrameTarget::LinearDepth, 4, false, kBlack, 1, {{T::LinearDepth, Format::RGBA}}},
    {FrameTarget::LowLightMap, 4, false, kOpen, 1, {{T::LowLightMap, Format::RGB30A2}}},
    {FrameTarget::LowBlur, 4, false, kOpen, 1, {{T::LowBlur, Format::RGB30A2}}},
    {FrameTarget::HighLightMap, 1, false, kOpen, 1, {{T::HighLightMap, Format::RGB30A2}}},
    {FrameTarget::HighBlur, 1, false, kOpen, 1, {{T::HighBlur, Format::RGB30A2}}},
    {FrameTarget::ClassicRaw, 1, false, kOpen, 1, {{T::ClassicRaw, Format::RGB30A2}}},
    {FrameTarget::ClassicLightMap, 1, false, kOpen, 1, {{T::ClassicLightMap, Format::RGB30A2}}},
    // The high quality searched and blurred at half the width and height,
    // then brought up to full size in HighLightMap.
    {FrameTarget::HalfLightMap, 2, false, kOpen, 1, {{T::HalfLightMap, Format::RGB30A2}}},
    {FrameTarget::HalfBlur, 2, false, kOpen, 1, {{T::HalfBlur, Format::RGB30A2}}},
    // The half-size search accumulated over frames: the light map as the
    // blur reads it, and beside it the running mean with the distance it
    // was taken at and how many frames it holds, in half floats. The two
    // histories take turns: one is read while the other is written.
    {FrameTarget::TemporalA, 2, false, kOpen, 2,
     {{T::HalfLightMap, Format::RGB30A2}, {T::HistoryA, Format::RGBA16F}}},
    {FrameTarget::TemporalB, 2, false, kOpen, 2,
     {{T::HalfLightMap, Format::RGB30A2}, {T::HistoryB, Format::RGBA16F}}},
    // The same at full size, for a camera held still: the light map is the
    // full-size one the lights read.
    {FrameTarget::FullTemporalA, 1, false, kOpen, 2,
     {{T::HighLightMap, Format::RGB30A2}, {T::FullHistoryA, Format::RGBA16F}}},
    {FrameTarget::FullTemporalB, 1, false, kOpen, 2,
     {{T::HighLightMap, Format::RGB30A2}, {T::FullHistoryB, Format::RGBA16F}}},
    // The final view's lights write the lit picture straight into the light
    // diffuse texture, which that view leaves unused; the normals they read
    // cannot take it as the combined picture does.
    {FrameTarget::Picture, 1, true, kBlack, 1, {{T::LightDiffuse, Format::RGB30A2}}},
};
static_assert(sizeof(kTargets) / sizeof(kTargets[0]) == uint(FrameTarget::Count),
              "every frame target has a row");

}  // namespace

const char* FrameTargets::GetTextureName(FrameTexture texture) {
    return uint(texture) < uint(FrameTexture::Count) ? kTextureNames[uint(texture)] : "";
}

void FrameTargets::Create(IGraphics& graphics) {
    mGraphics = &graphics;
    ++mGeneration;
    for (uint i = 0; i < uint(FrameTarget::Count); ++i) {
        mTargets[i] = graphics.CreateRenderTarget();
        mAttached[i] = false;
    }
    for (uint i = 0; i < uint(FrameTexture::Count); ++i)
        mTextures[i] = graphics.GetTexture(kTextureNames[i]);
}

// Until the device is known a target refuses colour attachments; the
// target is attached again at the next Prepare.
bool FrameTargets::Attach(uint index) {
    const TargetRow& row = kTargets[index];
    IRenderTarget* target = mTargets[index];
    if (!target) return false;
    if (row.mDepthStencil) {
        ITexture* depth = GetTexture(FrameTexture::Depth);
        target->AttachDepthTexture(depth);
        target->AttachStencilTexture(depth);
    }
    bool attached = true;
    for (uint i = 0; i < row.mColorCount; ++i)
        attached = target->AttachColorTexture(i, GetTexture(row.mColor[i].mTexture),
                                              row.mColor[i].mFormat) && attached;
    target->SetBackgroundColor(row.mBackground);
    return attached;
}

void FrameTargets::Prepare(IGraphics& graphics) {
    if (mGraphics != &graphics) Create(graphics);
    const Vector2i& viewport = graphics.GetViewport();
    for (uint i = 0; i < uint(FrameTarget::Count); ++i) {
        if (!mAttached[i]) mAttached[i] = Attach(i);
        const int divisor = kTargets[i].mDivisor;
        const Vector2i size(short(viewport.x / divisor), short(viewport.y / divisor));
        // Below the smallest size a target can have it keeps its last size.
        if (mTargets[i] && mTargets[i]->GetSize() != size && mTargets[i]->SetSize(size)) ++mGeneration;
    }
}

}  // namespace Qx
