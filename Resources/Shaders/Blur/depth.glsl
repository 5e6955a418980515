// One pass of the high-quality occlusion's edge-keeping blur along
// QX_BLUR_AXIS, which the including program defines: (1, 0) for the
// horizontal pass (Blur/depthH), (0, 1) for the vertical one (Blur/depthV).
// The five taps weigh 1/2, 1, 1, 1, 1/2: any pattern that repeats every four
// pixels (the occlusion's 4 × 4 rotations) averages out exactly. A tap
// counts less the further its surface lies in front of or behind the pixel's
// own, so occlusion never bleeds across an object's silhouette.
//
// Input: the image to blur (unit 0), the occlusion in red and the distance
// Deferred/SSAO - Depth packed into green and blue, which the output keeps.
// The pass binds the depth buffer on unit 1 as well; this blur takes the
// distance from the image instead and declares no sampler for it.
#include "Blur/distance.glsl"

uniform sampler2D Qx_texture0;
#define occlusionTexture Qx_texture0
uniform vec2 Qx_pixelSize;

// One tap: the image and distance at `offset` pixels along the axis, weighed
// by `share` and by how close its distance lies to the centre's.
void AddTap(float offset, float share, float centre, inout float sum, inout float weights) {
    vec3 tap = texture2D(occlusionTexture, gl_FragCoord.xy * Qx_pixelSize + QX_BLUR_AXIS * offset * Qx_pixelSize).rgb;
    float weight = share * DistanceWeight(Distance(tap), centre);
    sum += tap.r * weight;
    weights += weight;
}

// The two outer pairs of taps (1/2 and 1) are each read as one sample a
// third of the way between them: the texture's linear filtering mixes the
// pair in those proportions, distance included (it is linear in green and
// blue), so five taps cost three reads.
void main() {
    vec3 centre = texture2D(occlusionTexture, gl_FragCoord.xy * Qx_pixelSize).rgb;
    float centreDistance = Distance(centre);
    float sum = centre.r;
    float weights = 1.0;
    AddTap(-4.0 / 3.0, 1.5, centreDistance, sum, weights);
    AddTap(4.0 / 3.0, 1.5, centreDistance, sum, weights);
    gl_FragColor = vec4(sum / weights, centre.gb, 1.0);
}
