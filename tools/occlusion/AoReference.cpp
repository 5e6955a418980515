// qx_ao_reference: the ray-traced ground truth of the engine's ambient
// occlusion for one camera pose of a document. It renders the frame with the
// engine (same document, camera and size), takes the engine's own depth and
// normal buffers so both estimate occlusion at the same surface points, and
// traces cosine-distributed rays from each covered pixel against every
// triangle of the scene with Embree, on all cores, up to the occlusion
// shaders' radius and with their falloff. Writes a 16-bit grey PNG and the
// raw floats that qx_ao_quality compares against. Every ray that meets
// geometry is also told by where the frame has what it met (shown, hidden,
// undrawn or off screen: OccluderPlaces), and the program prints the mean
// share each kind closes and the figures of the reference with only the
// occluders on screen, or only the shown ones, counted: what screen space
// could reach.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "import/AssimpModelLoader.h"
#include "tools/cli/CommandLine.h"
#include "tools/occlusion/EngineClock.h"
#include "tools/occlusion/OcclusionOptions.h"
#include "tools/occlusion/OcclusionSession.h"
#include "tools/occlusion/QualityMetrics.h"
#include "tools/occlusion/ReferenceTracer.h"
#include "tools/occlusion/ScalarImageFile.h"
#include "tools/occlusion/SurfaceReconstruction.h"

namespace Qx::Occlusion {
namespace {

namespace fs = std::filesystem;

int Fail(const std::string& message) {
    std::fprintf(stderr, "qx_ao_reference: %s\n", message.c_str());
    return 1;
}

std::string Absolute(const std::string& path) {
    return path.empty() ? path : fs::absolute(path).string();
}

int Run(OcclusionOptions options) {
    // Paths are the caller's; the session moves into the document's folder.
    options.mOutput = Absolute(options.mOutput);
    options.mRaw = Absolute(options.mRaw);
    std::string error;
    Pose pose;
    if (!FindPose(options.mPoses, options.mPose, pose, error)) return Fail(error);
    OcclusionSession session;
    if (!session.Open(OcclusionSession::SettingsFor(options), error)) return Fail(error);
    GeometryBuffers buffers;
    std::vector<MethodResult> none;
    if (!session.Measure(pose, {}, buffers, none, error)) return Fail(error);
    const Surface surface = ReconstructSurface(buffers);

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    ReferenceTracer tracer;
    if (!tracer.Build(session.GetWorldTriangles())) return Fail("Embree refused the scene");
    std::vector<SurfacePoint> points;
    std::vector<size_t> pixels;
    for (size_t i = 0; i < surface.mPoints.size(); ++i)
        if (surface.mViewDistance.mCovered[i]) {
            points.push_back(surface.mPoints[i]);
            pixels.push_back(i);
        }
    TraceSettings settings;
    settings.mSamples = options.mSamples;
    settings.mThreads = options.mThreads;
    const OccluderPlaces places(buffers, surface.mViewDistance);
    const std::vector<ClosedShares> closed = tracer.Closed(points, settings, &places);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();

    // The reference, and what it would be if only the occluders the frame
    // has on screen counted (shown or hidden behind what is shown), or only
    // those it shows: the best a screen-space method could do that guessed
    // everything hidden right, or read the depth buffer perfectly and
    // guessed nothing.
    ScalarImage reference(buffers.mWidth, buffers.mHeight, 1.0f);
    reference.mCovered = surface.mViewDistance.mCovered;
    ScalarImage onScreen = reference, shown = reference;
    // Summed in double: a float sum over a million pixels loses the fourth
    // decimal of the mean.
    double shownSum = 0.0, hiddenSum = 0.0, undrawnSum = 0.0, offScreenSum = 0.0;
    for (size_t k = 0; k < pixels.size(); ++k) {
        const ClosedShares& c = closed[k];
        reference.mValues[pixels[k]] = 1.0f - c.mTotal;
        onScreen.mValues[pixels[k]] = 1.0f - c.mShown - c.mHidden;
        shown.mValues[pixels[k]] = 1.0f - c.mShown;
        shownSum += c.mShown;
        hiddenSum += c.mHidden;
        undrawnSum += c.mUndrawn;
        offScreenSum += c.mOffScreen;
    }
    if (!options.mOutput.empty() && !SaveGreyPicture(options.mOutput, reference))
        return Fail("cannot write '" + options.mOutput + "'");
    if (!options.mRaw.empty() && !SaveScalarImage(options.mRaw, reference))
        return Fail("cannot write '" + options.mRaw + "'");

    std::printf("Pose: %s\n", pose.mName.c_str());
    std::printf("Size: %d x %d\n", buffers.mWidth, buffers.mHeight);
    std::printf("Triangles: %zu (meshes missed: %zu)\n", tracer.GetTriangleCount(),
                session.GetMissedMeshes());
    std::printf("Covered pixels: %zu\n", points.size());
    std::printf("Rays per pixel: %u, radius %.2f, falloff from %.2f\n", settings.mSamples,
                settings.mRadius, settings.mFalloffStart * settings.mRadius);
    std::printf("Trace time: %.3f s (%.1f million rays per second)\n", seconds,
                double(points.size()) * settings.mSamples / seconds * 1e-6);
    if (!options.mOutput.empty()) std::printf("Picture: %s\n", options.mOutput.c_str());
    if (!options.mRaw.empty()) std::printf("Raw: %s\n", options.mRaw.c_str());
    const double count = double(std::max<size_t>(points.size(), 1));
    std::printf("Closed, mean over the covered pixels: %.4f by occluders shown, %.4f hidden, "
                "%.4f undrawn, %.4f off screen\n",
                shownSum / count, hiddenSum / count, undrawnSum / count, offScreenSum / count);
    const FigureMasks masks = MakeFigureMasks(reference, surface);
    for (const auto& [name, bound] : {std::pair{"on-screen", &onScreen}, std::pair{"shown", &shown}}) {
        const Figures figures = Measure(reference, *bound, masks);
        std::printf("Row: %s %s %.4f %.5f - %.3f %.4f - -\n", pose.mName.c_str(), name,
                    figures.mSimilarity, figures.mError, figures.mBandRatio, figures.mOpenFloor);
    }
    return 0;
}

}  // namespace
}  // namespace Qx::Occlusion

int main(int argc, char** argv) {
    using Qx::Occlusion::OcclusionOptions;
    const OcclusionOptions::Program program = OcclusionOptions::Program::Reference;
    // Model files of other formats load through Assimp, like the engine's own.
    Qx::Import::RegisterImportedModelLoader();
    OcclusionOptions options;
    std::string error;
    const bool parsed = options.Parse(program, {argv + 1, argv + argc}, error);
    int exitCode = 0;
    if (!Qx::CommandLine::ShouldRun("qx_ao_reference", parsed, options.mHelp, error,
                                    OcclusionOptions::GetUsage(program), exitCode))
        return exitCode;
    Qx::Occlusion::PrepareHeadlessEngine();
    return Qx::Occlusion::Run(options);
}
