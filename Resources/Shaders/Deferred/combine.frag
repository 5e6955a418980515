#version 120
// Materials times light: the picture. Inputs: material diffuse (unit 0),
// material specular (1), light diffuse (2), light specular (3). Pixels no
// surface covered (diffuse alpha 0) show the window's background colour,
// which the renderer keeps as the fog colour.
uniform sampler2D Qx_texture0;
uniform sampler2D Qx_texture1;
uniform sampler2D Qx_texture2;
uniform sampler2D Qx_texture3;
uniform vec2 Qx_pixelSize;

// The light textures hold a quarter of the light (Deferred/pointLightSSAO).
const float kLightScale = 0.25;

void main() {
    vec2 uv = gl_FragCoord.xy * Qx_pixelSize;
    vec4 albedo = texture2D(Qx_texture0, uv);
    if (albedo.a < 0.5) {
        gl_FragColor = vec4(gl_Fog.color.rgb, 1.0);
        return;
    }
    vec3 specular = texture2D(Qx_texture1, uv).rgb;
    vec3 diffuseLight = texture2D(Qx_texture2, uv).rgb / kLightScale;
    vec3 specularLight = texture2D(Qx_texture3, uv).rgb / kLightScale;
    gl_FragColor = vec4(albedo.rgb * diffuseLight + specular * specularLight, 1.0);
}
