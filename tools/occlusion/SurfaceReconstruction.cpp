/*
 * Turns a frame's depth and normal buffers into world-space points that rays can start from. Each
 * drawn pixel is unprojected to view space, then its position and normal are carried into the
 * world by the inverse view matrix. Points and view distances share one pixel index, so the
 * coverage mask tells which points are valid.
 */
#include "tools/occlusion/SurfaceReconstruction.h"

namespace Qx::Occlusion {
namespace {

Vector3f TransformPoint(const Matrix44& matrix, const Vector3f& point) {
    const float* m = matrix.m;
    return Vector3f(m[0] * point.x + m[4] * point.y + m[8] * point.z + m[12],
                    m[1] * point.x + m[5] * point.y + m[9] * point.z + m[13],
                    m[2] * point.x + m[6] * point.y + m[10] * point.z + m[14]);
}

// Leaves out the translation, which must not affect a direction.
Vector3f TransformDirection(const Matrix44& matrix, const Vector3f& direction) {
    const float* m = matrix.m;
    return Vector3f(m[0] * direction.x + m[4] * direction.y + m[8] * direction.z,
                    m[1] * direction.x + m[5] * direction.y + m[9] * direction.z,
                    m[2] * direction.x + m[6] * direction.y + m[10] * direction.z);
}

// The same unprojection as the occlusion shaders': a perspective matrix
// maps view depth z to ndc.z = (−P[2][2] z − P[3][2]) / −z.
Vector3f ViewPosition(const Matrix44& projection, float u, float v, float depth) {
    const float* p = projection.m;
    const float ndcX = 2.0f * u - 1.0f, ndcY = 2.0f * v - 1.0f, ndcZ = 2.0f * depth - 1.0f;
    // Solves the depth mapping for z. With near 1 and far 3, p[10] is -2 and p[14] is -3, so depth
    // 0 gives z = -1 and depth 1 gives z = -3.
    const float z = -p[14] / (ndcZ + p[10]);
    return Vector3f(ndcX * -z / p[0], ndcY * -z / p[5], z);
}

}  // namespace

Surface ReconstructSurface(const GeometryBuffers& buffers) {
    Surface surface;
    surface.mViewDistance = ScalarImage(buffers.mWidth, buffers.mHeight);
    surface.mPoints.resize(surface.mViewDistance.GetPixelCount());
    for (int y = 0; y < buffers.mHeight; ++y)
        for (int x = 0; x < buffers.mWidth; ++x) {
            const size_t i = surface.mViewDistance.Index(x, y);
            const float depth = buffers.mDepth[i];
            if (depth >= 1.0f) {
                surface.mViewDistance.mCovered[i] = 0;
                continue;
            }
            const Vector3f view = ViewPosition(buffers.mProjection, (float(x) + 0.5f) / float(buffers.mWidth),
                                               (float(y) + 0.5f) / float(buffers.mHeight), depth);
            Vector3f normal(buffers.mNormals[3 * i] * 2.0f - 1.0f,
                            buffers.mNormals[3 * i + 1] * 2.0f - 1.0f,
                            buffers.mNormals[3 * i + 2] * 2.0f - 1.0f);
            Vector3f worldNormal = TransformDirection(buffers.mInverseView, normal);
            // The tracer builds its frame on a unit normal, and stored normals can be slightly off
            // that length.
            worldNormal.Normalize();
            surface.mPoints[i] = SurfacePoint{TransformPoint(buffers.mInverseView, view), worldNormal};
            // The camera looks down negative z, so the sign is turned to make distances positive.
            surface.mViewDistance.mValues[i] = -view.z;
        }
    return surface;
}

}  // namespace Qx::Occlusion
