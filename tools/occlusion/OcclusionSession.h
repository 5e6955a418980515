#pragma once

#include <string>
#include <vector>

#include "app/TestApp.h"
#include "foundation/Vector2i.h"
#include "tools/occlusion/PoseList.h"
#include "tools/occlusion/ScalarImage.h"
#include "tools/occlusion/SceneTriangles.h"
#include "tools/occlusion/SurfaceReconstruction.h"

namespace Qx::Occlusion {

struct OcclusionOptions;

// The occlusions a frame can be measured with. HighOriginal is the high
// quality with the pipeline's original settings (full size, four blur
// iterations), whatever the document chose; Horizon the height-field search
// the sector masks replaced, with those original settings too. High is read
// once its means over frames are full (the camera held still);
// HighMoving is the high quality of a frame in the middle of an orbit that
// passes through the pose, every frame before it turning the camera.
enum class Method { Low, High, HighOriginal, Horizon, HighMoving, Classic };
const char* GetMethodName(Method method);

// One method's result on a frame: its occlusion as the lights read it
// (blurred; the low quality brought to full size with the same bilinear
// filtering the lights sample it with) and the median time of its passes
// with the spread of the timed runs (slowest minus fastest).
struct MethodResult {
    Method mMethod = Method::High;
    ScalarImage mOcclusion;
    double mMilliseconds = 0.0;
    double mSpread = 0.0;
};

// The demonstration's engine (the same core and TestApp frame steps as the
// program) opened on a document at a fixed size, to render fixed camera
// poses and read back what the occlusion passes see and produce. The
// program calls PrepareHeadlessEngine (EngineClock.h) before making one.
class OcclusionSession {
public:
    struct Settings {
        std::string mDocument;
        // The working folder while the document is read; empty takes the
        // document's own folder (for a model, the engine's resources found
        // from the program's location).
        std::string mResources;
        Vector2i mSize{1024, 768};
        // Frames drawn at a new pose before the measured one: the first
        // builds shaders and uploads textures.
        unsigned mWarmUpFrames = 2;
        // Runs of each method's passes timed on the measured frame.
        unsigned mTimingRuns = 5;
        // A model file shown on the viewer's stage, framed as qx_view frames
        // it, instead of the document.
        std::string mModel;
        // The random-offset texture's pattern (AmbientOcclusion::
        // SetRandomOffsetPattern): 0 is the one the engine draws with.
        unsigned mPattern = 0;
    };
    // The settings a quality program's command line asks for.
    static Settings SettingsFor(const OcclusionOptions& options);

    // Loads the document (or the model on its stage), sizes the window and
    // copies the scene's meshes before any frame uploads them. False with
    // the reason in `error`.
    bool Open(const Settings& settings, std::string& error);
    // Places the camera, renders, and reads the geometry buffers and each
    // method's occlusion from the measured frame.
    bool Measure(const Pose& pose, const std::vector<Method>& methods, GeometryBuffers& buffers,
                 std::vector<MethodResult>& results, std::string& error);
    // The scene's triangles in world space as the last frame placed them.
    std::vector<Vector3f> GetWorldTriangles() const;
    size_t GetMissedMeshes() const { return mTriangles.GetMissedMeshes(); }

private:
    bool LoadDocument(std::string& error);
    bool LoadModel(std::string& error);
    bool PlaceCamera(const Pose& pose, std::string& error);
    bool ReadGeometry(GeometryBuffers& buffers, std::string& error);
    // Each method's occlusion and the times of its passes, the methods
    // interleaved run by run.
    std::vector<MethodResult> Run(const std::vector<Method>& methods);
    // The high quality drawn frame by frame along an orbit that ends at the
    // pose; false when the window closed.
    bool RunMoving(const Pose& pose, MethodResult& result, std::string& error);
    ScalarImage ReadOcclusion(const ITexture* lightMap) const;

    Settings mSettings;
    TestApp mApp;
    SceneTriangles mTriangles;
};

}  // namespace Qx::Occlusion
