#pragma once

#include <array>

#include "foundation/Types.h"

namespace Qx {

class IGraphics;
class IRenderTarget;
class ITexture;

// The off-screen targets a deferred frame draws into, by their role.
enum class FrameTarget : uint {
    Geometry,
    Lighting,
    Final,
    LinearDepth,
    LowLightMap,
    LowBlur,
    HighLightMap,
    HighBlur,
    ClassicRaw,
    ClassicLightMap,
    HalfLightMap,
    HalfBlur,
    TemporalA,
    TemporalB,
    FullTemporalA,
    FullTemporalB,
    Picture,
    Count
};

// The textures those targets write, by what they hold.
enum class FrameTexture : uint {
    Depth,
    Normal,
    MaterialDiffuse,
    MaterialSpecular,
    LightDiffuse,
    LightSpecular,
    LinearDepth,
    LowLightMap,
    LowBlur,
    HighLightMap,
    HighBlur,
    ClassicRaw,
    ClassicLightMap,
    HalfLightMap,
    HalfBlur,
    HistoryA,
    HistoryB,
    FullHistoryA,
    FullHistoryB,
    Count
};

// Every target of the frame with its textures, made from one table (role,
// size as a divisor of the window, attachments, background) in
// FrameTargets.cpp. The first Prepare on a graphics creates them all and
// fetches their textures; every Prepare then gives each its size, so a
// resized window resizes all of them together. The attachments are made as
// soon as the device accepts them (before it is known, a target takes
// none). The graphics owns the targets and textures.
class FrameTargets {
public:
    // Creates (once per graphics), attaches and sizes the targets to the
    // graphics' viewport.
    void Prepare(IGraphics& graphics);

    IRenderTarget* Get(FrameTarget target) const { return mTargets[uint(target)]; }
    ITexture* GetTexture(FrameTexture texture) const { return mTextures[uint(texture)]; }
    // Counts up whenever the targets are made or resized: what a frame drew
    // into targets made during it is not what later frames draw.
    uint GetGeneration() const { return mGeneration; }
    // The name documents and tools know the texture by.
    static const char* GetTextureName(FrameTexture texture);

private:
    void Create(IGraphics& graphics);
    bool Attach(uint index);

    IGraphics* mGraphics = nullptr;
    std::array<IRenderTarget*, uint(FrameTarget::Count)> mTargets{};
    std::array<ITexture*, uint(FrameTexture::Count)> mTextures{};
    std::array<bool, uint(FrameTarget::Count)> mAttached{};
    uint mGeneration = 0;
};

}  // namespace Qx
