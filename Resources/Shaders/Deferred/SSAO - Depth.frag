#version 120
// Ambient occlusion, high quality: full size, from the depth buffer. The
// method is in Deferred/occlusion.glsl.
#include "Deferred/occlusion.glsl"
