// The high-quality occlusion, searched and blurred at half the window's
// width and height, read at a full-size pixel. The pixel mixes the four
// nearest half-size texels in the proportions bilinear filtering would, but
// a texel counts less the further its distance lies from the pixel's own
// (the blur's weighting, Blur/distance.glsl) and the more its surface turns
// away from the pixel's, so the occlusion at an object's foot does not
// spread onto the wall far behind it, nor the wall's openness onto the
// object. When none of the four lies on the pixel's surface (a thin object
// between them), the one nearest in distance is taken. Used by the upsample
// pass (Blur/upsample) and by the light passes that read the half-size map
// themselves.
//
// The half-size map holds the visibility in red and its distance in green
// and blue. The half-size target is taken to be exactly half: at an odd
// window size the taps drift by at most half a texel towards the far edge,
// which the distance weighting absorbs. The includer declares
// Qx_pixelSize (of the full-size target it draws into) and includes
// Common/surface.glsl before this file.
#include "Blur/distance.glsl"

uniform vec4 Qx_clipRange;

// `viewZ` and `normal` are the pixel's own view-space depth and normal;
// `normals` is the full-size normal texture.
float UpsampledOcclusion(sampler2D halfOcclusion, sampler2D normals, float viewZ, vec3 normal) {
    float centre = clamp(-viewZ / Qx_clipRange.y, 0.0, 1.0);
    vec2 halfPixel = 2.0 * Qx_pixelSize;
    // The pixel's centre in half-size texels, from the centre of the texel
    // below and to the left.
    vec2 position = gl_FragCoord.xy * 0.5 - 0.5;
    vec2 base = floor(position);
    vec2 fraction = position - base;
    float sum = 0.0;
    float weights = 0.0;
    float nearest = 1.0;
    float nearestDifference = 2.0;
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 2; ++i) {
            vec2 offset = vec2(float(i), float(j));
            vec3 tap = texture2D(halfOcclusion, (base + offset + 0.5) * halfPixel).rgb;
            vec2 share = mix(1.0 - fraction, fraction, offset);
            float distance = Distance(tap);
            vec3 tapNormal = DecodeNormal(texture2D(normals, (base + offset + 0.5) * halfPixel).xyz);
            float weight = share.x * share.y * DistanceWeight(distance, centre) *
                           FacingWeight(normal, tapNormal);
            sum += tap.r * weight;
            weights += weight;
            float difference = abs(distance - centre);
            if (difference < nearestDifference) {
                nearestDifference = difference;
                nearest = tap.r;
            }
        }
    }
    return weights > 1e-3 ? sum / weights : nearest;
}
