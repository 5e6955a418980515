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
