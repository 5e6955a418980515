#version 120
// The horizontal pass of the low-quality occlusion's blur (Blur/even.glsl).
#define QX_BLUR_AXIS vec2(1.0, 0.0)
#include "Blur/even.glsl"
