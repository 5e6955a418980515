#version 120
// The classic baseline's blur (Deferred/SSAO - Classic): the plain average
// of the 4 × 4 pixels around the pixel, one period of the noise's rotation
// pattern, so the pattern cancels. It knows no edges.
// Input: the image to blur (unit 0).
uniform sampler2D Qx_texture0;
uniform vec2 Qx_pixelSize;

void main() {
    float sum = 0.0;
    for (int y = -2; y < 2; ++y)
        for (int x = -2; x < 2; ++x)
            sum += texture2D(Qx_texture0, (gl_FragCoord.xy + vec2(x, y)) * Qx_pixelSize).r;
    float visibility = sum / 16.0;
    gl_FragColor = vec4(visibility, visibility, visibility, 1.0);
}
