// What the light passes (Deferred/pointLightSSAO, Deferred/directionalLightSSAO)
// read besides the surfaces: the material's specular colour with shininess
// / 128 in alpha on unit 2 and the ambient occlusion on unit 3.
#include "Common/gbuffer.glsl"

uniform sampler2D Qx_texture2;
uniform sampler2D Qx_texture3;
#define materialTexture Qx_texture2
#define occlusionTexture Qx_texture3

// The occlusion darkens the ambient light fully and the direct light in
// part: with no shadows, direct light would otherwise show no contact at all.
const float kDirectOcclusion = 0.5;

// A point light's drawn sphere has its flat faces at 0.9858 of the scaled
// range at the nearest: the light fades out before them, so no pixel it
// lights is cut.
const float kVolumeReach = 0.985;

// How much of a point light reaches `position`: (1 - d / range) to the
// power of the light's falloff power, the light's range in its constant
// attenuation and its power in the linear one. -1 where it reaches nothing
// (and for a light of no range, which must not be divided by). `direction`
// is the unit direction towards the light, the normal when the light sits
// on the surface.
float PointLightFalloff(gl_LightSourceParameters light, vec3 position, vec3 normal,
                        out vec3 direction) {
    float range = light.constantAttenuation * kVolumeReach;
    vec3 toLight = light.position.xyz - position;
    float lightDistance = length(toLight);
    direction = normal;
    if (range <= 0.0 || lightDistance >= range) return -1.0;
    float power = max(light.linearAttenuation, 1.0);
    if (lightDistance > 1e-4) direction = toLight / lightDistance;
    return pow(1.0 - lightDistance / range, power);
}
