// One pose of a document rendered by the engine for the occlusion tests:
// the methods' results, the surface the frame shows and a tracer of its
// triangles, so a test can hold the engine's figures against the reference
// pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "tools/occlusion/OcclusionSession.h"
#include "tools/occlusion/ReferenceTracer.h"
#include "tools/occlusion/SurfaceReconstruction.h"

namespace Qx::Occlusion {

struct RenderedPose {
    OcclusionSession mSession;
    std::vector<MethodResult> mResults;
    Surface mSurface;
    ReferenceTracer mTracer;

    // Renders `poseName` of the pose file with the document (resources from
    // the engine's own folder) at `size` and measures `methods` on it, on a
    // headless engine with the stepped clock the quality programs use.
    ::testing::AssertionResult Render(const std::string& document, const std::string& poses,
                                      const char* poseName, Vector2i size,
                                      std::initializer_list<Method> methods);
};

}  // namespace Qx::Occlusion
