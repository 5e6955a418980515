#pragma once

#include "foundation/Types.h"

namespace Qx {

class IGraphics;
class IRenderTarget;
class IShader;
class ITechnique;
class ITexture;
struct Vector2i;

// Screen-space ambient occlusion in two qualities. Low quality works at a
// quarter of the window's width and height from a linear depth packed into
// colour bytes and blurs without regard to depth; high quality works at full
// size from the depth buffer and blurs along surfaces only. Each returns its
// light map: 1 where a surface is open, darker where nearby geometry hides
// part of its sky. The two share no target, so switching keeps both.
class AmbientOcclusion {
public:
    const ITexture* DrawSSAOLow(IGraphics& graphics, const ITexture* depth, const ITexture* normal,
                                uint iterations);
    const ITexture* DrawSSAOHigh(IGraphics& graphics, const ITexture* depth, const ITexture* normal,
                                 uint iterations);
    // The classic baseline the others are measured against: a hemisphere
    // kernel around the normal at full size, then one 4 × 4 box blur (none
    // when `blur` is false). Returns the "Deferred - Lightmap Classic" texture.
    const ITexture* DrawSSAOClassic(IGraphics& graphics, const ITexture* depth,
                                    const ITexture* normal, bool blur);
    // The 32 × 32 tile of random unit vectors both variants sample; an image
    // file of the same name, when there is one, is used as it is.
    ITexture* GetRandomOffsetTexture(IGraphics& graphics);

    // The targets, for tests and tools that inspect them.
    IRenderTarget* GetLinearDepthTarget() const { return mLow.mLinearDepthTarget; }
    IRenderTarget* GetLowLightMapTarget() const { return mLow.mMap.mLightMapTarget; }
    IRenderTarget* GetLowBlurTarget() const { return mLow.mMap.mBlurTarget; }
    IRenderTarget* GetHighLightMapTarget() const { return mHigh.mMap.mLightMapTarget; }
    IRenderTarget* GetHighBlurTarget() const { return mHigh.mMap.mBlurTarget; }
    IRenderTarget* GetClassicLightMapTarget() const { return mClassic.mLightMapTarget; }

private:
    // A light map and the target it is blurred through, back and forth.
    struct BlurredLightMap {
        IRenderTarget* mLightMapTarget = nullptr;
        IRenderTarget* mBlurTarget = nullptr;
        ITexture* mLightMap = nullptr;
        ITexture* mBlur = nullptr;
        const IShader* mBlurH = nullptr;
        const IShader* mBlurV = nullptr;
    };
    struct LowQuality {
        IRenderTarget* mLinearDepthTarget = nullptr;
        ITexture* mLinearDepth = nullptr;
        const IShader* mEncodeDepth = nullptr;
        const IShader* mOcclusion = nullptr;
        BlurredLightMap mMap;
    };
    struct HighQuality {
        const IShader* mOcclusion = nullptr;
        BlurredLightMap mMap;
    };

    struct Classic {
        IRenderTarget* mRawTarget = nullptr;
        IRenderTarget* mLightMapTarget = nullptr;
        ITexture* mRaw = nullptr;
        ITexture* mLightMap = nullptr;
        const IShader* mOcclusion = nullptr;
        const IShader* mBlur = nullptr;
    };

    void FetchLow(IGraphics& graphics);
    void FetchHigh(IGraphics& graphics);
    void FetchClassic(IGraphics& graphics);
    void BeginPasses(IGraphics& graphics);
    // Both targets at `size`; true when they still need their textures (a
    // target made anew has none), which AttachTextures gives them.
    static bool SetSizes(BlurredLightMap& map, const Vector2i& size);
    static void AttachTextures(BlurredLightMap& map);
    // `iterations` times horizontally into the blur target and vertically
    // back into the light map, keeping edges by `depth` when it is given.
    static void Blur(IGraphics& graphics, BlurredLightMap& map, const ITexture* depth, uint iterations);

    LowQuality mLow;
    HighQuality mHigh;
    Classic mClassic;
    ITexture* mRandomOffsets = nullptr;
    const ITechnique* mPostProcess = nullptr;
};

}  // namespace Qx
