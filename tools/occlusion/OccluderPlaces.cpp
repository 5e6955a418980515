#include "tools/occlusion/OccluderPlaces.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "tools/occlusion/SurfaceReconstruction.h"

namespace Qx::Occlusion {
namespace {

// A point this much further than the surface the buffer shows is still on
// it: the buffer's precision and the pixel's footprint on a grazing surface.
constexpr float kSameSurface = 0.01f;

}  // namespace

OccluderPlaces::OccluderPlaces(const GeometryBuffers& buffers, const ScalarImage& viewDistance)
    : mView(buffers.mInverseView), mViewDistance(viewDistance) {
    mView.Invert();
    mViewProjection = Matrix44::Product(buffers.mProjection, mView);
}

OccluderPlace OccluderPlaces::Of(const Vector3f& world) const {
    // The distance along the view axis, which a perspective projection
    // divides by: a point at or behind the camera plane is not in the picture.
    const float* v = mView.m;
    const float distance = -(v[2] * world.x + v[6] * world.y + v[10] * world.z + v[14]);
    if (!(distance > 0.0f)) return OccluderPlace::OffScreen;
    const Vector2f screen = mViewProjection.Project(world);
    const float u = screen.x, t = screen.y;
    if (!(u >= 0.0f && u <= 1.0f && t >= 0.0f && t <= 1.0f)) return OccluderPlace::OffScreen;

    const int width = mViewDistance.mWidth, height = mViewDistance.mHeight;
    const int px = std::min(int(u * float(width)), width - 1);
    const int py = std::min(int(t * float(height)), height - 1);
    float nearest = std::numeric_limits<float>::infinity(), farthest = -1.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = px + dx, ny = py + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height || !mViewDistance.IsCovered(nx, ny))
                continue;
            nearest = std::min(nearest, mViewDistance.At(nx, ny));
            farthest = std::max(farthest, mViewDistance.At(nx, ny));
        }
    // Where the frame drew nothing around the point, its surface was not drawn.
    if (farthest < 0.0f) return OccluderPlace::Undrawn;
    if (distance > farthest * (1.0f + kSameSurface)) return OccluderPlace::Hidden;
    if (distance < nearest * (1.0f - kSameSurface)) return OccluderPlace::Undrawn;
    return OccluderPlace::Shown;
}

}  // namespace Qx::Occlusion
