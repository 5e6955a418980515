#version 120
// The full-screen light pass (Deferred/directionalLight.glsl) into the diffuse and
// specular light textures, reading a full-size occlusion map: the light
// buffers' views, and the frame that combines them.
#include "Deferred/directionalLight.glsl"
