// What the deferred passes share about the surfaces the geometry pass left
// and the light textures the light passes fill: the view-space position
// rebuilt from a depth-buffer value, the normal decoded from the normal
// texture, and the scale the light textures store light at. Included by the
// occlusion, light, combine and debug shaders; it declares the projection
// matrix it needs, so they must not declare it again.
uniform mat4 Qx_projectionMatrix;

// Light sums are stored at a quarter of their value, so that up to 4 fits the
// light textures' 0-1 range; the combine pass divides it back out.
const float kLightScale = 0.25;

// The view-space z (negative in front of the eye) of a depth-buffer value,
// by inverting the perspective projection's depth mapping.
float ViewZ(float depth) {
    return -Qx_projectionMatrix[3][2] / (depth * 2.0 - 1.0 + Qx_projectionMatrix[2][2]);
}

// The view-space position of the surface seen at `uv` (0-1 over the
// window) at view-space depth z.
vec3 ViewPositionAtZ(vec2 uv, float z) {
    vec2 ndc = uv * 2.0 - 1.0;
    return vec3(ndc * -z / vec2(Qx_projectionMatrix[0][0], Qx_projectionMatrix[1][1]), z);
}

// The view-space position of the surface seen at `uv` whose depth-buffer
// value is `depth`.
vec3 ViewPosition(vec2 uv, float depth) {
    return ViewPositionAtZ(uv, ViewZ(depth));
}

// A normal as the geometry pass stores it (each axis mapped to 0-1) back to a
// unit vector; a texel no surface wrote decodes as facing the eye.
vec3 DecodeNormal(vec3 stored) {
    vec3 normal = stored * 2.0 - 1.0;
    float magnitude = length(normal);
    return magnitude > 1e-4 ? normal / magnitude : vec3(0.0, 0.0, 1.0);
}
