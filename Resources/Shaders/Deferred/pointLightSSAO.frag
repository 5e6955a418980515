#version 120
// The point-light sphere pass (Deferred/pointLight.glsl) into the diffuse and
// specular light textures, reading a full-size occlusion map: the light
// buffers' views, and the frame that combines them.
#include "Deferred/pointLight.glsl"
