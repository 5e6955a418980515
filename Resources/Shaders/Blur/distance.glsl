// The distance the high-quality occlusion (Deferred/SSAO - Depth) packs
// beside its result, as a fraction of the far plane in green and blue, and
// how much a neighbouring texel counts by its distance and by the way its
// surface faces: the edge-keeping blur (Blur/depth.glsl) and the upsample
// (Blur/upsample) weigh the same way, so an edge is kept alike at both
// steps.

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

// 1 for a texel whose surface faces the way the centre's does, falling
// steeply as it turns away (a sixteenth power of the cosine: a half at 17°)
// and 0 from a right angle on. Depth alone does not part two faces that
// meet at a crease, where the distance runs on unbroken.
float FacingWeight(vec3 normal, vec3 tapNormal) {
    float facing = max(dot(normal, tapNormal), 0.0);
    facing *= facing;
    facing *= facing;
    facing *= facing;
    return facing * facing;
}
