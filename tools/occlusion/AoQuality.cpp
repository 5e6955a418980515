// qx_ao_quality: how close the engine's ambient occlusion comes to the
// ray-traced reference (qx_ao_reference) for one camera pose. It renders
// the pose once and, on that frame's depth and normals, runs the low and
// high quality occlusion, the high quality with the original frame settings,
// the horizon search the high quality replaced and the classic baseline in
// the same process, then prints one line of figures per method and writes a picture of where
// they differ. scripts/ao-quality.sh runs it over the poses and prints the
// table.
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "import/AssimpModelLoader.h"
#include "tools/cli/CommandLine.h"
#include "tools/occlusion/ComparisonPicture.h"
#include "tools/occlusion/EngineClock.h"
#include "tools/occlusion/OcclusionOptions.h"
#include "tools/occlusion/OcclusionSession.h"
#include "tools/occlusion/QualityMetrics.h"
#include "tools/occlusion/ScalarImageFile.h"

namespace Qx::Occlusion {
namespace {

namespace fs = std::filesystem;

int Fail(const std::string& message) {
    std::fprintf(stderr, "qx_ao_quality: %s\n", message.c_str());
    return 1;
}

int Run(OcclusionOptions options) {
    options.mPicture = options.mPicture.empty() ? "" : fs::absolute(options.mPicture).string();
    std::string error;
    ScalarImage reference;
    if (!LoadScalarImage(options.mReference, reference))
        return Fail("cannot read the reference '" + options.mReference + "'");
    if (reference.mWidth != options.mSize.x || reference.mHeight != options.mSize.y)
        return Fail("the reference is not of the size asked for");
    Pose pose;
    if (!FindPose(options.mPoses, options.mPose, pose, error)) return Fail(error);
    OcclusionSession session;
    if (!session.Open(OcclusionSession::SettingsFor(options), error)) return Fail(error);
    GeometryBuffers buffers;
    std::vector<MethodResult> results;
    if (!session.Measure(pose, {Method::Low, Method::High, Method::HighOriginal, Method::Horizon,
                          Method::HighMoving, Method::Classic},
                         buffers, results, error))
        return Fail(error);
    const Surface surface = ReconstructSurface(buffers);
    if (surface.mViewDistance.mCovered != reference.mCovered)
        return Fail("the frame covers other pixels than the reference's: not the same frame");

    const FigureMasks masks = MakeFigureMasks(reference, surface);
    const double baselineError =
        MeanSquaredError(reference, results.back().mOcclusion, Coverage(reference));
    std::printf("Pose: %s (%zu covered pixels, %zu in the band, %zu open floor)\n", pose.mName.c_str(),
                CountSet(Coverage(reference)), CountSet(masks.mBand), CountSet(masks.mOpenFloor));
    std::vector<const ScalarImage*> pictures;
    for (MethodResult& result : results) {
        result.mOcclusion.mCovered = reference.mCovered;
        const Figures figures = Measure(reference, result.mOcclusion, masks);
        std::printf("Row: %s %s %.4f %.5f %.3f %.3f %.4f %.2f %.2f\n", pose.mName.c_str(),
                    GetMethodName(result.mMethod), figures.mSimilarity, figures.mError,
                    baselineError > 0.0 ? figures.mError / baselineError : NAN, figures.mBandRatio,
                    figures.mOpenFloor, result.mMilliseconds,
                    result.mSpread);
        pictures.push_back(&result.mOcclusion);
    }
    if (!options.mPicture.empty()) {
        ComparisonPicture picture;
        picture.Compose(reference, pictures, masks.mBand, masks.mOpenFloor);
        if (!picture.Save(options.mPicture)) return Fail("cannot write '" + options.mPicture + "'");
        std::printf("Picture: %s\n", options.mPicture.c_str());
    }
    return 0;
}

}  // namespace
}  // namespace Qx::Occlusion

int main(int argc, char** argv) {
    using Qx::Occlusion::OcclusionOptions;
    const OcclusionOptions::Program program = OcclusionOptions::Program::Quality;
    // Model files of other formats load through Assimp, like the engine's own.
    Qx::Import::RegisterImportedModelLoader();
    OcclusionOptions options;
    std::string error;
    const bool parsed = options.Parse(program, {argv + 1, argv + argc}, error);
    int exitCode = 0;
    if (!Qx::CommandLine::ShouldRun("qx_ao_quality", parsed, options.mHelp, error,
                                    OcclusionOptions::GetUsage(program), exitCode))
        return exitCode;
    Qx::Occlusion::PrepareHeadlessEngine();
    return Qx::Occlusion::Run(options);
}
