#version 120
// Ambient occlusion, low quality: a quarter of the window's width and height,
// from the packed linear depth. The method is in Deferred/occlusion.glsl.
#define QX_LOW_QUALITY
#include "Deferred/occlusion.glsl"
