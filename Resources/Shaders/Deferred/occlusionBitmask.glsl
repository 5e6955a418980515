// The visibility-bitmask model of Deferred/occlusion.glsl. Every depth
// sample stands for a slab: the surface seen there and some way behind it
// along the eye's ray. Seen from the pixel, the slab covers an interval of
// the slice's angles; the slice keeps a 32-bit mask of the sectors any slab
// covered, and its open part is the share of sectors left clear. Unlike a
// horizon, a slab closes only what it covers, so light passes under a thin
// plate and behind a column whose far side is out of sight.
//
// The sectors are not equal angles: each holds 1/32 of the slice's
// cosine-weighted measure (the closed form of the horizon model's open arc,
// read as a distribution), so counting clear sectors is already the
// cosine-weighted integral and an open plane keeps all 32.
//
// The mask needs integer bit operations, which GLSL has from 1.30 on: the
// programs that include this file declare #version 130.

// How far behind the surface seen at a sample the occluder is taken to
// reach: as far as the sample lies from the pixel, and never more than a
// share of its distance from the eye. The slabs of a solid wall must join
// up between the samples, which the far ones do; a thin rim, a groove's lip
// or a wheel close to the pixel would close with a long slab what lies
// beyond it. Both are the shortest the quality table allowed before the
// corners of the room let light through.
const float kThicknessPerReach = 1.0;
const float kThicknessPerDistance = 0.15;
const int kSectors = 32;

// The slice's cosine-weighted distribution: where the angle whose cosine is
// c, on the side `side` (+1 or -1) of the view direction, lies between 0 at
// the tangent plane on the negative side (n - pi/2) and 1 on the positive
// side (n + pi/2). Angles past the tangent plane clamp to it. `start` is the
// measure at n - pi/2 and `scale` one over the whole slice's.
float SectorFraction(float c, float side, Slice s, float start, float scale) {
    float h = side * acos(c);
    if (side * (h - s.n) >= 0.5 * kPi) return 0.5 + 0.5 * side;
    float sinH = side * sqrt(max(1.0 - c * c, 0.0));
    // The measure from the view direction to h (the horizon model's arc):
    // cos(2h - n) from the double angle's cosine and sine.
    float cosTwiceHMinusN = (2.0 * c * c - 1.0) * s.cosN + 2.0 * sinH * c * s.sinN;
    float measure = side * 0.25 * (-cosTwiceHMinusN + s.cosN + 2.0 * h * s.sinN);
    return clamp((measure - start) * scale, 0.0, 1.0);
}

// The sectors below k (all of them from kSectors on).
uint SectorsBelow(int k) {
    return k >= kSectors ? 0xffffffffu : (1u << uint(max(k, 0))) - 1u;
}

// The sectors an interval of the distribution covers. The ends round to the
// nearest sector boundary, so a sample lying on the pixel's own plane
// (both ends at 0 or 1 but for rounding) covers none.
uint SectorsBetween(float from, float to) {
    int first = int(floor(from * float(kSectors) + 0.5));
    int last = int(floor(to * float(kSectors) + 0.5));
    return SectorsBelow(last) & ~SectorsBelow(first);
}

int CountSectors(uint mask) {
    mask = mask - ((mask >> 1u) & 0x55555555u);
    mask = (mask & 0x33333333u) + ((mask >> 2u) & 0x33333333u);
    mask = (mask + (mask >> 4u)) & 0x0f0f0f0fu;
    return int((mask * 0x01010101u) >> 24u);
}

// The sectors the samples on one side of the slice cover. An occluder in
// the falloff's range counts on the pixels whose share of the range it
// passes, so the blur makes the fade of the average.
uint OccludedSectors(Slice s, float side) {
    uint mask = 0u;
    float previous = 0.0;
    float start = -0.5 * (s.cosN + (s.n - 0.5 * kPi) * s.sinN);
    float scale = 1.0 / (s.cosN + s.n * s.sinN);
    for (int i = 0; i < kSteps; ++i) {
        vec2 sampleUv = SampleUv(s.pixel, side * s.step, s.radiusSteps, s.jitter, i, previous);
        if (OutsideScreen(sampleUv)) break;
        vec3 samplePosition = ViewPosition(sampleUv);
        vec3 front = samplePosition - s.position;
        float reach = length(front);
        if (reach < 1e-5 || Falloff(reach) <= fract(s.fade + float(i) * 0.618034)) continue;
        float thickness = min(kThicknessPerReach * reach, kThicknessPerDistance * length(samplePosition));
        vec3 back = front + normalize(samplePosition) * thickness;
        float frontAt = SectorFraction(dot(front, s.view) / reach, side, s, start, scale);
        float backAt = SectorFraction(dot(back, s.view) / length(back), side, s, start, scale);
        mask |= SectorsBetween(min(frontAt, backAt), max(frontAt, backAt));
    }
    return mask;
}

// The open fraction of the slice.
float SliceVisibility(Slice s) {
    uint mask = OccludedSectors(s, -1.0) | OccludedSectors(s, 1.0);
    return 1.0 - float(CountSectors(mask)) / float(kSectors);
}
