#version 130
// Ambient occlusion, high quality, accumulated over frames: the search of
// Deferred/SSAO - Depth with this frame's turn of the slices and shift of
// the steps, added into the mean the last frame left at the same surface
// point (found by reprojection). Output: the light map as the blur reads it
// (target 0) and the mean kept for the next frame (target 1). The method is
// in Deferred/occlusion.glsl.
#define QX_TEMPORAL
#include "Deferred/occlusion.glsl"
