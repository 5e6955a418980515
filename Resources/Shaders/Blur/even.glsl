// One pass of the low-quality occlusion's blur along QX_BLUR_AXIS, which the
// including program defines: (1, 0) for the horizontal pass (Blur/evenH),
// (0, 1) for the vertical one (Blur/evenV). Five taps weigh 1/2, 1, 1, 1, 1/2,
// so any pattern that repeats every two or four pixels (the occlusion's 2 × 2
// pattern of slice directions) averages out exactly. It knows no edges.
// Input: the image (unit 0), the occlusion in red.
uniform sampler2D Qx_texture0;
#define occlusionTexture Qx_texture0
uniform vec2 Qx_pixelSize;

void main() {
    vec2 uv = gl_FragCoord.xy * Qx_pixelSize;
    float sum = 0.0;
    for (int i = -2; i <= 2; ++i)
        sum += texture2D(occlusionTexture, uv + QX_BLUR_AXIS * float(i) * Qx_pixelSize).r * (i == -2 || i == 2 ? 0.5 : 1.0);
    gl_FragColor = vec4(vec3(sum * 0.25), 1.0);
}
