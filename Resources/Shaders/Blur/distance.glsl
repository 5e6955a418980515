// The distance the high-quality occlusion (Deferred/SSAO - Depth) packs
// beside its result, as a fraction of the far plane in green and blue, and
// how much a neighbouring texel counts by its distance: the edge-keeping
// blur (Blur/depth.glsl) and the upsample (Blur/upsample) weigh the same
// way, so an edge is kept alike at both steps.

// Depth differences are measured against this fraction of the pixel's own
// distance: a floor seen at a slant changes far less than that per pixel.
const float kDepthTolerance = 0.025;

float Distance(vec3 texel) {
    return texel.g + texel.b / 1023.0;
}

// 1 for a texel on the centre's surface, falling steeply once the distances
// differ by more than the tolerance.
float DistanceWeight(float distance, float centre) {
    float difference = (distance - centre) / (kDepthTolerance * max(centre, 1e-6));
    float spread = difference * difference;
    return 1.0 / (1.0 + spread * spread);
}
