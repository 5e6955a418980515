// Up to eight lights in one full-screen pass: the directional lights and
// the point lights whose spheres would cover much of the screen (a point
// light is the slot with a position, w = 1). Each adds its ambient, diffuse
// and specular (Blinn-Phong) light, a point light faded by its distance as
// Deferred/pointLight.glsl fades it. The engine repeats the
// block marked below once per light the program variant serves, with [0]
// counting up. Every occurrence of the marker word expands the brace block
// after it, so the word appears only there.
//
// Inputs: depth (unit 0), view-space normals (1), material specular with
// shininess / 128 in alpha (2), ambient occlusion (3), and for the picture
// material diffuse (4) (Common/lightPass.glsl). The lights are the
// fixed-function light slots, their directions in view space.
//
// QX_DIRECTIONAL_SLOTS, when defined, says that the first that many slots
// hold directional lights and the rest point lights (the engine orders a
// pass's lights so and builds a program per count): each slot's kind is then
// known as the program is built, and a directional light skips the point
// light's distance and falloff altogether. Without it the kind is read from
// the light, and both kinds' arithmetic runs for every light.
// QX_FALLOFF_POWER, when defined, is the whole falloff power all the pass's
// point lights share (Common/lightPass.glsl).
//
// Two more leave out what a light would add nothing with, as the program is
// built (a term multiplied by a zero colour still costs its arithmetic):
// - QX_DIRECTIONAL_HIGHLIGHTS, with QX_DIRECTIONAL_SLOTS: only the first that
//   many directional slots hold lights with a specular colour (the engine
//   puts them first); the others add no highlight.
// - QX_NO_POINT_AMBIENT: none of the pass's point lights has an ambient colour.
#include "Common/lightPass.glsl"

// The slots' numbers, for the repeated block to index with [0] like the
// lights (as many as the passes fill: eight).
const int kSlot[8] = int[8](0, 1, 2, 3, 4, 5, 6, 7);
#ifdef QX_DIRECTIONAL_SLOTS
#define IsPointLight(slot, light) ((slot) >= QX_DIRECTIONAL_SLOTS)
#else
#define IsPointLight(slot, light) ((light).position.w != 0.0)
#endif
#ifdef QX_DIRECTIONAL_HIGHLIGHTS
#define HasHighlight(slot) ((slot) < QX_DIRECTIONAL_HIGHLIGHTS || (slot) >= QX_DIRECTIONAL_SLOTS)
#else
#define HasHighlight(slot) true
#endif
#ifdef QX_NO_POINT_AMBIENT
const bool kPointAmbient = false;
#else
const bool kPointAmbient = true;
#endif

vec3 gPosition;
vec3 gNormal;
vec3 gViewDirection;
float gShininess;
// The occlusion darkens the ambient light fully and the direct light in
// part (kDirectOcclusion): this is how the ambient light weighs against the
// direct light at the pixel, so both go into the one diffuse sum.
float gAmbientShare;
vec3 gDiffuse = vec3(0.0);
vec3 gSpecular = vec3(0.0);

// The light's sums are gathered first and the occlusion applied once, so
// each further light in the pass costs as little as it can: the ambient
// light goes into the diffuse sum scaled by its share, since every sum
// kept through the pass costs the rasterizer's code registers. A kind known
// as the program is built leaves the other kind's arithmetic out; one read
// from the light works both out and takes its own (see PointLightFalloff).
// The position of a directional light is the unit direction towards it. A
// light that reaches nothing adds 0. A term a light is known to lack is
// left out whole: `highlight` and the ambient switch are constants where
// the program is built.
void AddLight(gl_LightSourceParameters light, bool isPoint, bool highlight) {
    vec3 pointDirection;
    float pointFalloff = PointLightFalloff(light, gPosition, gNormal, pointDirection);
    vec3 lightDirection = isPoint ? pointDirection : light.position.xyz;
    float falloff = isPoint ? pointFalloff : 1.0;
    vec2 terms = BlinnPhong(gNormal, lightDirection, gViewDirection, gShininess) * falloff;
    if (kPointAmbient || !isPoint) gDiffuse += light.ambient.rgb * (falloff * gAmbientShare);
    gDiffuse += light.diffuse.rgb * terms.x;
    if (highlight) gSpecular += light.specular.rgb * terms.y;
}

void main() {
    vec2 uv = gl_FragCoord.xy * Qx_pixelSize;
#ifdef QX_LIGHT_PICTURE
    if (ShowsBackground(uv)) {
        gl_FragColor = vec4(gl_Fog.color.rgb, 1.0);
        return;
    }
#endif
    gPosition = ViewPosition(uv, texture2D(depthTexture, uv).r);
    gNormal = DecodeNormal(texture2D(normalTexture, uv).xyz);
    gViewDirection = normalize(-gPosition);
    vec4 material = texture2D(materialTexture, uv);
    gShininess = max(material.a * 128.0, 1.0);
    float occlusion = ReadOcclusion(uv, gPosition, gNormal);
    float directOcclusion = mix(1.0, occlusion, kDirectOcclusion);
    // Were kDirectOcclusion 1, a closed pixel's direct share would be 0: its
    // ambient light is 0 too, and must not come out of 0 / 0.
    gAmbientShare = occlusion / max(directOcclusion, 1e-4);
    // Qx_FOR_EACH_LIGHT
    {
        AddLight(gl_LightSource[0], IsPointLight(kSlot[0], gl_LightSource[0]), HasHighlight(kSlot[0]));
    }
    WriteLight(uv, material.rgb, gDiffuse * directOcclusion, gSpecular * directOcclusion);
}
