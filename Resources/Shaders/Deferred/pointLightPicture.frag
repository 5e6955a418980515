#version 120
// The point-light sphere pass (Deferred/pointLight.glsl) writing the lit
// picture itself, reading a full-size occlusion map.
#define QX_LIGHT_PICTURE
#include "Deferred/pointLight.glsl"
