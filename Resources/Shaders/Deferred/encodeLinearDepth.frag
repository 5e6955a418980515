#version 120
// The distance of each pixel's surface as a fraction of the far plane,
// packed into four 8-bit channels (Deferred/SSAO - Linear unpacks it). Runs
// at a quarter of the window's size: each pixel takes the depth at its centre.
// Input: depth (unit 0).
#include "Common/gbuffer.glsl"

uniform vec4 Qx_clipRange;

vec4 Pack(float value) {
    vec4 bytes = fract(value * vec4(1.0, 255.0, 65025.0, 16581375.0));
    return bytes - bytes.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}

void main() {
    vec2 uv = gl_FragCoord.xy * Qx_pixelSize;
    float z = -ViewZ(texture2D(depthTexture, uv).r);
    // 1 itself would pack to all zeros, the nearest value: the sky stays far.
    gl_FragColor = Pack(clamp(z / Qx_clipRange.y, 0.0, 0.9999));
}
