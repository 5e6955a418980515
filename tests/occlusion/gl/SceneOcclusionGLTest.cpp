// The engine's high-quality occlusion against the traced reference on small
// scenes whose point is what a depth buffer hides: a thin plate floating
// above a floor (light reaches the floor under it, which a height field
// would close) and a sphere resting on the floor (its overhang hides the
// floor near the contact). Both are drawn by the real pipeline on the
// display's device, through the same session the quality tools use.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/Icosa.h"
#include "tests/occlusion/gl/RenderedPose.h"

namespace Qx::Occlusion {
namespace {

namespace fs = std::filesystem;

struct Vertex {
    Vector3f mPosition;
    Vector3f mNormal;
};

// A mesh section of a scene document: vertices, then triangles.
std::string MeshText(const char* name, const std::vector<Vertex>& vertices,
                     const std::vector<unsigned>& indices) {
    std::ostringstream text;
    text << "Mesh = " << name << "\n{\n    Vertices\n    {\n";
    for (const Vertex& v : vertices)
        text << "        " << v.mPosition.x << ' ' << v.mPosition.y << ' ' << v.mPosition.z << ' '
             << v.mNormal.x << ' ' << v.mNormal.y << ' ' << v.mNormal.z << " 0 0\n";
    text << "    }\n    Indices = Triangles\n    {\n";
    for (size_t i = 0; i < indices.size(); i += 3)
        text << "        " << indices[i] << ' ' << indices[i + 1] << ' ' << indices[i + 2] << "\n";
    text << "    }\n}\n";
    return text.str();
}

// A horizontal rectangle facing up, of half-sizes `half` at `centre`.
std::string RectangleText(const char* name, const Vector3f& centre, float halfX, float halfY) {
    const Vector3f up(0, 0, 1);
    return MeshText(name,
                    {{centre + Vector3f(-halfX, -halfY, 0), up},
                     {centre + Vector3f(halfX, -halfY, 0), up},
                     {centre + Vector3f(halfX, halfY, 0), up},
                     {centre + Vector3f(-halfX, halfY, 0), up}},
                    {0, 1, 2, 0, 2, 3});
}

std::string SphereText(const char* name, const Vector3f& centre, float radius) {
    Array<Vector3f> unit;
    Array<ushort> triangles;
    Icosa::Build(4, unit, triangles);
    std::vector<Vertex> vertices;
    for (uint i = 0; i < unit.GetCount(); ++i) vertices.push_back({centre + unit[i] * radius, unit[i]});
    std::vector<unsigned> indices;
    for (uint i = 0; i < triangles.GetCount(); ++i) indices.push_back(triangles[i]);
    return MeshText(name, vertices, indices);
}

// The thin plate and the sphere stand 6 units apart on one floor, further
// than the occlusion's radius, so each pose sees one of them alone.
const Vector3f kPlateCentre(-3, 0, 0.4f);
const float kPlateHalfX = 1.5f;
const float kPlateHalfY = 0.15f;
const Vector3f kSphereCentre(3, 0, 0.5f);
const float kSphereRadius = 0.5f;

std::string SceneText() {
    std::string text =
        "Window\n{\n    Title = Occlusion scenes\n    Size = 320 240\n}\n"
        "Graphics\n{\n    Material = White\n    {\n        Diffuse = 1 1 1 1\n"
        "        Technique = Deferred\n        {\n            Shader = Deferred/geometryPlain\n"
        "        }\n    }\n}\n";
    text += RectangleText("Floor", Vector3f(0, 0, 0), 20.0f, 20.0f);
    text += RectangleText("Plate", kPlateCentre, kPlateHalfX, kPlateHalfY);
    text += SphereText("Ball", kSphereCentre, kSphereRadius);
    text +=
        "Scene\n{\n    Camera = Default Camera\n    {\n        Position = 0 -6 2\n"
        "        Rotation = 0 1 0\n        FOV = 10 60 120\n        Range = 0.1 50\n    }\n";
    for (const char* name : {"Floor", "Plate", "Ball"})
        text += std::string("    Model = ") + name + "\n    {\n        Limb = Body\n        {\n" +
                "            Mesh = " + name + "\n            Material = White\n        }\n    }\n";
    return text + "}\n";
}

// The camera low in front of each object, looking at it: the floor under
// the plate and around the sphere's foot is in sight.
std::string PosesText() {
    return "Pose = plate\n{\n    Position = -3 -3 1.5\n    Rotation = 0 3 -1.3\n}\n"
           "Pose = sphere\n{\n    Position = 3 -3 1.6\n    Rotation = 0 3 -1.4\n}\n";
}

void Write(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// A frame of one pose: the surface it shows, the engine's occlusion by
// each model and the tracer built on the frame's triangles.
class SceneOcclusion : public ::testing::Test {
protected:
    void SetUp() override {
        mFolder = fs::temp_directory_path() / ("qx-scene-occlusion-" + std::to_string(getpid()));
        fs::create_directories(mFolder);
        Write(mFolder / "scene.txt", SceneText());
        Write(mFolder / "poses.txt", PosesText());
    }
    void TearDown() override { fs::remove_all(mFolder); }

    void Render(const char* poseName) {
        ASSERT_TRUE(mFrame.Render((mFolder / "scene.txt").string(), (mFolder / "poses.txt").string(),
                                  poseName, Vector2i(320, 240),
                                  {Method::High, Method::HighOriginal, Method::Horizon, Method::HighMoving}));
    }

    // The covered pixel whose surface point lies nearest `world`.
    size_t PixelAt(const Vector3f& world) const {
        size_t best = 0;
        float bestDistance = 1e30f;
        for (size_t i = 0; i < mFrame.mSurface.mPoints.size(); ++i) {
            if (!mFrame.mSurface.mViewDistance.mCovered[i]) continue;
            const float distance = (mFrame.mSurface.mPoints[i].mPosition - world).Length();
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        EXPECT_LT(bestDistance, 0.05f) << "no pixel shows the probe";
        return best;
    }

    float Reference(size_t pixel) const {
        TraceSettings settings;
        settings.mSamples = 4096;
        return mFrame.mTracer.Visibility(mFrame.mSurface.mPoints[pixel], uint32_t(pixel), settings);
    }

    float Engine(Method method, size_t pixel) const {
        for (const MethodResult& result : mFrame.mResults)
            if (result.mMethod == method) return result.mOcclusion.mValues[pixel];
        ADD_FAILURE() << "no result of " << GetMethodName(method);
        return -1.0f;
    }

    fs::path mFolder;
    RenderedPose mFrame;
};

// A floor point to compare at, and how far the engine may be from the
// reference there: with the original frame settings (full size, four blur
// iterations, every frame searched anew) and with the fast ones (means over
// frames: at full size for a still camera, at half size for a moving one).
struct Probe {
    const char* name;
    Vector3f position;
    float tolerance;
    float fastTolerance;
};

class SceneOcclusionProbes : public SceneOcclusion {
protected:
    // Far from anything on the floor and on screen (the blur reaches a few
    // pixels): exactly open with the original settings. The fast settings'
    // mean of frames with turned slices may come to one step of the light
    // map's 10 bits below it.
    void ExpectOpen(size_t pixel) {
        EXPECT_EQ(Engine(Method::HighOriginal, pixel), 1.0f);
        EXPECT_GE(Engine(Method::High, pixel), 1.0f - 1.0f / 1023.0f);
    }

    // The engine's values at the probes, in both frame settings, within
    // their tolerance of the reference traced with 4096 rays at the same
    // surface points.
    void ExpectNearReference(const std::vector<Probe>& probes) {
        for (const Probe& probe : probes) {
            SCOPED_TRACE(probe.name);
            const size_t pixel = PixelAt(probe.position);
            const float reference = Reference(pixel);
            EXPECT_NEAR(Engine(Method::HighOriginal, pixel), reference, probe.tolerance)
                << "original settings";
            EXPECT_NEAR(Engine(Method::High, pixel), reference, probe.fastTolerance)
                << "fast settings";
            // In the middle of an orbit the means were carried over from
            // frames that saw the surface from a little elsewhere.
            EXPECT_NEAR(Engine(Method::HighMoving, pixel), reference, probe.fastTolerance + 0.05f)
                << "fast settings, the camera orbiting";
        }
    }
};

// The bar is a plate 0.3 wide, 0.4 above the floor: light reaches the floor
// under and behind it from the sides. The depth buffer shows only its top,
// so the slabs (as deep as they lie from the floor point, up to 0.15 of the
// distance: here at most 0.5) still close some of the floor behind it: 0.2
// there. A height field closes everything below the bar's top edge and is
// off by more than 0.4 behind it.
//
// Under the bar's middle the floor, seen at a grazing angle, is where each
// frame's slice holds a share of the hemisphere that depends on its
// direction: the means weigh each frame by that share and come within 0.02
// of the reference (0.70 against 0.68); an even mean of the frames gave
// 0.75 with the longer slabs of before.
//
// Behind the bar the fast settings hold only wider tolerances. The floor
// there lies next to the bar's long straight edge on screen, and with the
// means over frames (each frame's steps shifted) the slabs of the bar's top
// close more of the floor behind it: 0.68 and 0.85 against the reference's
// 0.93 and 0.99 with the full-size means full, 0.73 and 0.83 in the middle
// of an orbit, 0.74 and 0.84 at full size without means. 0.3 behind, 0.3
// still fails a floor as dark as the height field's (off by 0.46); 0.6
// behind, the height field is off by only 0.23, which 0.25 does not tell
// apart.
TEST_F(SceneOcclusionProbes, LightPassesUnderAThinPlate) {
    Render("plate");
    ExpectNearReference({{"under the middle", Vector3f(-3, 0, 0), 0.12f, 0.04f},
                         {"under the near edge", Vector3f(-3, -0.15f, 0), 0.2f, 0.2f},
                         {"0.3 in front", Vector3f(-3, -0.45f, 0), 0.12f, 0.12f},
                         {"0.6 in front", Vector3f(-3, -0.75f, 0), 0.12f, 0.12f},
                         {"0.3 behind", Vector3f(-3, 0.45f, 0), 0.2f, 0.3f},
                         {"0.6 behind", Vector3f(-3, 0.75f, 0), 0.2f, 0.25f}});
    const size_t behind = PixelAt(Vector3f(-3, 0.45f, 0));
    EXPECT_GT(Reference(behind) - Engine(Method::Horizon, behind), 0.3f)
        << "the scene no longer shows what a height field gets wrong";
    ExpectOpen(PixelAt(Vector3f(-3, 2, 0)));
}

// Around the foot of a sphere of radius 0.5 the floor is hidden by the
// sphere's lower half, which the camera sees only from the front. On the
// sphere's lower front the mean over frames comes out lighter: 0.63 at full
// size and 0.70 in the middle of an orbit against the reference's 0.56,
// 0.67 at full size without means. At the front foot the means of frames weighed by their slices'
// share of the hemisphere give 0.75 against the reference's 0.74 (an even
// mean 0.81).
TEST_F(SceneOcclusionProbes, SphereRestingOnAPlaneDarkensItsFootLikeTheReference) {
    Render("sphere");
    ExpectNearReference({{"front foot", Vector3f(3, -0.6f, 0), 0.12f, 0.04f},
                         {"0.8 in front", Vector3f(3, -0.8f, 0), 0.12f, 0.12f},
                         {"side foot", Vector3f(3.6f, 0, 0), 0.12f, 0.12f},
                         {"0.8 to the side", Vector3f(3.8f, 0, 0), 0.12f, 0.12f},
                         {"the sphere's lower front", Vector3f(3, -0.45f, 0.3f), 0.12f, 0.15f}});
    ExpectOpen(PixelAt(Vector3f(4.3f, 2.5f, 0)));
}

}  // namespace
}  // namespace Qx::Occlusion
