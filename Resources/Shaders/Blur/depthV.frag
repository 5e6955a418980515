#version 120
// The vertical pass of the occlusion's edge-keeping blur (Blur/depth.glsl).
#define QX_BLUR_AXIS vec2(0.0, 1.0)
#include "Blur/depth.glsl"
