#pragma once

#include <vector>

#include "foundation/Matrix44.h"
#include "foundation/Vector3f.h"
#include "tools/occlusion/ReferenceTracer.h"
#include "tools/occlusion/ScalarImage.h"

namespace Qx::Occlusion {

// What the engine's geometry pass left for one frame: the window-space depth
// (0 near to 1 far; 1 where nothing was drawn), the view-space normals as
// stored (n × 0.5 + 0.5, three floats a pixel), both bottom row first, and
// the camera's matrices.
struct GeometryBuffers {
    int mWidth = 0;
    int mHeight = 0;
    std::vector<float> mDepth;
    std::vector<float> mNormals;
    Matrix44 mProjection;
    Matrix44 mInverseView;
};

// The frame's surface points in world space, as the occlusion shaders see
// them: each covered pixel's centre unprojected at its depth through the
// projection matrix, its stored normal turned into the world. Points of
// uncovered pixels are left at the origin and marked uncovered in
// `viewDistance`, which holds each covered pixel's distance along the view
// axis.
struct Surface {
    std::vector<SurfacePoint> mPoints;
    ScalarImage mViewDistance;
};

Surface ReconstructSurface(const GeometryBuffers& buffers);

}  // namespace Qx::Occlusion
