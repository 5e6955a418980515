// The engine's high-quality occlusion across the creases of the
// demonstration's gears, against the traced reference. Where two faces meet
// at a crease the depth runs on unbroken, so only the normals tell the
// blur that the faces' occlusion differs: the side of a tooth lies in the
// shade of the next tooth, its top is open.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "tests/occlusion/gl/RenderedPose.h"

namespace Qx::Occlusion {
namespace {

const Vector2i kSize(512, 384);

// Pairs of covered pixels side by side (across or up) whose surfaces turn
// by more than 60° at nearly the same distance: a crease, not an outline.
std::vector<std::pair<size_t, size_t>> CreasePairs(const Surface& surface) {
    std::vector<std::pair<size_t, size_t>> pairs;
    const ScalarImage& distance = surface.mViewDistance;
    for (int y = 0; y + 1 < kSize.y; ++y) {
        for (int x = 0; x + 1 < kSize.x; ++x) {
            const size_t pixel = size_t(y) * kSize.x + x;
            if (!distance.mCovered[pixel]) continue;
            for (const size_t other : {pixel + 1, pixel + kSize.x}) {
                if (!distance.mCovered[other]) continue;
                const float step = std::fabs(distance.mValues[other] - distance.mValues[pixel]);
                const float turn = Dot(surface.mPoints[pixel].mNormal, surface.mPoints[other].mNormal);
                if (step < 0.01f * distance.mValues[pixel] && turn < 0.5f)
                    pairs.push_back({pixel, other});
            }
        }
    }
    return pairs;
}

// Across the creases the reference's visibility steps by 0.15 on average.
// Blurred by depth alone the engine's stepped by 0.02 to 0.03 at full size
// and 0.06 at half size (a sixth to a third of it): each face took on the
// other's occlusion. With the normals weighed as well, 0.09 to 0.10 at
// full size and 0.15 at half size.
TEST(CreaseOcclusion, TheFacesOfTheGearsKeepTheirOwnOcclusion) {
    RenderedPose frame;
    ASSERT_TRUE(frame.Render(QX_RESOURCES_DIR "/SSAO.txt", QX_RESOURCES_DIR "/OcclusionPoses.txt", "gears",
                             kSize, {Method::High, Method::HighOriginal, Method::HighMoving}));
    const Surface& surface = frame.mSurface;
    const ReferenceTracer& tracer = frame.mTracer;
    const std::vector<MethodResult>& results = frame.mResults;

    const auto pairs = CreasePairs(surface);
    ASSERT_GT(pairs.size(), 1000u) << "the pose no longer shows the gears' creases";
    TraceSettings trace;
    trace.mSamples = 1024;
    double referenceSteps = 0.0;
    std::vector<double> engineSteps(results.size(), 0.0);
    for (const auto& [pixel, other] : pairs) {
        referenceSteps +=
            std::fabs(tracer.Visibility(surface.mPoints[pixel], uint32_t(pixel), trace) -
                      tracer.Visibility(surface.mPoints[other], uint32_t(other), trace));
        for (size_t m = 0; m < results.size(); ++m) {
            const std::vector<float>& values = results[m].mOcclusion.mValues;
            engineSteps[m] += std::fabs(values[pixel] - values[other]);
        }
    }
    for (size_t m = 0; m < results.size(); ++m) {
        SCOPED_TRACE(GetMethodName(results[m].mMethod));
        EXPECT_GT(engineSteps[m], 0.5 * referenceSteps);
    }
}

}  // namespace
}  // namespace Qx::Occlusion
