#include "gl/DeviceInfo.h"
#include "gl/Engine.h"
#include "gl/GLApi.h"

// The built-in shapes, drawn in immediate mode, and the conversions between
// screen pixels and world points.

namespace Qx::OpenGL {

namespace {

// Texture coordinates of the quad corners (0, 0), (0, h), (w, h), (w, 0).
constexpr float kUprightQuad[8] = {0, 0, 0, 1, 1, 1, 1, 0};
// Render-target textures have their first row at the bottom.
constexpr float kInvertedQuad[8] = {0, 1, 0, 0, 1, 0, 1, 1};

}  // namespace

uint Engine::Draw(Drawable drawable) {
    // The quads and the plane would show the geometry's plain look in place
    // of what the failed shader was meant to draw. The sky box and the grid
    // set their own fixed-function state.
    bool shaded = drawable == Drawable::FullscreenQuad || drawable == Drawable::InvertedQuad ||
                  drawable == Drawable::Plane;
    if (shaded && IsShaderFailed()) return 0;
    switch (drawable) {
        case Drawable::Skybox:
            return DrawSkybox();
        case Drawable::FullscreenQuad:
            return DrawQuad(kUprightQuad);
        case Drawable::InvertedQuad:
            return DrawQuad(kInvertedQuad);
        case Drawable::Plane:
            return DrawPlane();
        case Drawable::Grid:
            return DrawGrid();
        default:
            return 0;
    }
}

uint Engine::DrawQuad(const float (&texCoords)[8]) {
    const Vector2i& size = GetActiveViewport();
    const float corners[8] = {0, 0, 0, float(size.y), float(size.x), float(size.y), float(size.x),
                              0};
    GL().Begin(GL_QUADS);
    for (int i = 0; i < 8; i += 2) {
        GL().TexCoord2f(texCoords[i], texCoords[i + 1]);
        GL().Vertex2f(corners[i], corners[i + 1]);
    }
    GL().End();
    return 2;
}

uint Engine::DrawPlane() {
    const float corners[8] = {0, 1, 0, 0, 1, 0, 1, 1};
    GL().Begin(GL_QUADS);
    GL().Normal3f(0.0f, 0.0f, 1.0f);
    for (int i = 0; i < 8; i += 2) {
        GL().TexCoord2f(kUprightQuad[i], kUprightQuad[i + 1]);
        GL().Vertex2f(corners[i], corners[i + 1]);
    }
    GL().End();
    return 2;
}

uint Engine::DrawGrid() {
    Lighting lighting = GetLighting();
    SetLighting(Lighting::None);
    SetActiveMaterial(nullptr);
    SetActiveColor(Color(50, 50, 50, 255));
    GL().Begin(GL_LINES);
    for (int i = 1; i <= 10; ++i) {
        float f = float(i);
        GL().Vertex2f(f, 10.0f);
        GL().Vertex2f(f, -10.0f);
        GL().Vertex2f(-f, 10.0f);
        GL().Vertex2f(-f, -10.0f);
        GL().Vertex2f(10.0f, f);
        GL().Vertex2f(-10.0f, f);
        GL().Vertex2f(10.0f, -f);
        GL().Vertex2f(-10.0f, -f);
    }
    GL().End();
    // The axes: X in red, Y in green, each reaching one unit past the grid
    // on its positive side.
    SetActiveColor(Color(255, 0, 0, 255));
    GL().Begin(GL_LINES);
    GL().Vertex2f(11.0f, 0.0f);
    GL().Vertex2f(-10.0f, 0.0f);
    GL().End();
    SetActiveColor(Color(0, 255, 0, 255));
    GL().Begin(GL_LINES);
    GL().Vertex2f(0.0f, 11.0f);
    GL().Vertex2f(0.0f, -10.0f);
    GL().End();
    SetActiveColor(Color(255, 255, 255, 255));
    SetLighting(lighting);
    return 42;
}

bool Engine::CanQueryOcclusion() const {
    // The extension may be announced while an entry point is missing.
    return DeviceInfo::mOcclusionQueries && GL().GenQueries && GL().BeginQuery && GL().EndQuery &&
           GL().GetQueryObjectuiv;
}

bool Engine::IsPointVisible(const Vector3f& point) {
    Vector2i screen = ConvertTo2D(point);
    const Vector2i& viewport = GetViewport();
    if (screen.x < 0 || screen.y < 0 || screen.x >= viewport.x || screen.y >= viewport.y)
        return false;
    if (!CanQueryOcclusion()) return false;
    if (!mQuery) GL().GenQueries(1, &mQuery);
    // The probe is tested against the depth buffer but only counts samples:
    // it must leave no dot in the picture and no depth that would hide what
    // is drawn later. Afterwards the device holds what it held before.
    const PackedState before = GetDeviceState();
    PackedState probe = before;
    probe.Set(PackedState::Switch::DepthTest, true);
    probe.SetColorMask(false);
    probe.SetDepthMask(false);
    ApplyState(probe);
    GL().BeginQuery(GL_SAMPLES_PASSED, mQuery);
    GL().Begin(GL_POINTS);
    GL().Vertex3f(point.x, point.y, point.z);
    GL().End();
    GL().EndQuery(GL_SAMPLES_PASSED);
    ApplyState(before);
    GLuint samples = 0;
    GL().GetQueryObjectuiv(mQuery, GL_QUERY_RESULT, &samples);
    return samples != 0;
}

Vector3f Engine::ConvertTo3D(const Vector2i& pixel) {
    const Vector2i& size = GetActiveViewport();
    int x = pixel.x;
    int y = GetViewport().y - pixel.y;
    float depth = 0.0f;
    if (x >= 0 && x < size.x && y >= 0 && y < size.y)
        GL().ReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    Vector2f screen(float(x) / float(size.x), float(y) / float(size.y));
    return GetInverseViewProjMatrix().Unproject(screen, depth);
}

Vector2i Engine::ConvertTo2D(const Vector3f& point) {
    const Vector2i& size = GetActiveViewport();
    Vector2f p = GetViewProjMatrix().Project(point);
    Vector2i pixel(Vector2f(p.x * float(size.x), p.y * float(size.y)));
    pixel.y = std::int16_t(size.y - pixel.y);
    return pixel;
}

}  // namespace Qx::OpenGL
