/*
 * Takes one pose from its file to a frame that can be compared with the reference. The surface and
 * the tracer both come from the session that measured the methods, so their pixels and triangles
 * belong together. The first step that fails ends the run with its message.
 */
#include "tests/occlusion/gl/RenderedPose.h"

#include "tools/occlusion/EngineClock.h"
#include "tools/occlusion/PoseList.h"

namespace Qx::Occlusion {

::testing::AssertionResult RenderedPose::Render(const std::string& document,
                                                const std::string& poses, const char* poseName,
                                                Vector2i size,
                                                std::initializer_list<Method> methods) {
    PrepareHeadlessEngine();
    std::string error;
    Pose pose;
    // The pose is looked up before the session opens, so a wrong name fails without loading the
    // document.
    if (!FindPose(poses, poseName, pose, error)) return ::testing::AssertionFailure() << error;
    OcclusionSession::Settings settings;
    settings.mDocument = document;
    settings.mResources = QX_RESOURCES_DIR;
    settings.mSize = size;
    settings.mTimingRuns = 1;
    if (!mSession.Open(settings, error)) return ::testing::AssertionFailure() << error;
    GeometryBuffers buffers;
    if (!mSession.Measure(pose, methods, buffers, mResults, error))
        return ::testing::AssertionFailure() << error;
    // The buffers are local and filled by Measure, so the surface has to be rebuilt from them
    // here.
    mSurface = ReconstructSurface(buffers);
    if (!mTracer.Build(mSession.GetWorldTriangles()))
        return ::testing::AssertionFailure() << "the tracer could not take the scene's triangles";
    return ::testing::AssertionSuccess();
}

}  // namespace Qx::Occlusion
