#version 130
// Ambient occlusion, high quality: full size, from the depth buffer. The
// method is in Deferred/occlusion.glsl; its sector masks need 1.30's
// integer operations.
#include "Deferred/occlusion.glsl"
