#version 120
// Shows depth as grey: white at the near plane, black at the far one, on a
// logarithmic scale so near and far detail both show. Input: depth (unit 0).
uniform sampler2D Qx_texture0;
uniform vec2 Qx_pixelSize;
uniform mat4 Qx_projectionMatrix;
uniform vec4 Qx_clipRange;

void main() {
    float depth = texture2D(Qx_texture0, gl_FragCoord.xy * Qx_pixelSize).r;
    float viewDistance = Qx_projectionMatrix[3][2] / (depth * 2.0 - 1.0 + Qx_projectionMatrix[2][2]);
    float shade = 1.0 - log(max(viewDistance, Qx_clipRange.x) / Qx_clipRange.x) /
                        log(Qx_clipRange.y / Qx_clipRange.x);
    gl_FragColor = vec4(vec3(clamp(shade, 0.0, 1.0)), 1.0);
}
