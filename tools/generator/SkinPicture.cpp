/*
 * Paints the skin picture face by face from small procedural shaders. MakeSkin walks the layout
 * table, and PaintFace looks up a shader by the face's name and asks Sample for the colour of each
 * pixel. Sample averages the shader over a grid of points inside the pixel, so shaders can use
 * hard inside-or-outside tests and still get smooth edges. Shaders work in pixels relative to
 * their own face, and colours stay in straight alpha with channels from 0 to 1 until PaintFace
 * turns them into bytes.
 */
#include "tools/generator/SkinPicture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include "tools/generator/SkinLayout.h"

namespace Qx {
namespace {

struct Rgba {
    double r, g, b, a;
};

// Blends alpha as well as colour; t = 0 gives `a` and t = 1 gives `b`.
Rgba Mix(const Rgba& a, const Rgba& b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Colour `top` over `bottom` (straight alpha).
Rgba Over(const Rgba& top, const Rgba& bottom) {
    // The lower colour only counts as far as the upper one lets it through. With alpha 0.5 over
    // alpha 0.5 the result has alpha 0.75, and the upper colour makes up two thirds of it.
    double a = top.a + bottom.a * (1.0 - top.a);
    // Avoids dividing by zero when both colours are fully transparent.
    if (a <= 0.0) return {0, 0, 0, 0};
    auto channel = [&](double t, double b) { return (t * top.a + b * bottom.a * (1.0 - top.a)) / a; };
    return {channel(top.r, bottom.r), channel(top.g, bottom.g), channel(top.b, bottom.b), a};
}

// Signed distance to a rounded rectangle: negative inside.
double RoundedBox(double x, double y, double left, double top, double right, double bottom, double radius) {
    double cx = (left + right) / 2, cy = (top + bottom) / 2;
    // Half sizes of the rectangle that remains when the radius is taken off each side; the
    // distance to it, less the radius, gives the rounded shape. For bounds 0.5 to 31.5 and radius
    // 5 they are 10.5: the point (16, 1) is 4.5 beyond the core, so the result is -0.5, half a
    // pixel inside. At (1, 1) it is 6.36 - 5 = 1.36, cut off by the rounded corner.
    double hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    double qx = std::fabs(x - cx) - hx, qy = std::fabs(y - cy) - hy;
    double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// Distance from a point to a segment.
double Segment(double x, double y, double ax, double ay, double bx, double by) {
    double dx = bx - ax, dy = by - ay;
    // Position of the nearest point along the segment, clamped so that beyond an end the distance
    // is measured to that end. The two ends must differ, or this divides zero by zero.
    double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(x - ax - t * dx, y - ay - t * dy);
}

// What a face shows at a point of its own rectangle (0, 0 at its top left).
using Shader = std::function<Rgba(double x, double y, double width, double height)>;

// A rounded panel: a vertical gradient filling it, an outline of one pixel
// and a faint light line under its top edge.
Shader Panel(Rgba top, Rgba bottom, Rgba outline, double radius, double inset = 0.5, Rgba shine = {1, 1, 1, 0}) {
    // Captures by value because the returned function outlives the parameters.
    return [=](double x, double y, double width, double height) {
        double distance = RoundedBox(x, y, inset, inset, width - inset, height - inset, radius);
        if (distance > 0.0) return Rgba{0, 0, 0, 0};
        Rgba color = Mix(top, bottom, y / height);
        if (y > inset + 1.0 && y < inset + 2.0) color = Over(shine, color);
        // The outline is laid over the fill rather than replacing it, so a translucent outline
        // still shows the fill beneath.
        return distance > -1.0 ? Over(outline, color) : color;
    };
}

// The inset of 3.5 makes the box 17 pixels wide inside a 24 pixel face. The tick is placed in
// fixed pixels and does not follow the face's size, so changing that size in the layout means
// moving the tick too.
Shader Checkbox(Rgba fill, Rgba outline, bool checked) {
    Shader box = Panel(fill, fill, outline, 3.0, 3.5);
    return [=](double x, double y, double width, double height) {
        Rgba color = box(x, y, width, height);
        if (!checked) return color;
        // The nearer of two strokes meeting at (10.5, 16); the limit of 1.3 on either side draws
        // them 2.6 pixels wide with round ends.
        double mark = std::min(Segment(x, y, 7, 12.5, 10.5, 16), Segment(x, y, 10.5, 16, 17, 8));
        return mark < 1.3 ? Over({1, 1, 1, 1}, color) : color;
    };
}

// A bar filling the face with rounded ends. Sliders stretch it along
// their length and across their thickness, whichever way they run, so it
// leaves no transparent margin that a vertical slider would turn sideways.
Shader Bar(Rgba top, Rgba bottom, Rgba outline) {
    return [=](double x, double y, double width, double height) {
        // The radius is half the height of the inset box, so the ends are semicircles: a height of
        // 16 gives radius 7.5. The face must be at least as wide as it is high.
        double distance = RoundedBox(x, y, 0.5, 0.5, width - 0.5, height - 0.5, height / 2 - 0.5);
        if (distance > 0.0) return Rgba{0, 0, 0, 0};
        Rgba color = Mix(top, bottom, y / height);
        return distance > -1.0 ? Over(outline, color) : color;
    };
}

// A disc of radius 9.5 about the middle of the face, leaving 2.5 pixels free on each side of a 24
// pixel face, with a rim 1.2 pixels wide.
Shader Knob() {
    return [](double x, double y, double width, double height) {
        double distance = std::hypot(x - width / 2, y - height / 2) - 9.5;
        if (distance > 0.0) return Rgba{0, 0, 0, 0};
        Rgba color = Mix({0.92, 0.94, 0.97, 1}, {0.62, 0.67, 0.74, 1}, y / height);
        return distance > -1.2 ? Over({0.16, 0.2, 0.27, 1}, color) : color;
    };
}

// Ignores the face's size, as its coordinates are meant for 16 x 16 pixels. The half width shrinks
// from 5 at y = 5 to 0 at y = 11.
Shader DownArrow() {
    return [](double x, double y, double, double) {
        // Inside the triangle (3, 5) - (13, 5) - (8, 11).
        bool inside = y >= 5 && y <= 11 && std::fabs(x - 8) <= (11 - y) * 5.0 / 6.0;
        return inside ? Rgba{0.86, 0.9, 0.96, 1} : Rgba{0, 0, 0, 0};
    };
}

// The shader of each face, by name.
Shader ShaderOf(const char* name) {
    const Rgba edge{0.1, 0.12, 0.16, 1}, light{0.6, 0.68, 0.8, 0.55}, frame{0.47, 0.55, 0.66, 0.95};
    const Rgba blueEdge{0.6, 0.78, 1.0, 1};
    struct Entry {
        const char* mName;
        Shader mShader;
    };
    // Names must match those in the layout table exactly. The table is rebuilt on each call, and
    // the returned shader is a copy that owns its colours, so it stays valid afterwards.
    const Entry entries[] = {
        {"Button: Enabled", Panel({0.38, 0.44, 0.55, 1}, {0.22, 0.26, 0.34, 1}, edge, 5, 0.5, light)},
        {"Button: Highlighted", Panel({0.45, 0.58, 0.76, 1}, {0.26, 0.37, 0.54, 1}, blueEdge, 5, 0.5, light)},
        {"Button: Pressed", Panel({0.15, 0.19, 0.27, 1}, {0.27, 0.35, 0.5, 1}, edge, 5)},
        {"Button: Disabled", Panel({0.3, 0.3, 0.32, 0.8}, {0.27, 0.27, 0.29, 0.8}, {0.2, 0.2, 0.22, 0.8}, 5)},
        {"Window: Background", Panel({0.11, 0.13, 0.17, 0.9}, {0.08, 0.09, 0.12, 0.9}, frame, 6)},
        {"Window: Titlebar", Panel({0.22, 0.38, 0.64, 1}, {0.12, 0.22, 0.42, 1}, {0.45, 0.6, 0.85, 1}, 6, 0.5, light)},
        {"Tooltip", Panel({0.16, 0.15, 0.11, 0.94}, {0.11, 0.1, 0.07, 0.94}, {0.86, 0.78, 0.5, 1}, 4)},
        {"Checkbox: Unchecked", Checkbox({0.12, 0.14, 0.18, 1}, {0.55, 0.62, 0.72, 1}, false)},
        {"Checkbox: Highlighted", Checkbox({0.17, 0.21, 0.29, 1}, blueEdge, false)},
        {"Checkbox: Checked", Checkbox({0.25, 0.45, 0.8, 1}, blueEdge, true)},
        {"Checkbox: Disabled", Checkbox({0.2, 0.2, 0.22, 0.8}, {0.35, 0.35, 0.38, 0.8}, false)},
        {"Slider: Knob", Knob()},
        {"Down Arrow", DownArrow()},
        {"Generic Highlight", Panel({0.32, 0.52, 0.88, 0.5}, {0.24, 0.42, 0.78, 0.5}, {0.6, 0.78, 1.0, 0.9}, 4)},
        {"Panel", Panel({0, 0, 0, 0.5}, {0, 0, 0, 0.55}, {1, 1, 1, 0.2}, 6)},
        {"Slider: Empty", Bar({0.06, 0.07, 0.1, 1}, {0.1, 0.12, 0.16, 1}, {0.4, 0.46, 0.55, 1})},
        {"Slider: Full", Bar({0.4, 0.64, 0.98, 1}, {0.2, 0.4, 0.76, 1}, blueEdge)},
        {"List", Panel({0.18, 0.21, 0.27, 1}, {0.12, 0.14, 0.18, 1}, frame, 4, 0.5, light)},
        {"Input", Panel({0.05, 0.06, 0.08, 0.95}, {0.08, 0.09, 0.12, 0.95}, frame, 3)},
    };
    for (const Entry& entry : entries) {
        if (std::strcmp(entry.mName, name) == 0) return entry.mShader;
    }
    // A name without an entry is painted in opaque magenta, so a mismatch with the layout shows up
    // in the picture.
    return [](double, double, double, double) { return Rgba{1, 0, 1, 1}; };
}

// 4 x 4 samples per pixel; colours are averaged by their alpha, so the
// transparent surroundings do not darken the edges.
Rgba Sample(const Shader& shader, unsigned x, unsigned y, double width, double height) {
    constexpr int kSamples = 4;
    double r = 0, g = 0, b = 0, a = 0;
    for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
            // With 4 samples the offsets are 0.125, 0.375, 0.625 and 0.875, placed evenly about
            // the pixel's centre.
            Rgba c = shader(x + (sx + 0.5) / kSamples, y + (sy + 0.5) / kSamples, width, height);
            r += c.r * c.a;
            g += c.g * c.a;
            b += c.b * c.a;
            a += c.a;
        }
    }
    if (a <= 0.0) return {0, 0, 0, 0};
    // Colour is divided by the summed alpha, but alpha by the number of samples. If 8 of 16
    // samples are opaque white and the rest transparent, the pixel is white at alpha 0.5, not
    // grey.
    return {r / a, g / a, b / a, a / (kSamples * kSamples)};
}

// The face's rectangle, widened by a negative border's outer ring.
void PaintFace(Picture& picture, const SkinFace& face) {
    // Only a negative border changes what is painted. "Generic Highlight" at (170, 38), 20 x 20
    // with border -2, is painted 24 x 24 from (168, 36). The layout has to leave room for that
    // ring, also towards the picture's left and top edges, since the coordinates become unsigned.
    int ring = face.mBorder < 0 ? -face.mBorder : 0;
    double width = face.mWidth + 2 * ring, height = face.mHeight + 2 * ring;
    Shader shader = ShaderOf(face.mName);
    for (int y = 0; y < int(height); ++y) {
        for (int x = 0; x < int(width); ++x) {
            Rgba c = Sample(shader, unsigned(x), unsigned(y), width, height);
            const uint8_t bytes[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
            picture.Set(unsigned(face.mX - ring + x), unsigned(face.mY - ring + y), bytes);
        }
    }
}

}  // namespace

Picture MakeSkin() {
    // Four channels, matching the four bytes PaintFace hands over for each pixel.
    Picture picture(kSkinWidth, kSkinHeight, 4);
    for (const SkinFace& face : GetSkinFaces()) PaintFace(picture, face);
    return picture;
}

}  // namespace Qx
