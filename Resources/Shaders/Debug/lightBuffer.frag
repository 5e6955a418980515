#version 120
// Shows a light texture at the light's real value (the textures hold it
// scaled by kLightScale, Common/surface.glsl). Input: the light texture (unit 0).
#include "Common/surface.glsl"

uniform sampler2D Qx_texture0;
uniform vec2 Qx_pixelSize;

void main() {
    gl_FragColor = vec4(texture2D(Qx_texture0, gl_FragCoord.xy * Qx_pixelSize).rgb / kLightScale, 1.0);
}
