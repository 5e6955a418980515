#version 120
// The full-screen light pass (Deferred/directionalLight.glsl) writing the lit
// picture itself, reading a full-size occlusion map.
#define QX_LIGHT_PICTURE
#include "Deferred/directionalLight.glsl"
