#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/Vector3f.h"
#include "tools/occlusion/OccluderPlaces.h"

struct RTCDeviceTy;
struct RTCSceneTy;

namespace Qx::Occlusion {

// What the tracer estimates for each point: the cosine-weighted fraction of
// its hemisphere left open, where a ray that meets geometry at distance t
// closes its direction by the weight w(t) = clamp((R − t) / ((1 − s) R), 0, 1)
// for the radius R and falloff start s: full weight up to s R, none from R.
// That is the quantity the engine's occlusion shaders approximate; with an
// infinite radius every hit closes its direction fully.
struct TraceSettings {
    unsigned mSamples = 512;
    float mRadius = 1.0f;
    float mFalloffStart = 0.5f;
    // Rays start this far above the surface along its normal, so the
    // surface the point lies on (known only to the depth buffer's precision)
    // does not hide the point from itself.
    float mSurfaceOffset = 2e-3f;
    // 0 uses every core.
    unsigned mThreads = 0;

    static constexpr float kUnbounded = std::numeric_limits<float>::infinity();
};

// A surface point to trace from, in world space.
struct SurfacePoint {
    Vector3f mPosition;
    Vector3f mNormal;  // unit length
};

// What closes a point's hemisphere, as shares of its cosine-weighted
// measure (each direction weighed by the falloff of what it meets), split
// by where in the frame the occluder met lies (OccluderPlaces). Without the
// places every occluder counts as shown.
struct ClosedShares {
    // Summed as the rays are traced, so it does not depend on the split.
    float mTotal = 0.0f;
    float mShown = 0.0f;
    float mHidden = 0.0f;
    float mUndrawn = 0.0f;
    float mOffScreen = 0.0f;
};

// Ambient occlusion traced against triangles in world space with Embree's
// kernels. Directions are cosine-distributed about the normal from a
// stratified set of hemisphere points that every point turns by its own
// pseudo-random offset (seeded by its index), so results are the same on
// every run and neighbouring pixels do not share a pattern.
class ReferenceTracer {
public:
    ReferenceTracer();
    ~ReferenceTracer();
    ReferenceTracer(const ReferenceTracer&) = delete;
    ReferenceTracer& operator=(const ReferenceTracer&) = delete;

    // `corners` holds three world positions per triangle. Replaces any
    // scene built before; false when the device refuses it.
    bool Build(const std::vector<Vector3f>& corners);
    size_t GetTriangleCount() const { return mTriangleCount; }

    // The open fraction (1 open, 0 closed) for one point.
    float Visibility(const SurfacePoint& point, uint32_t seed, const TraceSettings& settings) const;
    // The same for many points on all the threads asked for; point i is
    // seeded with i.
    std::vector<float> Visibilities(const std::vector<SurfacePoint>& points,
                                    const TraceSettings& settings) const;
    // What closes one point's hemisphere, by the place of each occluder in
    // the frame when `places` is given; 1 minus the total is Visibility's.
    ClosedShares Closed(const SurfacePoint& point, uint32_t seed, const TraceSettings& settings,
                        const OccluderPlaces* places = nullptr) const;
    // The same for many points, seeded and threaded as Visibilities.
    std::vector<ClosedShares> Closed(const std::vector<SurfacePoint>& points,
                                     const TraceSettings& settings,
                                     const OccluderPlaces* places = nullptr) const;

private:
    float HitDistance(const Vector3f& origin, const Vector3f& direction, float reach) const;

    RTCDeviceTy* mDevice = nullptr;
    RTCSceneTy* mScene = nullptr;
    size_t mTriangleCount = 0;
};

}  // namespace Qx::Occlusion
