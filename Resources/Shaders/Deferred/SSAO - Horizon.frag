#version 120
// Ambient occlusion, high quality, on the height-field model the engine used
// before the sector masks: full size, from the depth buffer. Kept for the
// occlusion quality table and the "Occlusion = Horizon" documents. The
// method is in Deferred/occlusion.glsl.
#define QX_HORIZON
#include "Deferred/occlusion.glsl"
