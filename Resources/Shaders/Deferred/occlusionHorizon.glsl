// The height-field model of Deferred/occlusion.glsl: along each side of the
// slice the highest horizon the nearby surface raises above the pixel's
// tangent plane closes everything below it, and the open arc between the
// two horizons is integrated in closed form.

// The cosine of the highest horizon on one side of the slice; -1 when no
// occluder is near.
float HorizonCosine(Slice s, vec2 step) {
    float highest = -1.0;
    float previous = 0.0;
    for (int i = 0; i < kSteps; ++i) {
        vec2 sampleUv = SampleUv(s.pixel, step, s.radiusSteps, s.jitter, i, previous);
        if (OutsideScreen(sampleUv)) break;
        vec3 toSample = ViewPosition(sampleUv) - s.position;
        float reach = length(toSample);
        if (reach < 1e-5) continue;
        highest = max(highest, mix(-1.0, dot(toSample, s.view) / reach, Falloff(reach)));
    }
    return highest;
}

// The open, cosine-weighted part of a slice between the horizon angles h0
// (negative side) and h1, for a normal at angle n within the slice (whose
// sine and cosine are given). With the horizons at n -/+ pi/2 (nothing in
// the way) it is cos n + n sin n.
float OpenArc(float h0, float h1, float n, float sinN, float cosN) {
    return 0.25 * (-cos(2.0 * h0 - n) - cos(2.0 * h1 - n)) + 0.5 * cosN +
           0.5 * (h0 + h1) * sinN;
}

// The open fraction of the slice.
float SliceVisibility(Slice s) {
    float h0 = -acos(HorizonCosine(s, -s.step));
    float h1 = acos(HorizonCosine(s, s.step));
    h0 = s.n + max(h0 - s.n, -0.5 * kPi);
    h1 = s.n + min(h1 - s.n, 0.5 * kPi);
    return OpenArc(h0, h1, s.n, s.sinN, s.cosN) / (s.cosN + s.n * s.sinN);
}
