#version 120
// The vertical pass of the low-quality occlusion's blur (Blur/even.glsl).
#define QX_BLUR_AXIS vec2(0.0, 1.0)
#include "Blur/even.glsl"
