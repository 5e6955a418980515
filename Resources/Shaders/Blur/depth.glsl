// One pass of the high-quality occlusion's edge-keeping blur along
// QX_BLUR_AXIS, which the including program defines: (1, 0) for the
// horizontal pass (Blur/depthH), (0, 1) for the vertical one (Blur/depthV).
// The five taps weigh 1/2, 1, 1, 1, 1/2: any pattern that repeats every four
// pixels (the occlusion's 4 × 4 rotations) averages out exactly. A tap
// counts less the further its surface lies in front of or behind the pixel's
// own, so occlusion never bleeds across an object's silhouette, and less the
// more its surface turns away from the pixel's, so the faces of a gear's
// teeth or a column's flutes keep their own occlusion.
//
// Input: the image to blur (unit 0), the occlusion in red and the distance
// Deferred/SSAO - Depth packed into green and blue, which the output keeps;
// the view-space normals at full size (unit 1).
#include "Common/surface.glsl"
#include "Blur/distance.glsl"

uniform sampler2D Qx_texture0;
uniform sampler2D Qx_texture1;
#define occlusionTexture Qx_texture0
#define normalTexture Qx_texture1
uniform vec2 Qx_pixelSize;

// A tap on a surface turned away from the pixel's still counts this much
// of its share: a bevel or a groove a pixel or two wide has no neighbour
// facing its way, and without them the 4 × 4 pattern would stay on it.
const float kTurnedAwayShare = 0.1;

// One tap: the image and distance at `offset` pixels along the axis, weighed
// by `share`, by how close its distance lies to the centre's and by how
// its surface faces.
void AddTap(float offset, float share, float centre, vec3 normal, inout float sum,
            inout float weights) {
    vec2 uv = (gl_FragCoord.xy + QX_BLUR_AXIS * offset) * Qx_pixelSize;
    vec3 tap = texture2D(occlusionTexture, uv).rgb;
    float facing = FacingWeight(normal, DecodeNormal(texture2D(normalTexture, uv).xyz));
    float weight = share * DistanceWeight(Distance(tap), centre) *
                   mix(kTurnedAwayShare, 1.0, facing);
    sum += tap.r * weight;
    weights += weight;
}

// The two outer pairs of taps (1/2 and 1) are each read as one sample a
// third of the way between them: the texture's linear filtering mixes the
// pair in those proportions, distance and normal included (the distance is
// linear in green and blue), so five taps cost three reads of each texture.
void main() {
    vec2 uv = gl_FragCoord.xy * Qx_pixelSize;
    vec3 centre = texture2D(occlusionTexture, uv).rgb;
    vec3 normal = DecodeNormal(texture2D(normalTexture, uv).xyz);
    float centreDistance = Distance(centre);
    float sum = centre.r;
    float weights = 1.0;
    AddTap(-4.0 / 3.0, 1.5, centreDistance, normal, sum, weights);
    AddTap(4.0 / 3.0, 1.5, centreDistance, normal, sum, weights);
    gl_FragColor = vec4(sum / weights, centre.gb, 1.0);
}
