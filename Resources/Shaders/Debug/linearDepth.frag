#version 120
// Shows depth as grey: white at the near plane, black at the far one, on a
// logarithmic scale so near and far detail both show. Input: depth (unit 0).
#include "Common/gbuffer.glsl"

uniform vec4 Qx_clipRange;

void main() {
    float viewDistance = -ViewZ(texture2D(depthTexture, gl_FragCoord.xy * Qx_pixelSize).r);
    float shade = 1.0 - log(max(viewDistance, Qx_clipRange.x) / Qx_clipRange.x) /
                        log(Qx_clipRange.y / Qx_clipRange.x);
    gl_FragColor = vec4(vec3(clamp(shade, 0.0, 1.0)), 1.0);
}
