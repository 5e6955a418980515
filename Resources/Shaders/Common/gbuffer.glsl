// The textures the geometry pass leaves for the full-screen passes after it:
// depth on unit 0 (the quarter-size occlusion gets the distance packed into
// colour bytes there instead, Deferred/encodeLinearDepth) and the view-space
// normals on unit 1, with the size of a pixel in texture coordinates.
#include "Common/surface.glsl"

uniform sampler2D Qx_texture0;
uniform sampler2D Qx_texture1;
#define depthTexture Qx_texture0
#define normalTexture Qx_texture1
uniform vec2 Qx_pixelSize;
