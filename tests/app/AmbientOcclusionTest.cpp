#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "deferred/AmbientOcclusion.h"
#include "deferred/RandomOffsets.h"
#include "render/ITexture.h"
#include "tests/app/DeferredBench.h"

namespace Qx {
namespace {

using Events = std::vector<std::string>;
using Fixture::DeferredBench;

// High quality: one occlusion pass, then a horizontal and a vertical blur
// per iteration, ending in the light map; at half size the upsample follows
// and the full-size light map is still the result, unless the upsample is
// left to the caller: then the half-size map is. Low quality adds the
// linear-depth pass. No iterations leave the raw occlusion.
TEST(AmbientOcclusion, BlurIterationsPingPongAndEndInTheLightMap) {
    const struct {
        bool high;
        bool halfSize;
        bool upsample;
        uint iterations;
        size_t draws;
        const char* result;
    } cases[] = {
        {true, false, true, 0, 1, "Deferred - Lightmap High"},
        {true, false, true, 4, 9, "Deferred - Lightmap High"},
        {true, true, true, 0, 2, "Deferred - Lightmap High"},
        {true, true, true, 4, 10, "Deferred - Lightmap High"},
        {true, true, false, 4, 9, "Deferred - Lightmap Half"},
        {true, false, false, 4, 9, "Deferred - Lightmap High"},
        {false, false, true, 0, 2, "Deferred - Lightmap Low"},
        {false, false, true, 4, 10, "Deferred - Lightmap Low"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.high ? "high" : "low") + (c.halfSize ? " at half size, " : ", ") +
                     (c.upsample ? "" : "no upsample, ") + std::to_string(c.iterations));
        DeferredBench bench(Vector2i(160, 120));
        IGraphics& graphics = bench.mGraphics;
        FrameTargets targets;
        AmbientOcclusion occlusion(targets);
        occlusion.SetHighAtHalfSize(c.halfSize);
        occlusion.SetUpsampleHalfSize(c.upsample);
        ITexture* depth = graphics.GetTexture("Depth");
        ITexture* normal = graphics.GetTexture("Normal");
        const ITexture* result = c.high ? occlusion.DrawSSAOHigh(graphics, depth, normal, c.iterations)
                                        : occlusion.DrawSSAOLow(graphics, depth, normal, c.iterations);
        ASSERT_NE(result, nullptr);
        EXPECT_STREQ(result->GetName().GetBuffer(), c.result);
        EXPECT_EQ(bench.mGraphics.Events({"draw"}).size(), c.draws);
    }
}

// What each pass reads on which unit.
TEST(AmbientOcclusion, PassesReadTheirInputsOnTheirUnits) {
    DeferredBench bench(Vector2i(160, 120));
    IGraphics& graphics = bench.mGraphics;
    FrameTargets targets;
    AmbientOcclusion occlusion(targets);
    ITexture* depth = graphics.GetTexture("Depth");
    ITexture* normal = graphics.GetTexture("Normal");
    occlusion.DrawSSAOLow(graphics, depth, normal, 1);
    EXPECT_EQ(bench.mGraphics.Events({"texture 0", "texture 1", "texture 2", "shader", "draw"}),
              (Events{"texture 2 none", "texture 1 none", "texture 0 none",  // no material
                      "texture 0 Depth", "shader Deferred/encodeLinearDepth", "draw quad",
                      "texture 0 Deferred - SSAO Linear Depth", "texture 1 Normal",
                      "texture 2 Deferred - Random Offset", "shader Deferred/SSAO - Linear",
                      "draw quad",
                      "texture 0 Deferred - Lightmap Low", "shader Blur/evenH", "draw quad",
                      "texture 0 Deferred - SSAO Blur Low", "shader Blur/evenV", "draw quad"}));
    bench.mGraphics.mEvents.clear();
    occlusion.DrawSSAOHigh(graphics, depth, normal, 1);
    EXPECT_EQ(bench.mGraphics.Events({"texture 0", "texture 1", "texture 2", "shader", "draw"}),
              (Events{"texture 2 none", "texture 1 none", "texture 0 none",
                      "texture 0 Depth", "texture 1 Normal", "texture 2 Deferred - Random Offset",
                      "shader Deferred/SSAO - Depth", "draw quad",
                      "texture 0 Deferred - Lightmap High", "texture 1 Normal", "shader Blur/depthH",
                      "draw quad",
                      "texture 0 Deferred - SSAO Blur High", "texture 1 Normal", "shader Blur/depthV",
                      "draw quad"}));
    bench.mGraphics.mEvents.clear();
    occlusion.SetHighAtHalfSize(true);
    occlusion.DrawSSAOHigh(graphics, depth, normal, 1);
    EXPECT_EQ(bench.mGraphics.Events({"texture 0", "texture 1", "texture 2", "shader", "draw"}),
              (Events{"texture 2 none", "texture 1 none", "texture 0 none",
                      "texture 0 Depth", "texture 1 Normal", "texture 2 Deferred - Random Offset",
                      "shader Deferred/SSAO - Depth", "draw quad",
                      "texture 0 Deferred - Lightmap Half", "texture 1 Normal", "shader Blur/depthH",
                      "draw quad",
                      "texture 0 Deferred - SSAO Blur Half", "texture 1 Normal", "shader Blur/depthV",
                      "draw quad",
                      "texture 0 Deferred - Lightmap Half", "texture 1 Depth", "texture 2 Normal",
                      "shader Blur/upsample", "draw quad"}));
}

// Every pattern is a tile of the same kind; the engine's (0) is fixed, and
// the others are not copies of it or of each other.
TEST(AmbientOcclusion, RandomOffsetsAreUnitVectorsWithLengthFactorsFromAFixedSequence) {
    const RandomOffsetTexels engine = MakeRandomOffsetTexels();
    EXPECT_EQ(std::vector<int>(engine.begin(), engine.begin() + 8),
              (std::vector<int>{205, 105, 226, 150, 85, 64, 230, 121}));
    EXPECT_EQ(MakeRandomOffsetTexels(0), engine);
    const RandomOffsetTexels second = MakeRandomOffsetTexels(1);
    const RandomOffsetTexels last = MakeRandomOffsetTexels(1000);
    EXPECT_NE(second, engine);
    EXPECT_NE(last, engine);
    EXPECT_NE(last, second);
    for (const RandomOffsetTexels* texels : {&engine, &second, &last}) {
        for (size_t texel = 0; texel < texels->size(); texel += 4) {
            float length = 0.0f;
            for (size_t channel = 0; channel < 3; ++channel) {
                const float component = (*texels)[texel + channel] / 255.0f * 2.0f - 1.0f;
                length += component * component;
            }
            // Each component is rounded to 1/255 of the 0-1 range: 1/127.5 here.
            ASSERT_NEAR(std::sqrt(length), 1.0f, 0.02f) << "texel " << texel / 4;
            ASSERT_GE((*texels)[texel + 3], 26) << "texel " << texel / 4;
        }
    }
}

// A tool that picks another pattern after the tile was made gets it made
// again, and means gathered with the old tile start over.
TEST(AmbientOcclusion, AnotherRandomOffsetPatternRemakesTheTileAndStartsTheMeansOver) {
    DeferredBench bench(Vector2i(160, 120));
    bench.Read(Fixture::CubeScene("Directional Light = D\n{\nRotation = 0 1 -1\n}\n"));
    AmbientOcclusion& occlusion = bench.mPipeline.GetAmbientOcclusion();
    const OcclusionHistory& means = occlusion.GetFullHistory();
    // A still camera's first frames are at half size; then the full-size
    // means gather.
    for (uint frame = 0; frame < AmbientOcclusion::kStillFramesBeforeFullSize + 4; ++frame)
        bench.Frame(true);
    ASSERT_GE(means.GetFramesKept(), 2u);
    const auto uploads = [&bench] {
        const std::vector<std::string> calls = bench.mDevice.TakeCalls();
        return std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("TexImage2D", 0) == 0 && call.find("32, 32") != std::string::npos;
        });
    };
    // The tile goes to the device as the next frame binds it.
    bench.mDevice.ClearCalls();
    occlusion.SetRandomOffsetPattern(0);
    bench.Frame(true);
    EXPECT_EQ(uploads(), 0);
    EXPECT_GT(means.GetFramesKept(), 2u);
    occlusion.SetRandomOffsetPattern(2);
    bench.Frame(true);
    EXPECT_EQ(uploads(), 1);
    EXPECT_EQ(means.GetFramesKept(), 1u);
}

TEST(AmbientOcclusion, TheRandomOffsetTextureIsMadeUnlessAlreadyValid) {
    FrameTargets targets;
    {
        DeferredBench bench(Vector2i(160, 120));
        ITexture* made = AmbientOcclusion(targets).GetRandomOffsetTexture(bench.mGraphics);
        EXPECT_EQ(made->GetSize(), Vector2i(32, 32));
        EXPECT_EQ(made->GetFiltering(), ITexture::Filter::Nearest);
        EXPECT_EQ(made->GetWrapMode(), ITexture::WrapMode::Repeat);
    }
    // An image file of that name, found when the texture was made, wins.
    DeferredBench bench(Vector2i(160, 120));
    ITexture* texture = bench.mGraphics.GetTexture("Deferred - Random Offset");
    const unsigned char pixels[2 * 2 * 4] = {};
    ASSERT_TRUE(texture->Set(pixels, 2, 2, 1, ITexture::Format::RGBA, ITexture::Format::RGBA));
    EXPECT_EQ(AmbientOcclusion(targets).GetRandomOffsetTexture(bench.mGraphics), texture);
    EXPECT_EQ(texture->GetSize(), Vector2i(2, 2));
}

}  // namespace
}  // namespace Qx
