// Ambient occlusion: for each pixel, the fraction of its cosine-weighted
// hemisphere of sky that the geometry within kRadius leaves open (1 open,
// 0 closed).
//
// The hemisphere is cut into slices around the view direction, and along
// each slice the depth is sampled on both sides of the pixel. What a slice
// makes of its samples is one of two models:
// - by default (Deferred/occlusionBitmask.glsl), every depth sample is a
//   slab from the surface seen there to kThickness behind it, and the slice
//   keeps a mask of the sectors such slabs cover. Light passes behind thin
//   objects and under overhangs, as it does in the scene.
// - QX_HORIZON defined (Deferred/occlusionHorizon.glsl), the depth is read
//   as a height field: the highest horizon on each side closes everything
//   below it. Kept to measure the other model against.
// Both are cosine-weighted about the normal, and each pixel divides by what
// its slices would give on an open plane, so a flat, open floor comes out
// exactly 1. The blur that follows averages out the pattern the slice
// directions repeat in.
//
// Two qualities, chosen by the program that includes this file:
// - QX_LOW_QUALITY defined (Deferred/SSAO - Linear): at a quarter of the
//   window's width and height, from the linear depth Deferred/encodeLinearDepth
//   packed into colour bytes. Samples sit on texel centres, so the slices run
//   along the axes on some pixels and the diagonals on the others, in a
//   2 × 2 pattern. Output: the occlusion in red, green and blue.
// - otherwise (Deferred/SSAO - Depth): at full size, from the depth buffer.
//   The slices are turned by the random-offset texture in a 4 × 4 pattern.
//   Output: the occlusion in red; green and blue carry the pixel's distance
//   for the blur (Blur/depthH), which then reads one texture instead of two.
//
// - QX_TEMPORAL defined as well (Deferred/SSAO - Temporal): the search
//   at the target's size turned and shifted by the frame, and added into a
//   mean kept over frames (see Write below).
//
// Inputs: depth (unit 0; packed linear depth for the low quality),
// view-space normals (1), random offsets (2), the last frame's means (3,
// accumulating only).
#include "Common/gbuffer.glsl"

uniform sampler2D Qx_texture2;
#define noiseTexture Qx_texture2
uniform vec4 Qx_clipRange;

const float kRadius = 1.0;
const float kFalloffStart = 0.5;
// The sector masks take one slice per pixel and more steps along it: the 16
// pixels of a 4 × 4 block still look in 16 directions, and the slabs need
// the closer samples more than the mask needs a second slice. The quarter
// size keeps two, as its 2 × 2 block gives only four directions.
#if defined(QX_HORIZON) || defined(QX_LOW_QUALITY)
const int kSlices = 2;
const int kSteps = 6;
#else
const int kSlices = 1;
const int kSteps = 8;
#endif
// The first step leaves the pixel itself.
const float kMinStepPixels = 1.0;
const float kPi = 3.14159265;

#ifdef QX_LOW_QUALITY

// Beyond this many pixels the search takes longer strides rather than more
// (each of these pixels covers 4 × 4 of the window's, so this reaches 96).
const float kMaxRadiusPixels = 24.0;

// The distance as a fraction of the far plane, from four bytes (the packing
// of Deferred/encodeLinearDepth); sampled at texel centres only, where the
// texture's linear filtering returns the bytes unmixed.
float LinearDepth(vec2 uv) {
    return dot(texture2D(depthTexture, uv), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
}

bool IsSky(vec2 uv) {
    return LinearDepth(uv) >= 0.999;
}

vec3 ViewPosition(vec2 uv) {
    return ViewPositionAtZ(uv, -LinearDepth(uv) * Qx_clipRange.y);
}

// The colour written for a pixel; this quality keeps no distance.
vec4 Output(float visibility, float distance) {
    return vec4(vec3(visibility), 1.0);
}

void Write(float visibility, float weight, float distance) {
    gl_FragColor = Output(visibility, distance);
}

// Where the i-th sample along `step` lies. The packed depth cannot be
// interpolated, so every sample sits on a texel centre: along the axes and
// diagonals whole steps keep the samples on the slice's line. Steps grow
// quadratically (contacts need the near detail) and never repeat one.
vec2 SampleUv(vec2 pixel, vec2 step, float radiusSteps, float jitter, int i, inout float previous) {
    float t = (float(i) + jitter) / float(kSteps);
    float steps = max(floor(mix(1.0, radiusSteps, t * t) + 0.5), previous + 1.0);
    previous = steps;
    return (pixel + step * steps) * Qx_pixelSize;
}

#else

// Beyond this many pixels the search takes longer strides rather than more.
const float kMaxRadiusPixels = 256.0;

bool IsSky(vec2 uv) {
    return texture2D(depthTexture, uv).r >= 1.0;
}

vec3 ViewPosition(vec2 uv) {
    return ViewPosition(uv, texture2D(depthTexture, uv).r);
}

// The distance as a fraction of the far plane in two 10-bit channels.
vec2 PackDistance(float distance) {
    float scaled = clamp(distance / Qx_clipRange.y, 0.0, 1.0) * 1023.0;
    float high = floor(scaled);
    return vec2(high / 1023.0, floor((scaled - high) * 1023.0 + 0.5) / 1023.0);
}

// The colour written for a pixel: the occlusion and, for the blur, the distance.
vec4 Output(float visibility, float distance) {
    return vec4(visibility, PackDistance(distance), 1.0);
}

#ifdef QX_TEMPORAL

uniform sampler2D Qx_texture3;
#define historyTexture Qx_texture3
// This frame's view space to the last frame's clip space.
uniform mat4 temporalReprojection;
// x: the frame's turn of the slice directions (0-1 of a half turn), y: its
// shift of the steps and of the falloff's share (0-1), z: the most frames a
// mean counts, 0 when the last frame left none to use.
uniform vec4 temporalFrame;

// A mean belongs to the same surface point when the distance it was taken
// at is within this fraction of where the point lay in the last frame.
const float kHistoryTolerance = 0.02;

// The last frame's mean at this pixel's surface point (occlusion in red,
// distance over the far plane in green, frames in alpha), or none (alpha 0).
vec4 PreviousMean(vec2 uv, float distance) {
    if (temporalFrame.z < 1.0) return vec4(0.0);
    vec4 clip = temporalReprojection * vec4(ViewPositionAtZ(uv, -distance), 1.0);
    if (clip.w <= 0.0) return vec4(0.0);
    vec2 previousUv = clip.xy / clip.w * 0.5 + 0.5;
    if (any(lessThan(previousUv, vec2(0.0))) || any(greaterThan(previousUv, vec2(1.0))))
        return vec4(0.0);
    // The texel the point fell in, unmixed with its neighbours.
    vec4 mean = texture2D(historyTexture, (floor(previousUv / Qx_pixelSize) + 0.5) * Qx_pixelSize);
    // In the last frame the point lay clip.w from the eye.
    if (abs(mean.g * Qx_clipRange.y - clip.w) > kHistoryTolerance * clip.w) return vec4(0.0);
    return mean;
}

// Adds this frame's visibility into the mean, weighed by the share of the
// hemisphere its slices hold (`weight`, see main): each frame counts by its
// weight until the mean holds its most frames, then the newest counts as
// one of them. The history keeps the frames' mean weight in blue.
void Write(float visibility, float weight, float distance) {
    vec4 previous = PreviousMean(gl_FragCoord.xy * Qx_pixelSize, distance);
    float frames = clamp(previous.a, 0.0, max(temporalFrame.z - 1.0, 0.0));
    float kept = frames * previous.b;
    float share = kept + weight > 0.0 ? weight / (kept + weight) : 1.0 / (frames + 1.0);
    // Written as a step from the old mean, so equal values stay exactly
    // equal (an open floor stays exactly 1).
    float mean = mix(previous.r, visibility, share);
    float meanWeight = mix(previous.b, weight, 1.0 / (frames + 1.0));
    gl_FragData[0] = Output(mean, distance);
    gl_FragData[1] = vec4(mean, distance / Qx_clipRange.y, meanWeight, frames + 1.0);
}

#else

void Write(float visibility, float weight, float distance) {
    gl_FragColor = Output(visibility, distance);
}

#endif

// Where the i-th sample along `direction` lies; steps grow quadratically:
// contacts need the near detail.
vec2 SampleUv(vec2 pixel, vec2 direction, float radiusPixels, float jitter, int i,
              inout float previous) {
    float t = (float(i) + jitter) / float(kSteps);
    return (pixel + direction * mix(kMinStepPixels, radiusPixels, t * t)) * Qx_pixelSize;
}

#endif

bool OutsideScreen(vec2 uv) {
    return any(lessThan(uv, vec2(0.0))) || any(greaterThan(uv, vec2(1.0)));
}

// How much an occluder at `reach` counts: fully within half the radius,
// fading to nothing at the radius.
float Falloff(float reach) {
    return clamp((kRadius - reach) / (kRadius * (1.0 - kFalloffStart)), 0.0, 1.0);
}

// What a slice's model needs: the pixel, the slice's step on screen and
// its reach in steps, the sample jitter, the pixel's share of the falloff
// (0-1), and the normal's angle n within the slice with its sine and cosine.
struct Slice {
    vec3 position;
    vec3 view;
    vec3 normal;
    vec2 pixel;
    vec2 step;
    float radiusSteps;
    float jitter;
    float fade;
    float n;
    float sinN;
    float cosN;
};

#ifdef QX_HORIZON
#include "Deferred/occlusionHorizon.glsl"
#else
#include "Deferred/occlusionBitmask.glsl"
#endif

void main() {
    vec2 uv = gl_FragCoord.xy * Qx_pixelSize;
    // Pixels known to be open weigh as much as an open plane's slices do
    // on average.
    if (IsSky(uv)) {
        Write(1.0, 1.0, Qx_clipRange.y);
        return;
    }
    vec3 position = ViewPosition(uv);
    vec3 view = normalize(-position);
    vec3 normal = DecodeNormal(texture2D(normalTexture, uv).xyz);

    // The radius on screen, in pixels (they are square, so one figure).
    float radiusPixels = 0.5 * kRadius * Qx_projectionMatrix[1][1] / -position.z / Qx_pixelSize.y;
    if (radiusPixels < kMinStepPixels) {
        Write(1.0, 1.0, -position.z);
        return;
    }
    radiusPixels = min(radiusPixels, kMaxRadiusPixels);

#ifdef QX_LOW_QUALITY
    // Pixels alternate between the two axes and the two diagonals, so each
    // 2 × 2 block looks in four directions.
    vec2 cell = mod(floor(gl_FragCoord.xy), 2.0);
    bool diagonal = cell.x != cell.y;
    float jitter = texture2D(noiseTexture, (cell + 0.5) / 32.0).a;
    float order = 2.0 * cell.y + cell.x;
    float blockSize = 4.0;
#else
    // Bayer order spreads neighbouring angles apart within the 4 × 4 block.
    vec2 cell = mod(floor(gl_FragCoord.xy), 4.0);
    vec2 pair = floor(cell * 0.5);
    vec2 odd = cell - 2.0 * pair;
    float order = 4.0 * mod(2.0 * odd.x + 3.0 * odd.y, 4.0) + mod(2.0 * pair.x + 3.0 * pair.y, 4.0);
    vec4 noise = texture2D(noiseTexture, (cell + 0.5) / 32.0);
    float rotation = (order + noise.r) / 16.0 * kPi / float(kSlices);
    float jitter = noise.a;
    float blockSize = 16.0;
#endif
    // Each pixel of the block takes its own share of the falloff's range,
    // which the blur then averages.
    float fade = (order + 0.5) / blockSize;
#ifdef QX_TEMPORAL
    // Over frames each pixel turns through all the directions and shares,
    // and its mean averages them.
    rotation += temporalFrame.x * kPi / float(kSlices);
    jitter = fract(jitter + temporalFrame.y);
    fade = fract(fade + temporalFrame.y);
#endif

    float open = 0.0;
    float total = 0.0;
    for (int slice = 0; slice < kSlices; ++slice) {
#ifdef QX_LOW_QUALITY
        // Whole texel steps along an axis or a diagonal; the search radius
        // is counted in those steps.
        vec2 step = diagonal ? (slice == 0 ? vec2(1.0, 1.0) : vec2(-1.0, 1.0))
                             : (slice == 0 ? vec2(1.0, 0.0) : vec2(0.0, 1.0));
        vec2 direction = normalize(step);
        float radiusSteps = radiusPixels / length(step);
#else
        float angle = rotation + float(slice) * kPi / float(kSlices);
        vec2 direction = vec2(cos(angle), sin(angle));
        vec2 step = direction;
        float radiusSteps = radiusPixels;
#endif
        vec3 sliceDirection = vec3(direction, 0.0);
        vec3 axis = normalize(cross(sliceDirection, view));
        vec3 projectedNormal = normal - axis * dot(normal, axis);
        float projectedLength = length(projectedNormal);
        if (projectedLength < 1e-4) continue;
        vec3 across = sliceDirection - view * dot(sliceDirection, view);
        float side = dot(across, projectedNormal) < 0.0 ? -1.0 : 1.0;
        float n = side * acos(clamp(dot(projectedNormal, view) / projectedLength, -1.0, 1.0));
        float sinN = sin(n);
        float cosN = cos(n);

        Slice s = Slice(position, view, normal, gl_FragCoord.xy, step, radiusSteps, jitter, fade, n,
                        sinN, cosN);
        // The open plane's share of this slice: the cosine-weighted arc
        // from n - pi/2 to n + pi/2.
        float whole = cosN + n * sinN;
        open += projectedLength * whole * SliceVisibility(s);
        total += projectedLength * whole;
    }
    float visibility = total > 1e-4 ? clamp(open / total, 0.0, 1.0) : 1.0;
    // How much of the hemisphere a slice holds depends on its direction: on
    // a surface seen at a grazing angle, a slice across the normal's
    // direction on screen holds little of its cosine-weighted measure, one
    // along it most. The pixel's result is its own slices' share, so
    // results taken in other directions (the same pixel's other frames)
    // weigh by `total`; an even mean of them would count the slices that
    // hold little as much as the others.
    Write(visibility, total, -position.z);
}
