#version 120
// Materials times light: the picture. Inputs: material diffuse (unit 0),
// material specular (1), light diffuse (2), light specular (3). Pixels no
// surface covered (diffuse alpha 0) show the window's background colour,
// which the renderer keeps as the fog colour.
#include "Common/surface.glsl"

uniform sampler2D Qx_texture0;
uniform sampler2D Qx_texture1;
uniform sampler2D Qx_texture2;
uniform sampler2D Qx_texture3;
#define diffuseTexture Qx_texture0
#define specularTexture Qx_texture1
#define diffuseLightTexture Qx_texture2
#define specularLightTexture Qx_texture3
uniform vec2 Qx_pixelSize;

void main() {
    vec2 uv = gl_FragCoord.xy * Qx_pixelSize;
    vec4 albedo = texture2D(diffuseTexture, uv);
    if (albedo.a < 0.5) {
        gl_FragColor = vec4(gl_Fog.color.rgb, 1.0);
        return;
    }
    vec3 specular = texture2D(specularTexture, uv).rgb;
    vec3 diffuseLight = texture2D(diffuseLightTexture, uv).rgb / kLightScale;
    vec3 specularLight = texture2D(specularLightTexture, uv).rgb / kLightScale;
    gl_FragColor = vec4(albedo.rgb * diffuseLight + specular * specularLight, 1.0);
}
