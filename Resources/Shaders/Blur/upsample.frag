#version 120
// Brings the high-quality occlusion, searched and blurred at half the
// window's width and height, up to full size. Each pixel mixes the four
// nearest half-size texels in the proportions bilinear filtering would, but
// a texel counts less the further its distance lies from the pixel's own
// (the blur's weighting, Blur/distance.glsl), so the occlusion at an
// object's foot does not spread onto the wall far behind it, nor the wall's
// openness onto the object. When none of the four lies on the pixel's
// surface (a thin object between them), the one nearest in distance is
// taken.
//
// Inputs: the half-size occlusion (unit 0), its distance in green and blue;
// the depth buffer (unit 1). The half-size target is taken to be exactly
// half: at an odd window size the taps drift by at most half a texel
// towards the far edge, which the distance weighting absorbs.
#include "Common/surface.glsl"
#include "Blur/distance.glsl"

uniform sampler2D Qx_texture0;
uniform sampler2D Qx_texture1;
uniform sampler2D Qx_texture2;
#define occlusionTexture Qx_texture0
#define depthTexture Qx_texture1
#define normalTexture Qx_texture2
uniform vec2 Qx_pixelSize;
uniform vec4 Qx_clipRange;

void main() {
    float depth = texture2D(depthTexture, gl_FragCoord.xy * Qx_pixelSize).r;
    // Nothing drawn here: open, as the occlusion leaves the sky.
    if (depth >= 1.0) {
        gl_FragColor = vec4(1.0);
        return;
    }
    float centre = clamp(-ViewZ(depth) / Qx_clipRange.y, 0.0, 1.0);
    vec3 normal = DecodeNormal(texture2D(normalTexture, gl_FragCoord.xy * Qx_pixelSize).xyz);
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
            vec3 tap = texture2D(occlusionTexture, (base + offset + 0.5) * halfPixel).rgb;
            vec2 share = mix(1.0 - fraction, fraction, offset);
            float distance = Distance(tap);
            vec3 tapNormal = DecodeNormal(texture2D(normalTexture, (base + offset + 0.5) * halfPixel).xyz);
            float facing = max(dot(normal, tapNormal), 0.0);
            facing *= facing;
            facing *= facing;
            facing *= facing;
            float weight = share.x * share.y * DistanceWeight(distance, centre) * facing * facing;
            sum += tap.r * weight;
            weights += weight;
            float difference = abs(distance - centre);
            if (difference < nearestDifference) {
                nearestDifference = difference;
                nearest = tap.r;
            }
        }
    }
    float visibility = weights > 1e-3 ? sum / weights : nearest;
    gl_FragColor = vec4(vec3(visibility), 1.0);
}
