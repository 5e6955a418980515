#include <gtest/gtest.h>

#include "deferred/FrameTargets.h"
#include "deferred/PassState.h"
#include "gl/DeviceInfo.h"
#include "render/IRenderTarget.h"
#include "tests/app/DeferredBench.h"

namespace Qx {
namespace {

using Fixture::DeferredBench;

// The three stages after the geometry read its stencil, so they share its
// depth-stencil texture; the final picture overwrites the normals. The
// occlusion targets carry no depth or stencil: the stencil test the frame
// leaves on must not restrict them.
TEST(FrameTargets, StagesShareTheDepthStencilAndOcclusionTargetsHaveNone) {
    DeferredBench bench(Vector2i(160, 120));
    FrameTargets targets;
    targets.Prepare(bench.mGraphics);
    for (FrameTarget role : {FrameTarget::Geometry, FrameTarget::Lighting, FrameTarget::Final}) {
        SCOPED_TRACE(int(role));
        EXPECT_TRUE(targets.Get(role)->HasDepth());
        EXPECT_TRUE(targets.Get(role)->HasStencil());
    }
    for (FrameTarget role : {FrameTarget::LinearDepth, FrameTarget::LowLightMap,
                             FrameTarget::HighBlur, FrameTarget::ClassicLightMap}) {
        SCOPED_TRACE(int(role));
        EXPECT_TRUE(targets.Get(role)->HasColor());
        EXPECT_FALSE(targets.Get(role)->HasDepth());
        EXPECT_FALSE(targets.Get(role)->HasStencil());
    }
    EXPECT_STREQ(targets.GetTexture(FrameTexture::Normal)->GetName().GetBuffer(),
                 "Post Process - Normal");
    EXPECT_EQ(targets.Get(FrameTarget::HighLightMap)->GetBackgroundColor(),
              Color4f(1.0f, 1.0f, 1.0f, 1.0f));
}

// Before the device is known a target takes no colour attachment; the next
// Prepare makes up for it instead of leaving the target empty for good.
TEST(FrameTargets, AttachmentsRefusedBeforeTheDeviceIsKnownAreMadeLater) {
    DeferredBench bench(Vector2i(160, 120));
    const int attachments = OpenGL::DeviceInfo::mMaxColorAttachments;
    OpenGL::DeviceInfo::mMaxColorAttachments = 0;
    FrameTargets targets;
    targets.Prepare(bench.mGraphics);
    EXPECT_FALSE(targets.Get(FrameTarget::Geometry)->HasColor());
    OpenGL::DeviceInfo::mMaxColorAttachments = attachments;
    targets.Prepare(bench.mGraphics);
    for (uint role = 0; role < uint(FrameTarget::Count); ++role)
        EXPECT_TRUE(targets.Get(FrameTarget(role))->HasColor()) << role;
    EXPECT_EQ(targets.Get(FrameTarget::Geometry)->GetSize(), Vector2i(160, 120));
    EXPECT_EQ(targets.Get(FrameTarget::LowBlur)->GetSize(), Vector2i(40, 30));
}

// A pass state touches only what it names: the light kinds rely on the
// depth test and culling they set themselves staying as they are.
TEST(PassState, StatesLeftEmptyAreNotTouched) {
    DeferredBench bench(Vector2i(160, 120));
    IGraphics& graphics = bench.mGraphics;
    graphics.SetDepthTest(false);
    graphics.SetCulling(Culling::Front);
    PassState state;
    state.mBlending = Blending::Add;
    state.mStencilTest = true;
    state.Apply(graphics);
    EXPECT_EQ(graphics.GetBlending(), Blending::Add);
    EXPECT_TRUE(graphics.GetStencilTest());
    EXPECT_FALSE(graphics.GetDepthTest());
    EXPECT_EQ(graphics.GetCulling(), Culling::Front);
}

}  // namespace
}  // namespace Qx
