#version 130
// Ambient occlusion, low quality: a quarter of the window's width and height,
// from the packed linear depth. The method is in Deferred/occlusion.glsl; its
// sector masks need 1.30's integer operations.
#define QX_LOW_QUALITY
#include "Deferred/occlusion.glsl"
