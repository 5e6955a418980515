#version 120
// The horizontal pass of the occlusion's edge-keeping blur (Blur/depth.glsl).
#define QX_BLUR_AXIS vec2(1.0, 0.0)
#include "Blur/depth.glsl"
