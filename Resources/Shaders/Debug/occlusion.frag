#version 120
// Shows an occlusion light map as grey: the occlusion is in red (green and
// blue may carry the blur's distances). Input: the light map (unit 0).
uniform sampler2D Qx_texture0;
uniform vec2 Qx_pixelSize;

void main() {
    gl_FragColor = vec4(vec3(texture2D(Qx_texture0, gl_FragCoord.xy * Qx_pixelSize).r), 1.0);
}
