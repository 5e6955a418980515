// What the light passes (Deferred/pointLight.glsl, Deferred/directionalLight.glsl)
// read besides the surfaces: the material's specular colour with shininess
// / 128 in alpha on unit 2 and the ambient occlusion on unit 3.
//
// Two defines, set by the programs' own files, choose what a pass writes and
// which occlusion it reads:
// - QX_LIGHT_PICTURE: the picture itself, material diffuse (unit 4) times
//   the diffuse light plus material specular times the specular light, in
//   place of the two light textures and the pass that combined them.
// - QX_HALF_OCCLUSION: the occlusion on unit 3 is the half-size map, brought
//   up to the pixel as it is read (Blur/upsample.glsl), in place of a
//   full-size map drawn by a pass of its own.
#include "Common/gbuffer.glsl"

uniform sampler2D Qx_texture2;
uniform sampler2D Qx_texture3;
#define materialTexture Qx_texture2
#define occlusionTexture Qx_texture3
#ifdef QX_LIGHT_PICTURE
uniform sampler2D Qx_texture4;
#define albedoTexture Qx_texture4
#endif
#ifdef QX_HALF_OCCLUSION
#include "Blur/upsample.glsl"
#endif

// The occlusion darkens the ambient light fully and the direct light in
// part: with no shadows, direct light would otherwise show no contact at all.
const float kDirectOcclusion = 0.5;

// A point light's drawn sphere has its flat faces at 0.9858 of the scaled
// range at the nearest: the light fades out before them, so no pixel it
// lights is cut.
const float kVolumeReach = 0.985;

// How much of a point light reaches `position`: (1 - d / range) to the
// power of the light's falloff power, the light's range in its constant
// attenuation and its power in the linear one. 0 where it reaches nothing
// (and for a light of no range, which must not be divided by). `direction`
// is the unit direction towards the light, the normal when the light sits
// on the surface.
//
// Written with selects, not branches: the rasterizer runs both sides of a
// branch for a whole block of pixels whichever side its pixels take, and
// keeping the masks of that costs more than the arithmetic it would skip.
float PointLightFalloff(gl_LightSourceParameters light, vec3 position, vec3 normal,
                        out vec3 direction) {
    float range = light.constantAttenuation * kVolumeReach;
    vec3 toLight = light.position.xyz - position;
    float lightDistance = length(toLight);
    direction = lightDistance > 1e-4 ? toLight / lightDistance : normal;
    float reach = max(1.0 - lightDistance / max(range, 1e-6), 0.0);
#ifdef QX_FALLOFF_POWER
    // Every point light the program serves has this whole power (the engine
    // builds the program for it): multiplied out, it costs a fraction of a
    // power function, which works through a logarithm and an exponential.
    float falloff = reach;
    for (int i = 1; i < QX_FALLOFF_POWER; ++i) falloff *= reach;
#else
    float falloff = pow(reach, max(light.linearAttenuation, 1.0));
#endif
    return range > 0.0 ? falloff : 0.0;
}

// Blinn-Phong for one light: the diffuse term (lambert) in x and the
// specular one in y. The highlight is multiplied by lambert rather than
// branched around, so a surface facing away from the light gets none.
vec2 BlinnPhong(vec3 normal, vec3 lightDirection, vec3 viewDirection, float shininess) {
    float lambert = max(dot(normal, lightDirection), 0.0);
    vec3 halfway = normalize(lightDirection + viewDirection);
    float highlight = pow(max(dot(normal, halfway), 0.0), shininess);
    return vec2(lambert, highlight * lambert);
}

// The ambient occlusion at the pixel seen at `uv`, whose view-space
// position and normal are given: 1 open, darker where it is hidden.
float ReadOcclusion(vec2 uv, vec3 position, vec3 normal) {
#ifdef QX_HALF_OCCLUSION
    return UpsampledOcclusion(occlusionTexture, normalTexture, position.z, normal);
#else
    return texture2D(occlusionTexture, uv).r;
#endif
}

#ifdef QX_LIGHT_PICTURE
// The light textures hold at most 1 / kLightScale, and the picture was
// made from what they held: the light is cut there too, so a light pass
// lights a surface as the combined textures did. The picture's own target
// cuts the sum at 1, as it cut the combined one (every term adds light, so
// cutting partial sums changes nothing).
const float kMostLight = 1.0 / kLightScale;

// Whether the pixel at `uv` shows no surface: the full-screen pass gives it
// the window's background colour, which the renderer keeps as the fog colour.
bool ShowsBackground(vec2 uv) {
    return texture2D(albedoTexture, uv).a < 0.5;
}

void WriteLight(vec2 uv, vec3 materialSpecular, vec3 diffuse, vec3 specular) {
    vec3 albedo = texture2D(albedoTexture, uv).rgb;
    gl_FragColor = vec4(albedo * min(diffuse, vec3(kMostLight)) +
                        materialSpecular * min(specular, vec3(kMostLight)), 1.0);
}
#else
// Diffuse and specular light into the two light textures, at kLightScale.
void WriteLight(vec2 uv, vec3 materialSpecular, vec3 diffuse, vec3 specular) {
    gl_FragData[0] = vec4(diffuse * kLightScale, 0.0);
    gl_FragData[1] = vec4(specular * kLightScale, 0.0);
}
#endif
