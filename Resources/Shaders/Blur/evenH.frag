#version 120
// One horizontal pass of the low-quality occlusion's blur (Blur/evenV is the
// other): five taps weighing 1/2, 1, 1, 1, 1/2, so the 4 × 4 pattern of the
// occlusion's rotations averages out exactly. Input: the image (unit 0).
uniform sampler2D Qx_texture0;
uniform vec2 Qx_pixelSize;

void main() {
    vec2 uv = gl_FragCoord.xy * Qx_pixelSize;
    float sum = 0.0;
    for (int i = -2; i <= 2; ++i)
        sum += texture2D(Qx_texture0, uv + vec2(float(i), 0.0) * Qx_pixelSize).r * (i == -2 || i == 2 ? 0.5 : 1.0);
    gl_FragColor = vec4(vec3(sum * 0.25), 1.0);
}
