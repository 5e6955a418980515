/*
 * Casts cosine-distributed rays from surface points into an Embree scene and sums how much of each
 * hemisphere the hits close. Build fills the scene and has to come before tracing; with no scene a
 * point counts as fully open. The overloads for many points share them out among threads, which
 * all end in the single-point Closed; that one shoots its rays through HitDistance and fades each
 * hit by distance, and visibility is one minus its total. Tracing only reads the scene, so threads
 * need no lock, but Build must not run meanwhile.
 */
#include "tools/occlusion/ReferenceTracer.h"

#include <embree3/rtcore.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "foundation/IntegerHash.h"

namespace Qx::Occlusion {
namespace {

constexpr float kPi = 3.14159265358979f;

// Dropping the low 8 bits leaves 24, which a float holds exactly, so the result stays below 1: at
// most 16777215 / 16777216.
float UnitFloat(uint32_t bits) { return float(bits >> 8) * (1.0f / 16777216.0f); }

// Van der Corput's radical inverse in base 2: the second coordinate of the
// Hammersley set.
float RadicalInverse(uint32_t bits) {
    // Reverses the bit order by swapping halves, then single bits, pairs, nibbles and bytes. For 1
    // the steps give 0x00010000, 0x00020000, 0x00080000, 0x00800000 and 0x80000000, which scales
    // to 0.5; 2 gives 0.25 and 3 gives 0.75.
    bits = (bits << 16) | (bits >> 16);
    bits = ((bits & 0x55555555U) << 1) | ((bits & 0xAAAAAAAAU) >> 1);
    bits = ((bits & 0x33333333U) << 2) | ((bits & 0xCCCCCCCCU) >> 2);
    bits = ((bits & 0x0F0F0F0FU) << 4) | ((bits & 0xF0F0F0F0U) >> 4);
    bits = ((bits & 0x00FF00FFU) << 8) | ((bits & 0xFF00FF00U) >> 8);
    return float(bits) * (1.0f / 4294967296.0f);
}

// Two unit vectors completing `normal` to an orthonormal frame, without a
// branch on an arbitrary axis (Duff et al.'s revision of Frisvad's method).
void Frame(const Vector3f& normal, Vector3f& tangent, Vector3f& bitangent) {
    // Taking the sign of z keeps the sum below at least 1 in magnitude, so the division holds even
    // for a normal of (0, 0, -1).
    const float sign = std::copysign(1.0f, normal.z);
    const float a = -1.0f / (sign + normal.z);
    const float b = normal.x * normal.y * a;
    tangent = Vector3f(1.0f + sign * normal.x * normal.x * a, sign * b, -sign * normal.x);
    bitangent = Vector3f(b, sign + normal.y * normal.y * a, -normal.y);
}

float Wrap(float value) { return value - std::floor(value); }

float FalloffWeight(float distance, const TraceSettings& settings) {
    if (std::isinf(settings.mRadius)) return 1.0f;
    const float fade = (1.0f - settings.mFalloffStart) * settings.mRadius;
    if (fade <= 0.0f) return distance < settings.mRadius ? 1.0f : 0.0f;
    return std::clamp((settings.mRadius - distance) / fade, 0.0f, 1.0f);
}

}  // namespace

ReferenceTracer::ReferenceTracer() : mDevice(rtcNewDevice(nullptr)) {}

ReferenceTracer::~ReferenceTracer() {
    if (mScene) rtcReleaseScene(mScene);
    if (mDevice) rtcReleaseDevice(mDevice);
}

// The former scene goes first, so the triangle count stays 0 until a new scene is committed. An
// empty list still commits an empty scene, which every ray misses.
bool ReferenceTracer::Build(const std::vector<Vector3f>& corners) {
    if (mScene) rtcReleaseScene(mScene);
    mScene = nullptr;
    mTriangleCount = 0;
    if (!mDevice) return false;
    mScene = rtcNewScene(mDevice);
    rtcSetSceneBuildQuality(mScene, RTC_BUILD_QUALITY_HIGH);
    // Corners left over after the last full triangle are ignored: 7 corners make 2 triangles.
    const size_t triangles = corners.size() / 3;
    if (triangles > 0) {
        RTCGeometry geometry = rtcNewGeometry(mDevice, RTC_GEOMETRY_TYPE_TRIANGLE);
        // Embree allocates and owns these buffers, so `corners` need not outlive the call.
        auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), triangles * 3));
        auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
            geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), triangles));
        if (!vertices || !indices) {
            rtcReleaseGeometry(geometry);
            return false;
        }
        for (size_t i = 0; i < triangles * 3; ++i) {
            vertices[3 * i] = corners[i].x;
            vertices[3 * i + 1] = corners[i].y;
            vertices[3 * i + 2] = corners[i].z;
            indices[i] = unsigned(i);
        }
        rtcCommitGeometry(geometry);
        // The scene takes its own reference, so releasing ours next leaves the scene as the
        // geometry's owner.
        rtcAttachGeometry(mScene, geometry);
        rtcReleaseGeometry(geometry);
    }
    // Committing builds the acceleration structure that rays are traced through; the geometry had
    // to be committed before it.
    rtcCommitScene(mScene);
    mTriangleCount = triangles;
    return rtcGetDeviceError(mDevice) == RTC_ERROR_NONE;
}

// The distance to the first surface within `reach`, or infinity.
float ReferenceTracer::HitDistance(const Vector3f& origin, const Vector3f& direction,
                                   float reach) const {
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    RTCRayHit query{};
    query.ray.org_x = origin.x;
    query.ray.org_y = origin.y;
    query.ray.org_z = origin.z;
    query.ray.dir_x = direction.x;
    query.ray.dir_y = direction.y;
    query.ray.dir_z = direction.z;
    query.ray.tnear = 0.0f;
    query.ray.tfar = reach;
    query.ray.mask = 0xFFFFFFFFU;
    // The zeroed query would read as a hit on geometry 0. Embree writes this field only on a hit,
    // so the invalid id surviving the call means a miss; on a hit it also shortens tfar to the
    // hit's distance.
    query.hit.geomID = RTC_INVALID_GEOMETRY_ID;
    rtcIntersect1(mScene, &context, &query);
    return query.hit.geomID == RTC_INVALID_GEOMETRY_ID ? std::numeric_limits<float>::infinity()
                                                       : query.ray.tfar;
}

float ReferenceTracer::Visibility(const SurfacePoint& point, uint32_t seed,
                                  const TraceSettings& settings) const {
    return 1.0f - Closed(point, seed, settings).mTotal;
}

ClosedShares ReferenceTracer::Closed(const SurfacePoint& point, uint32_t seed,
                                     const TraceSettings& settings,
                                     const OccluderPlaces* places) const {
    ClosedShares closed;
    // Leaving here with all shares at zero also keeps the sample count from dividing by zero
    // below.
    if (!mScene || settings.mSamples == 0) return closed;
    Vector3f tangent, bitangent;
    Frame(point.mNormal, tangent, bitangent);
    const Vector3f origin = point.mPosition + point.mNormal * settings.mSurfaceOffset;
    // The Hammersley set, shifted by this point's own offset (Cranley and
    // Patterson's rotation) so points share no pattern yet stay stratified.
    const float shiftU = UnitFloat(HashBits(2 * seed + 1)), shiftV = UnitFloat(HashBits(2 * seed + 2));
    // The directions already follow the cosine, so each ray counts equally and needs no cosine
    // factor.
    const float share = 1.0f / float(settings.mSamples);
    for (unsigned k = 0; k < settings.mSamples; ++k) {
        // With 4 samples the centres are 0.125, 0.375, 0.625 and 0.875; a shift of 0.7 turns them
        // into 0.825, 0.075, 0.325 and 0.575, still one in each quarter.
        const float u = Wrap((float(k) + 0.5f) / float(settings.mSamples) + shiftU);
        const float v = Wrap(RadicalInverse(k) + shiftV);
        // Malley's method: a uniform point on the disc lifted to the
        // hemisphere is cosine-distributed.
        const float r = std::sqrt(u), phi = 2.0f * kPi * v;
        // The squares of r and `up` add to 1 (u = 0.36 gives 0.6 and 0.8), so the direction has
        // unit length and hit distances are in world units.
        const float up = std::sqrt(std::max(0.0f, 1.0f - u));
        const Vector3f direction =
            tangent * (r * std::cos(phi)) + bitangent * (r * std::sin(phi)) + point.mNormal * up;
        const float distance = HitDistance(origin, direction, settings.mRadius);
        // A miss must be skipped before weighing: with an infinite radius the falloff would give
        // it full weight.
        if (std::isinf(distance)) continue;
        const float weight = FalloffWeight(distance, settings) * share;
        closed.mTotal += weight;
        switch (places ? places->Of(origin + direction * distance) : OccluderPlace::Shown) {
            case OccluderPlace::Shown: closed.mShown += weight; break;
            case OccluderPlace::Hidden: closed.mHidden += weight; break;
            case OccluderPlace::Undrawn: closed.mUndrawn += weight; break;
            case OccluderPlace::OffScreen: closed.mOffScreen += weight; break;
        }
    }
    return closed;
}

std::vector<float> ReferenceTracer::Visibilities(const std::vector<SurfacePoint>& points,
                                                 const TraceSettings& settings) const {
    const std::vector<ClosedShares> closed = Closed(points, settings);
    std::vector<float> visibility(closed.size());
    for (size_t i = 0; i < closed.size(); ++i) visibility[i] = 1.0f - closed[i].mTotal;
    return visibility;
}

std::vector<ClosedShares> ReferenceTracer::Closed(const std::vector<SurfacePoint>& points,
                                                  const TraceSettings& settings,
                                                  const OccluderPlaces* places) const {
    std::vector<ClosedShares> closed(points.size());
    unsigned threads = settings.mThreads ? settings.mThreads : std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown.
    threads = std::max(1u, threads);
    // Points are handed out in small runs: their cost varies with how much
    // geometry is near them.
    constexpr size_t kRun = 256;
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add gives each run to one thread, so no two write the same element. 600 points are
        // taken from 0, 256 and 512, the last run ending at 600. Seeding by index keeps the result
        // independent of which thread takes a run.
        for (size_t start = next.fetch_add(kRun); start < points.size(); start = next.fetch_add(kRun))
            for (size_t i = start; i < std::min(points.size(), start + kRun); ++i)
                closed[i] = Closed(points[i], uint32_t(i), settings, places);
    };
    std::vector<std::thread> pool;
    // Counts from 1 because the calling thread works too.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The workers refer to locals of this call, so they must end before it returns.
    for (std::thread& thread : pool) thread.join();
    return closed;
}

}  // namespace Qx::Occlusion
