#version 120
// Brings the high-quality occlusion, searched and blurred at half the
// window's width and height, up to a full-size light map, for the views and
// tools that read the map itself (the lit picture reads the half-size map
// directly, with the same weighting: Blur/upsample.glsl).
//
// Inputs: the half-size occlusion (unit 0), its distance in green and blue;
// the depth buffer (unit 1); the normals (unit 2).
#include "Common/surface.glsl"

uniform sampler2D Qx_texture0;
uniform sampler2D Qx_texture1;
uniform sampler2D Qx_texture2;
#define occlusionTexture Qx_texture0
#define depthTexture Qx_texture1
#define normalTexture Qx_texture2
uniform vec2 Qx_pixelSize;

#include "Blur/upsample.glsl"

void main() {
    float depth = texture2D(depthTexture, gl_FragCoord.xy * Qx_pixelSize).r;
    // Nothing drawn here: open, as the occlusion leaves the sky.
    if (depth >= 1.0) {
        gl_FragColor = vec4(1.0);
        return;
    }
    vec3 normal = DecodeNormal(texture2D(normalTexture, gl_FragCoord.xy * Qx_pixelSize).xyz);
    float visibility = UpsampledOcclusion(occlusionTexture, normalTexture, ViewZ(depth), normal);
    gl_FragColor = vec4(vec3(visibility), 1.0);
}
