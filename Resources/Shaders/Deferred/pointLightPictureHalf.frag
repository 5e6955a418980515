#version 120
// The point-light sphere pass (Deferred/pointLight.glsl) writing the lit
// picture itself, reading the half-size occlusion map and bringing it up
// to each pixel as it reads it.
#define QX_LIGHT_PICTURE
#define QX_HALF_OCCLUSION
#include "Deferred/pointLight.glsl"
