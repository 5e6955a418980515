#version 120
// The classic baseline the engine's own occlusion is measured against: the
// normal-oriented hemisphere kernel as it was first published. 64 points
// inside the hemisphere around the normal, more of them close to the pixel,
// are turned by a random vector repeating every 4 × 4 pixels; each point
// whose spot on screen holds a surface in front of it counts as occluded,
// and a range check fades out surfaces far in front of the pixel. A 4 × 4
// box blur (Blur/box) then removes the rotation pattern. It estimates no
// cosine weighting and no falloff of its own: it is here to be beaten.
//
// Inputs: depth (unit 0), view-space normals (1), random offsets (2).
// Output: the visibility (1 open, 0 closed) in red.
#include "Common/gbuffer.glsl"

uniform sampler2D Qx_texture2;
#define noiseTexture Qx_texture2

// The same world radius as the engine's own occlusion.
const float kRadius = 1.0;
const int kSamples = 64;
// Keeps a surface from occluding itself through depth precision.
const float kBias = 0.025;
const float kGoldenAngle = 2.39996323;
const float kGoldenRatio = 0.61803399;

vec3 ViewPosition(vec2 uv) {
    return ViewPosition(uv, texture2D(depthTexture, uv).r);
}

// Kernel point i in tangent space (+z along the normal). Instead of a table
// of random points, a spiral spreads the directions evenly over the
// hemisphere and a second low-discrepancy sequence gives the lengths, scaled
// so that most points lie near the centre (the published lerp(0.1, 1, s²)).
vec3 KernelPoint(int i) {
    float height = (float(i) + 0.5) / float(kSamples);
    float angle = float(i) * kGoldenAngle;
    float across = sqrt(1.0 - height * height);
    float fraction = fract(float(i + 1) * kGoldenRatio);
    float scale = mix(0.1, 1.0, fraction * fraction);
    return vec3(across * cos(angle), across * sin(angle), height) * scale;
}

void main() {
    vec2 uv = gl_FragCoord.xy * Qx_pixelSize;
    if (texture2D(depthTexture, uv).r >= 1.0) {
        gl_FragColor = vec4(1.0);
        return;
    }
    vec3 position = ViewPosition(uv);
    vec3 normal = normalize(texture2D(normalTexture, uv).xyz * 2.0 - 1.0);
    vec2 cell = mod(floor(gl_FragCoord.xy), 4.0);
    vec3 randomVector = vec3(texture2D(noiseTexture, (cell + 0.5) / 32.0).xy * 2.0 - 1.0, 0.0);
    vec3 tangent = randomVector - normal * dot(randomVector, normal);
    // A random vector along the normal leaves no tangent: take any other.
    if (dot(tangent, tangent) < 1e-6)
        tangent = cross(normal, abs(normal.x) < 0.9 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0));
    tangent = normalize(tangent);
    mat3 basis = mat3(tangent, cross(normal, tangent), normal);

    float occluded = 0.0;
    for (int i = 0; i < kSamples; ++i) {
        vec3 samplePosition = position + basis * KernelPoint(i) * kRadius;
        vec4 clip = Qx_projectionMatrix * vec4(samplePosition, 1.0);
        vec2 sampleUv = clip.xy / clip.w * 0.5 + 0.5;
        float surfaceZ = ViewPosition(sampleUv).z;
        float rangeCheck = smoothstep(0.0, 1.0, kRadius / abs(position.z - surfaceZ));
        occluded += (surfaceZ >= samplePosition.z + kBias ? 1.0 : 0.0) * rangeCheck;
    }
    float visibility = 1.0 - occluded / float(kSamples);
    gl_FragColor = vec4(visibility, visibility, visibility, 1.0);
}
