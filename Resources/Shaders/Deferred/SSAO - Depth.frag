#version 120
// Ambient occlusion at full size, from the depth buffer: for each pixel, the
// fraction of its cosine-weighted hemisphere of sky that the geometry within
// kRadius leaves open (1 open, 0 closed).
//
// The hemisphere is cut into slices around the view direction. Along each
// slice the depth buffer is searched on both sides for the highest horizon
// the nearby surface raises above the pixel's own tangent plane, and the
// open part between the two horizons is integrated in closed form,
// cosine-weighted about the normal. Occluders fade out between half the
// radius and the radius, so distant geometry casts nothing. Each pixel
// takes two slices, turned by the random-offset texture in a 4 × 4 pattern
// the blur then averages out, and divides by what the same slices would
// give on an open plane: a flat, open floor comes out exactly 1.
//
// Inputs: depth (unit 0), view-space normals (1), random offsets (2).
// Output: the occlusion in red; green and blue carry the pixel's distance
// for the blur (Blur/depthH), which then reads one texture instead of two.
uniform sampler2D Qx_texture0;
uniform sampler2D Qx_texture1;
uniform sampler2D Qx_texture2;
uniform vec2 Qx_pixelSize;
uniform mat4 Qx_projectionMatrix;
uniform vec4 Qx_clipRange;

const float kRadius = 1.0;
const float kFalloffStart = 0.5;
const int kSlices = 2;
const int kSteps = 6;
// Beyond this many pixels the search takes longer strides rather than more.
const float kMaxRadiusPixels = 256.0;
// The first step leaves the pixel itself.
const float kMinStepPixels = 1.0;
const float kPi = 3.14159265;

vec3 ViewPosition(vec2 uv) {
    float depth = texture2D(Qx_texture0, uv).r;
    vec3 ndc = vec3(uv, depth) * 2.0 - 1.0;
    float z = -Qx_projectionMatrix[3][2] / (ndc.z + Qx_projectionMatrix[2][2]);
    return vec3(ndc.xy * -z / vec2(Qx_projectionMatrix[0][0], Qx_projectionMatrix[1][1]), z);
}

// The distance as a fraction of the far plane in two 10-bit channels.
vec2 PackDistance(float distance) {
    float scaled = clamp(distance / Qx_clipRange.y, 0.0, 1.0) * 1023.0;
    float high = floor(scaled);
    return vec2(high / 1023.0, floor((scaled - high) * 1023.0 + 0.5) / 1023.0);
}

vec3 ViewNormal(vec2 uv) {
    vec3 normal = texture2D(Qx_texture1, uv).xyz * 2.0 - 1.0;
    float magnitude = length(normal);
    return magnitude > 1e-4 ? normal / magnitude : vec3(0.0, 0.0, 1.0);
}

// The cosine of the highest horizon on one side of the slice; -1 when no
// occluder is near. Steps grow quadratically: contacts need the near detail.
float HorizonCosine(vec3 position, vec3 view, vec2 pixel, vec2 direction, float radiusPixels,
                    float jitter) {
    float highest = -1.0;
    for (int i = 0; i < kSteps; ++i) {
        float t = (float(i) + jitter) / float(kSteps);
        vec2 sampleUv = (pixel + direction * mix(kMinStepPixels, radiusPixels, t * t)) * Qx_pixelSize;
        if (any(lessThan(sampleUv, vec2(0.0))) || any(greaterThan(sampleUv, vec2(1.0)))) break;
        vec3 toSample = ViewPosition(sampleUv) - position;
        float reach = length(toSample);
        if (reach < 1e-5) continue;
        float weight = clamp((kRadius - reach) / (kRadius * (1.0 - kFalloffStart)), 0.0, 1.0);
        highest = max(highest, mix(-1.0, dot(toSample, view) / reach, weight));
    }
    return highest;
}

// The open, cosine-weighted part of a slice between the horizon angles h0
// (negative side) and h1, for a normal at angle n within the slice (whose
// sine and cosine are given). With the horizons at n -/+ pi/2 (nothing in
// the way) it is cos n + n sin n.
float OpenArc(float h0, float h1, float n, float sinN, float cosN) {
    return 0.25 * (-cos(2.0 * h0 - n) - cos(2.0 * h1 - n)) + 0.5 * cosN +
           0.5 * (h0 + h1) * sinN;
}

void main() {
    vec2 uv = gl_FragCoord.xy * Qx_pixelSize;
    if (texture2D(Qx_texture0, uv).r >= 1.0) {
        gl_FragColor = vec4(1.0, PackDistance(Qx_clipRange.y), 1.0);
        return;
    }
    vec3 position = ViewPosition(uv);
    vec3 view = normalize(-position);
    vec3 normal = ViewNormal(uv);

    // The radius on screen, in pixels (they are square, so one figure).
    float radiusPixels = 0.5 * kRadius * Qx_projectionMatrix[1][1] / -position.z / Qx_pixelSize.y;
    if (radiusPixels < kMinStepPixels) {
        gl_FragColor = vec4(1.0, PackDistance(-position.z), 1.0);
        return;
    }
    radiusPixels = min(radiusPixels, kMaxRadiusPixels);

    // Bayer order spreads neighbouring angles apart within the block.
    vec2 cell = mod(floor(gl_FragCoord.xy), 4.0);
    vec2 pair = floor(cell * 0.5);
    vec2 odd = cell - 2.0 * pair;
    float order = 4.0 * mod(2.0 * odd.x + 3.0 * odd.y, 4.0) + mod(2.0 * pair.x + 3.0 * pair.y, 4.0);
    vec4 noise = texture2D(Qx_texture2, (cell + 0.5) / 32.0);
    float rotation = (order + noise.r) / 16.0 * kPi / float(kSlices);
    float jitter = noise.a;

    float open = 0.0;
    float total = 0.0;
    for (int slice = 0; slice < kSlices; ++slice) {
        float angle = rotation + float(slice) * kPi / float(kSlices);
        vec2 direction = vec2(cos(angle), sin(angle));
        vec3 sliceDirection = vec3(direction, 0.0);
        vec3 axis = normalize(cross(sliceDirection, view));
        vec3 projectedNormal = normal - axis * dot(normal, axis);
        float projectedLength = length(projectedNormal);
        if (projectedLength < 1e-4) continue;
        vec3 across = sliceDirection - view * dot(sliceDirection, view);
        float side = dot(across, projectedNormal) < 0.0 ? -1.0 : 1.0;
        float n = side * acos(clamp(dot(projectedNormal, view) / projectedLength, -1.0, 1.0));

        float h0 = -acos(HorizonCosine(position, view, gl_FragCoord.xy, -direction, radiusPixels, jitter));
        float h1 = acos(HorizonCosine(position, view, gl_FragCoord.xy, direction, radiusPixels, jitter));
        h0 = n + max(h0 - n, -0.5 * kPi);
        h1 = n + min(h1 - n, 0.5 * kPi);
        float sinN = sin(n);
        float cosN = cos(n);
        open += projectedLength * OpenArc(h0, h1, n, sinN, cosN);
        total += projectedLength * (cosN + n * sinN);
    }
    float visibility = total > 1e-4 ? clamp(open / total, 0.0, 1.0) : 1.0;
    gl_FragColor = vec4(visibility, PackDistance(-position.z), 1.0);
}
