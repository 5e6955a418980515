#include "tools/occlusion/OcclusionSession.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>

#include "deferred/DeferredPipeline.h"
#include "foundation/File.h"
#include "gl/GLApi.h"
#include "platform/IWindow.h"
#include "render/IGraphics.h"
#include "scene/Camera.h"
#include "scene/Core.h"
#include "scene/Root.h"
#include "tools/capture/FrameTimes.h"
#include "tools/occlusion/EngineClock.h"
#include "tools/occlusion/OcclusionOptions.h"
#include "viewer/StageLoader.h"

namespace Qx::Occlusion {
namespace {

namespace fs = std::filesystem;
using OpenGL::GL;
using Clock = std::chrono::steady_clock;

// The texture's level 0 as floats, `channels` per texel, bottom row first.
// The texture binding of the active unit is put back, so the controller's
// record of it stays true.
std::vector<float> ReadTexture(const ITexture* texture, GLenum format, int channels) {
    const Vector2i size = texture->GetSize();
    std::vector<float> values(size_t(size.x) * size_t(size.y) * size_t(channels));
    GLint bound = 0, alignment = 4;
    GL().GetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GL().GetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    GL().PixelStorei(GL_PACK_ALIGNMENT, 1);
    GL().BindTexture(GL_TEXTURE_2D, texture->GetTextureID());
    GL().GetTexImage(GL_TEXTURE_2D, 0, format, GL_FLOAT, values.data());
    GL().BindTexture(GL_TEXTURE_2D, GLuint(bound));
    GL().PixelStorei(GL_PACK_ALIGNMENT, alignment);
    return values;
}

// `source` (w × h) sampled at the centres of a `width` × `height` grid with
// bilinear filtering and clamped edges, as the lights sample a smaller map.
std::vector<float> Upsample(const std::vector<float>& source, int w, int h, int width, int height) {
    std::vector<float> result(size_t(width) * size_t(height));
    auto at = [&](int x, int y) {
        return source[size_t(std::clamp(y, 0, h - 1)) * size_t(w) + size_t(std::clamp(x, 0, w - 1))];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float u = (float(x) + 0.5f) * float(w) / float(width) - 0.5f;
            const float v = (float(y) + 0.5f) * float(h) / float(height) - 0.5f;
            const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
            const float fu = u - float(x0), fv = v - float(y0);
            const float bottom = at(x0, y0) * (1.0f - fu) + at(x0 + 1, y0) * fu;
            const float top = at(x0, y0 + 1) * (1.0f - fu) + at(x0 + 1, y0 + 1) * fu;
            result[size_t(y) * size_t(width) + size_t(x)] = bottom * (1.0f - fv) + top * fv;
        }
    return result;
}

// The method drawn as a frame draws it; the light map it leaves.
const ITexture* DrawMethod(Method method, IGraphics& graphics, DeferredPipeline& pipeline) {
    const DeferredPipeline::HighOcclusion chosen = pipeline.GetHighOcclusion();
    const DeferredPipeline::Settings settings = pipeline.GetSettings();
    using HighOcclusion = DeferredPipeline::HighOcclusion;
    pipeline.SetHighOcclusion(method == Method::Classic   ? HighOcclusion::Classic
                              : method == Method::Horizon ? HighOcclusion::Horizon
                                                          : HighOcclusion::Bitmask);
    // The horizon search is measured as the pipeline first drew it, so its
    // row is the state the sector masks and the fast settings replaced.
    if (method == Method::HighOriginal || method == Method::Horizon)
        pipeline.UseSettings(DeferredPipeline::Settings::Original);
    // The low quality keeps its result while the frame stays the same: each
    // run is timed drawing it.
    if (method == Method::Low) pipeline.GetAmbientOcclusion().ForgetLowResult();
    const ITexture* lightMap = pipeline.DrawOcclusion(graphics, method != Method::Low);
    pipeline.UseSettings(settings);
    pipeline.SetHighOcclusion(chosen);
    return lightMap;
}

}  // namespace

OcclusionSession::Settings OcclusionSession::SettingsFor(const OcclusionOptions& options) {
    Settings settings;
    settings.mDocument = options.mDocument;
    settings.mModel = options.mModel;
    settings.mResources = options.mResources;
    settings.mSize = options.mSize;
    settings.mTimingRuns = options.mTimingRuns;
    settings.mPattern = options.mPattern;
    return settings;
}

const char* GetMethodName(Method method) {
    switch (method) {
        case Method::Low: return "low";
        case Method::High: return "high";
        case Method::HighOriginal: return "high-orig";
        case Method::Horizon: return "horizon";
        case Method::HighMoving: return "high-moving";
        case Method::Classic: return "baseline";
    }
    return "";
}

bool OcclusionSession::LoadDocument(std::string& error) {
    std::error_code failure;
    const fs::path document = fs::absolute(mSettings.mDocument, failure);
    if (failure || !fs::is_regular_file(document)) {
        error = "cannot read the document '" + mSettings.mDocument + "'";
        return false;
    }
    const fs::path folder =
        mSettings.mResources.empty() ? document.parent_path() : fs::absolute(mSettings.mResources);
    if (!SetWorkingDirectory(folder.c_str())) {
        error = "cannot enter the folder '" + folder.string() + "'";
        return false;
    }
    if (mApp.Load(String("%s", document.c_str()))) return true;
    error = "cannot read the document '" + mSettings.mDocument + "'";
    return false;
}

bool OcclusionSession::LoadModel(std::string& error) {
    const std::string resources =
        mSettings.mResources.empty() ? Viewer::FindEngineResources() : fs::absolute(mSettings.mResources).string();
    if (resources.empty()) {
        error = "cannot find the engine's resources from the program's location";
        return false;
    }
    Viewer::PreparedModel prepared;
    if (!Viewer::PrepareModel(mSettings.mModel, prepared, error)) {
        error = "refused the model '" + mSettings.mModel + "': " + error;
        return false;
    }
    Import::BuildReport report;
    if (Viewer::OpenStage(mApp, resources, prepared, report, error)) return true;
    error = "cannot show the model '" + mSettings.mModel + "': " + error;
    return false;
}

bool OcclusionSession::Open(const Settings& settings, std::string& error) {
    mSettings = settings;
    mApp.SetMode(TestApp::High);
    if (!(settings.mModel.empty() ? LoadDocument(error) : LoadModel(error))) return false;
    IWindow* window = mApp.GetCore()->GetWindow();
    if (!window || window->GetStyle() == IWindow::Undefined) {
        error = "the document opened no window";
        return false;
    }
    window->SetSize(settings.mSize);
    window->SetStyle(IWindow::Normal);
    if (window->GetSize() != settings.mSize) {
        error = "the display did not give the window size asked for";
        return false;
    }
    if (!mApp.GetCamera()) {
        error = "the document has no \"Default Camera\"";
        return false;
    }
    mTriangles.CopyMeshes(*mApp.GetCore()->GetRoot());
    mApp.GetPipeline().GetAmbientOcclusion().SetRandomOffsetPattern(settings.mPattern);
    return true;
}

bool OcclusionSession::PlaceCamera(const Pose& pose, std::string&) {
    Scene::Camera* camera = mApp.GetCamera();
    camera->SetRelativePosition(pose.mPosition);
    camera->SetRelativeRotation(pose.mRotation);
    return true;
}

bool OcclusionSession::Measure(const Pose& pose, const std::vector<Method>& methods,
                               GeometryBuffers& buffers, std::vector<MethodResult>& results,
                               std::string& error) {
    PlaceCamera(pose, error);
    DeferredPipeline& pipeline = mApp.GetPipeline();
    // Each pose is measured from an empty history: what the last pose left
    // would reproject onto this one.
    pipeline.GetAmbientOcclusion().ForgetFrames();
    // The normals view leaves the geometry buffers as the geometry pass
    // wrote them: the combine would draw the picture over the normals.
    pipeline.SetDebugView(DebugView::Normals);
    for (unsigned frame = 0; frame <= mSettings.mWarmUpFrames; ++frame) {
        AdvanceEngineClock();
        if (!mApp.StartFrame()) {
            error = "the window was closed";
            return false;
        }
        mApp.RenderFrame();
        if (frame == mSettings.mWarmUpFrames) {
            if (!ReadGeometry(buffers, error)) {
                mApp.FinishFrame();
                return false;
            }
            std::vector<Method> still;
            for (Method method : methods)
                if (method != Method::HighMoving) still.push_back(method);
            std::vector<MethodResult> stillResults = Run(still);
            for (Method method : methods) {
                if (method != Method::HighMoving) {
                    results.push_back(std::move(stillResults.front()));
                    stillResults.erase(stillResults.begin());
                } else {
                    results.emplace_back();
                    results.back().mMethod = Method::HighMoving;
                }
            }
        }
        mApp.FinishFrame();
    }
    for (MethodResult& result : results)
        if (result.mMethod == Method::HighMoving && !RunMoving(pose, result, error)) return false;
    // The camera back where the geometry buffers were read.
    PlaceCamera(pose, error);
    return true;
}

// The camera turns about the point it orbits, a degree a frame, as a mouse
// drag turns it, and the last frame is the pose's.
bool OcclusionSession::RunMoving(const Pose& pose, MethodResult& result, std::string& error) {
    constexpr int kFrames = 16;
    constexpr float kRadiansPerFrame = 3.14159265f / 180.0f;
    IGraphics& graphics = *mApp.GetCore()->GetGraphics();
    DeferredPipeline& pipeline = mApp.GetPipeline();
    pipeline.GetAmbientOcclusion().ForgetFrames();
    FrameTimes times;
    result.mMethod = Method::HighMoving;
    for (int frame = kFrames; frame >= 0; --frame) {
        PlaceCamera(pose, error);
        mApp.GetCamera()->Turn(Vector2f(-float(frame) * kRadiansPerFrame, 0.0f));
        AdvanceEngineClock();
        if (!mApp.StartFrame()) {
            error = "the window was closed";
            return false;
        }
        mApp.RenderFrame();
        GL().Finish();
        const Clock::time_point start = Clock::now();
        const ITexture* lightMap = DrawMethod(Method::High, graphics, pipeline);
        GL().Finish();
        times.Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        if (frame == 0) result.mOcclusion = ReadOcclusion(lightMap);
        mApp.FinishFrame();
    }
    result.mMilliseconds = times.GetMedian();
    result.mSpread = times.GetMaximum() - times.GetMinimum();
    return true;
}

bool OcclusionSession::ReadGeometry(GeometryBuffers& buffers, std::string& error) {
    IGraphics& graphics = *mApp.GetCore()->GetGraphics();
    const FrameTargets& targets = mApp.GetPipeline().GetTargets();
    const ITexture* depth = targets.GetTexture(FrameTexture::Depth);
    const ITexture* normal = targets.GetTexture(FrameTexture::Normal);
    if (!depth || !normal || depth->GetSize() != mSettings.mSize) {
        error = "the deferred frame left no depth and normal buffers of the window's size";
        return false;
    }
    buffers.mWidth = mSettings.mSize.x;
    buffers.mHeight = mSettings.mSize.y;
    buffers.mDepth = ReadTexture(depth, GL_DEPTH_COMPONENT, 1);
    buffers.mNormals = ReadTexture(normal, GL_RGB, 3);
    buffers.mProjection = graphics.GetProjectionMatrix();
    buffers.mInverseView = graphics.GetInverseViewMatrix();
    return true;
}

// The methods take turns, run by run, so a change in the machine's load
// (the cores are shared) weighs on each of them alike. The high quality
// and the horizon search draw into the same targets: each result is read
// as soon as its last run has drawn it.
std::vector<MethodResult> OcclusionSession::Run(const std::vector<Method>& methods) {
    IGraphics& graphics = *mApp.GetCore()->GetGraphics();
    std::vector<MethodResult> results(methods.size());
    std::vector<FrameTimes> times(methods.size());
    // The first run builds the methods' shaders and targets; on the software
    // rasterizer the second can still pay for code the device generates for
    // the state the first left (a new target's textures), so neither counts.
    // The high quality's first frames of a still camera search at half
    // size: they go untimed too, so its timed runs are all full-size ones.
    const unsigned untimed = std::max(2u, 1u + AmbientOcclusion::kStillFramesBeforeFullSize);
    const unsigned runs = untimed + mSettings.mTimingRuns;
    for (unsigned run = 0; run < runs; ++run)
        for (size_t k = 0; k < methods.size(); ++k) {
            GL().Finish();
            const Clock::time_point start = Clock::now();
            const ITexture* lightMap = DrawMethod(methods[k], graphics, mApp.GetPipeline());
            GL().Finish();
            if (run >= untimed)
                times[k].Add(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (run + 1 == runs && methods[k] != Method::High)
                results[k].mOcclusion = ReadOcclusion(lightMap);
        }
    // The high quality's means fill up over frames: it is timed on frames
    // that search (the full-size ones of a camera held still; the moving
    // row times the half-size ones) and read once they are full, as a
    // camera held still shows it.
    for (size_t k = 0; k < methods.size(); ++k) {
        if (methods[k] != Method::High) continue;
        for (unsigned run = runs; run < AmbientOcclusion::kFramesUntilHeld; ++run)
            DrawMethod(methods[k], graphics, mApp.GetPipeline());
        results[k].mOcclusion = ReadOcclusion(DrawMethod(methods[k], graphics, mApp.GetPipeline()));
    }
    for (size_t k = 0; k < methods.size(); ++k) {
        results[k].mMethod = methods[k];
        results[k].mMilliseconds = times[k].GetMedian();
        results[k].mSpread = times[k].GetMaximum() - times[k].GetMinimum();
    }
    return results;
}

ScalarImage OcclusionSession::ReadOcclusion(const ITexture* lightMap) const {
    const Vector2i size = lightMap->GetSize();
    std::vector<float> values = ReadTexture(lightMap, GL_RED, 1);
    if (size != mSettings.mSize) values = Upsample(values, size.x, size.y, mSettings.mSize.x, mSettings.mSize.y);
    ScalarImage occlusion(mSettings.mSize.x, mSettings.mSize.y);
    occlusion.mValues = std::move(values);
    return occlusion;
}

std::vector<Vector3f> OcclusionSession::GetWorldTriangles() const {
    return mTriangles.GetWorldTriangles(*mApp.GetCore()->GetRoot());
}

}  // namespace Qx::Occlusion
