#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "render/IRenderTarget.h"
#include "scene/Camera.h"
#include "scene/Placeable.h"
#include "tests/app/DeferredBench.h"

namespace Qx {
namespace {

using Events = std::vector<std::string>;
using Fixture::CubeScene;
using Fixture::DeferredBench;

std::string DirectionalLights(int count) {
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "Directional Light = D" + std::to_string(i) + "\n{\nRotation = 0 1 -1\n}\n";
    return text;
}

std::string DirectionalLight(const char* name, const char* specular) {
    return std::string("Directional Light = ") + name + "\n{\nRotation = 0 1 -1\nSpecular = " + specular +
           "\n}\n";
}

std::string PointLight(const char* name, const char* position, float range, float power = 2.0f) {
    return std::string("Point Light = ") + name + "\n{\nPosition = " + position +
           "\nRange = " + std::to_string(range) + "\nPower = " + std::to_string(power) + "\n}\n";
}

// Geometry, then the full-screen light passes (2 triangles each; the
// picture draws one even without a light, for the background), the lights'
// spheres (80 triangles each) and the present (2), which only a picture of
// more than one pass needs.
TEST(DeferredPipeline, ReturnsTheTrianglesOfGeometryLightsAndPresent) {
    const struct {
        const char* name;
        std::string lights;
        uint triangles;
    } cases[] = {
        {"no lights", "", 12 + 2},
        {"one point and one directional light",
         PointLight("Lamp", "0 0 2", 3.0f) + DirectionalLights(1), 12 + 2 + 80 + 2},
        {"nine directional lights, two passes", DirectionalLights(9), 12 + 2 + 2 + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeferredBench bench(Vector2i(160, 120));
        // Every point light draws its sphere.
        bench.mPipeline.GetLights().SetFullScreenShare(2.0f);
        bench.Read(CubeScene(c.lights));
        EXPECT_EQ(bench.Frame(true), c.triangles);
        EXPECT_EQ(bench.Frame(false), c.triangles);
    }
}

// Stencil 1 marks what the geometry covered; the lights then write into
// targets that share that stencil. The frame's targets are made together in
// the order of their table: 1-3 are geometry, lighting and final, 7-8 the
// high quality's light map and blur, 11-12 its half-size light map and
// blur, 13-14 the half-size light map with the means kept over frames
// beside it (the fast search adds into them, first into 13), 15-16 the
// full-size light map with the means of a still camera, 17 the picture. A
// picture that is one full-screen pass is drawn straight into the window
// once the program is known to take every light. The fast settings search
// and blur once at half size on a first frame; the lights read it at half
// size themselves, as they read a half-size search that keeps nothing
// across frames (the horizon search), and the views that show a full-size
// map get it brought up to size. What the frames of a still camera draw
// with is made on the frames before, without drawing: the full-size means'
// targets and blur target, the full-size lights' programs. The original
// settings search at full size and blur four times.
// The lit picture is written by the lights, with no combine; the light
// textures' view still fills them and shows one.
TEST(DeferredPipeline, StagesRunInOrderOnTheirTargets) {
    const Events fullBlurPair = {"target 8", "shader Blur/depthH", "draw quad",
                                 "target 7", "shader Blur/depthV", "draw quad"};
    Events original = {"target 7", "shader Deferred/SSAO - Depth", "draw quad"};
    for (int i = 0; i < 4; ++i) original.insert(original.end(), fullBlurPair.begin(), fullBlurPair.end());
    const Events halfBlur = {"target 12", "shader Blur/depthH", "draw quad",
                             "target 11", "shader Blur/depthV", "draw quad"};
    Events accumulated = {"target 13", "shader Deferred/SSAO - Temporal", "draw quad"};
    accumulated.insert(accumulated.end(), halfBlur.begin(), halfBlur.end());
    Events upsampled = accumulated;
    for (const char* event : {"target 7", "shader Blur/upsample", "draw quad"}) upsampled.push_back(event);
    Events horizon = {"target 11", "shader Deferred/SSAO - Horizon", "draw quad"};
    horizon.insert(horizon.end(), halfBlur.begin(), halfBlur.end());
    using HighOcclusion = DeferredPipeline::HighOcclusion;
    const struct {
        const char* name;
        DeferredPipeline::Settings settings;
        HighOcclusion method;
        DebugView view;
        Events occlusion;
        Events lights;
    } cases[] = {
        {"fast", DeferredPipeline::Settings::Fast, HighOcclusion::Bitmask, DebugView::Final, accumulated,
         {"target 15", "target 16", "target 8", "target 7",
          "shader Deferred/directionalLightPictureHalf?QX_DIRECTIONAL_SLOTS=1", "target screen",
          "shader Deferred/directionalLightPictureHalf?QX_DIRECTIONAL_SLOTS=1", "draw quad",
          "shader Deferred/directionalLightPicture?QX_DIRECTIONAL_SLOTS=1"}},
        {"fast, horizon search", DeferredPipeline::Settings::Fast, HighOcclusion::Horizon,
         DebugView::Final, horizon,
         {"shader Deferred/directionalLightPictureHalf?QX_DIRECTIONAL_SLOTS=1", "target screen",
          "shader Deferred/directionalLightPictureHalf?QX_DIRECTIONAL_SLOTS=1", "draw quad"}},
        {"original", DeferredPipeline::Settings::Original, HighOcclusion::Bitmask, DebugView::Final,
         original,
         {"shader Deferred/directionalLightPicture?QX_DIRECTIONAL_SLOTS=1", "target screen",
          "shader Deferred/directionalLightPicture?QX_DIRECTIONAL_SLOTS=1", "draw quad"}},
        {"fast, light diffuse view", DeferredPipeline::Settings::Fast, HighOcclusion::Bitmask,
         DebugView::LightDiffuse, upsampled,
         {"target 2", "clear colour", "shader Deferred/directionalLightSSAO?QX_DIRECTIONAL_SLOTS=1", "draw quad",
          "target screen", "shader Debug/lightBuffer", "draw quad"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeferredBench bench(Vector2i(160, 120));
        bench.mPipeline.UseSettings(c.settings);
        bench.mPipeline.SetHighOcclusion(c.method);
        bench.mPipeline.SetDebugView(c.view);
        bench.Read(CubeScene(DirectionalLights(1)));
        bench.Frame(true);
        Events expected = {"target 1", "clear colour depth stencil", "draw indices 36"};
        expected.insert(expected.end(), c.occlusion.begin(), c.occlusion.end());
        expected.insert(expected.end(), c.lights.begin(), c.lights.end());
        EXPECT_EQ(bench.mGraphics.Events({"target", "clear", "shader", "draw"}), expected);
    }
}

// The lights read depth, normals, material specular and the occlusion on
// units 0-3; the picture's also read material diffuse on unit 4. The fast
// picture reads the half-size map on a first frame (as it reads a half-size
// search that keeps nothing across frames), and the full-size means once
// the camera has stayed still; the light textures' view the full-size
// map. They read every map but the low quality's quarter-size one
// at its texel centres, so unfiltered.
TEST(DeferredPipeline, LightsReadTheirInputsOnTheirUnits) {
    using HighOcclusion = DeferredPipeline::HighOcclusion;
    using Filter = ITexture::Filter;
    const struct {
        const char* name;
        DebugView view;
        bool highQuality;
        HighOcclusion method;
        Events textures;
        FrameTexture occlusion;
        Filter filter;
        int frames = 1;
    } cases[] = {
        {"high", DebugView::Final, true, HighOcclusion::Bitmask,
         {"texture 0 Post Process - Depth", "texture 1 Post Process - Normal",
          "texture 2 Deferred - Material Specular", "texture 3 Deferred - Lightmap Half",
          "texture 4 Deferred - Material Diffuse"},
         FrameTexture::HalfLightMap, Filter::Nearest},
        {"high, the camera still", DebugView::Final, true, HighOcclusion::Bitmask,
         {"texture 0 Post Process - Depth", "texture 1 Post Process - Normal",
          "texture 2 Deferred - Material Specular", "texture 3 Deferred - Lightmap High",
          "texture 4 Deferred - Material Diffuse"},
         FrameTexture::HighLightMap, Filter::Nearest,
         int(AmbientOcclusion::kStillFramesBeforeFullSize) + 1},
        {"high, horizon search", DebugView::Final, true, HighOcclusion::Horizon,
         {"texture 0 Post Process - Depth", "texture 1 Post Process - Normal",
          "texture 2 Deferred - Material Specular", "texture 3 Deferred - Lightmap Half",
          "texture 4 Deferred - Material Diffuse"},
         FrameTexture::HalfLightMap, Filter::Nearest},
        {"high, light specular view", DebugView::LightSpecular, true, HighOcclusion::Bitmask,
         {"texture 0 Post Process - Depth", "texture 1 Post Process - Normal",
          "texture 2 Deferred - Material Specular", "texture 3 Deferred - Lightmap High"},
         FrameTexture::HighLightMap, Filter::Nearest},
        {"low", DebugView::Final, false, HighOcclusion::Bitmask,
         {"texture 0 Post Process - Depth", "texture 1 Post Process - Normal",
          "texture 2 Deferred - Material Specular", "texture 3 Deferred - Lightmap Low",
          "texture 4 Deferred - Material Diffuse"},
         FrameTexture::LowLightMap, Filter::Linear},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeferredBench bench(Vector2i(160, 120));
        bench.mPipeline.SetDebugView(c.view);
        bench.mPipeline.SetHighOcclusion(c.method);
        bench.Read(CubeScene(DirectionalLights(1)));
        for (int frame = 0; frame < c.frames; ++frame) bench.Frame(c.highQuality);
        EXPECT_EQ(bench.mPipeline.GetTargets().GetTexture(c.occlusion)->GetFiltering(), c.filter);
        // The light pass's program is the one bound last before the last
        // draw (the picture asks it once before, to learn whether one pass
        // takes every light; programs built for later frames come after).
        const Events events =
            bench.mGraphics.Events({"texture", "shader Deferred/directional", "draw quad"});
        auto draw = std::find(events.rbegin(), events.rend(), "draw quad");
        auto last = std::find_if(draw, events.rend(), [](const std::string& event) {
            return event.rfind("shader", 0) == 0;
        });
        ASSERT_NE(last, events.rend());
        auto light = std::prev(last.base());
        ASSERT_GE(light - events.begin(), std::ptrdiff_t(c.textures.size()));
        EXPECT_EQ(Events(light - c.textures.size(), light), c.textures);
    }
}

// The high-quality mode's occlusion program follows the choice a document
// makes ("Occlusion = Horizon" or "Classic"); the masks are the default,
// accumulated over frames with the fast settings.
TEST(DeferredPipeline, TheHighOcclusionChoiceDrawsItsProgram) {
    using HighOcclusion = DeferredPipeline::HighOcclusion;
    using Settings = DeferredPipeline::Settings;
    const struct {
        HighOcclusion method;
        Settings settings;
        const char* program;
    } cases[] = {
        {HighOcclusion::Bitmask, Settings::Fast, "shader Deferred/SSAO - Temporal"},
        {HighOcclusion::Bitmask, Settings::Original, "shader Deferred/SSAO - Depth"},
        {HighOcclusion::Horizon, Settings::Fast, "shader Deferred/SSAO - Horizon"},
        {HighOcclusion::Classic, Settings::Fast, "shader Deferred/SSAO - Classic"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        DeferredBench bench(Vector2i(160, 120));
        bench.mPipeline.UseSettings(c.settings);
        bench.Read(CubeScene(DirectionalLights(1)));
        bench.mPipeline.SetHighOcclusion(c.method);
        bench.Frame(true);
        const Events shaders = bench.mGraphics.Events({"shader"});
        ASSERT_GE(shaders.size(), 1u);
        EXPECT_EQ(shaders[0], c.program);
    }
}

// Nine lights for a shader of eight: eight, then one with the other slots
// emptied. A variant that takes fewer sends the rest again in passes of its
// size. The picture's first pass writes every pixel (no blending, no
// stencil, so the background is drawn too); the passes after it add on the
// covered pixels, so they draw into the picture's target, which shares the
// geometry's stencil; a single pass draws straight into the window. With no
// light the picture still gets its pass. The directional lights take a
// pass's first slots, whatever the scene's order, and each pass's program
// is built for the number of them. (A first frame's lights read the
// half-size means themselves, with the Half form of the program.)
TEST(DeferredPipeline, DirectionalLightsGoInBatchesTheShaderVariantCanTake) {
    auto shader = [](int directional, const std::string& more = "") {
        return "shader Deferred/directionalLightPictureHalf?QX_DIRECTIONAL_SLOTS=" +
               std::to_string(directional) + more;
    };
    const Events allOff = {"light 0 off", "light 1 off", "light 2 off", "light 3 off",
                           "light 4 off", "light 5 off", "light 6 off", "light 7 off"};
    Events none = {"blend None", "stencil off"};
    none.insert(none.end(), allOff.begin(), allOff.end());
    for (const std::string& event : {shader(0), std::string("draw quad"), std::string("blend Add"),
                                     std::string("stencil on")})
        none.push_back(event);
    const struct {
        std::string name;
        std::string lights;
        int variantLimit;
        const char* target;
        Events events;
    } cases[] = {
        {"none", "", 8, "target screen", none},
        {"two", DirectionalLights(2), 8, "target screen",
         {"blend None", "stencil off", "light 0 D1", "light 1 D2", "light 2 off", "light 3 off",
          "light 4 off", "light 5 off", "light 6 off", "light 7 off", shader(2), "draw quad",
          "blend Add", "stencil on"}},
        {"nine, variant of eight", DirectionalLights(9), 8, "target 15",
         {"blend None", "stencil off", "light 0 D1", "light 1 D2", "light 2 D3", "light 3 D4",
          "light 4 D5", "light 5 D6", "light 6 D7", "light 7 D8", shader(8), "draw quad",
          "blend Add", "stencil on", "light 0 D9", "light 1 off", "light 2 off",
          "light 3 off", "light 4 off", "light 5 off", "light 6 off", "light 7 off", shader(1),
          "draw quad"}},
        {"six, variant of four", DirectionalLights(6), 4, "target 15",
         {"blend None", "stencil off", "light 0 D1", "light 1 D2", "light 2 D3", "light 3 D4",
          "light 4 D5", "light 5 D6", "light 6 off", "light 7 off", shader(6), "draw quad",
          "blend Add", "stencil on", "light 0 D5", "light 1 D6", "light 2 off", "light 3 off",
          shader(2), "draw quad"}},
        {"a large point light listed first", PointLight("Lamp", "0 0 0", 8.0f) + DirectionalLights(2),
         8, "target screen",
         {"blend None", "stencil off", "light 0 D1", "light 1 D2", "light 2 Lamp", "light 3 off",
          "light 4 off", "light 5 off", "light 6 off", "light 7 off",
          shader(2, "&QX_FALLOFF_POWER=2&QX_NO_POINT_AMBIENT"), "draw quad", "blend Add", "stencil on"}},
        {"a directional light without a highlight listed first", DirectionalLight("Sky", "0 0 0 1") + DirectionalLights(2),
         8, "target screen",
         {"blend None", "stencil off", "light 0 D1", "light 1 D2", "light 2 Sky", "light 3 off",
          "light 4 off", "light 5 off", "light 6 off", "light 7 off",
          shader(3, "&QX_DIRECTIONAL_HIGHLIGHTS=2"), "draw quad", "blend Add", "stencil on"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeferredBench bench(Vector2i(160, 120));
        bench.mGraphics.mVariantLimits["Deferred/directionalLightPictureHalf"] = c.variantLimit;
        bench.Read(CubeScene(c.lights), {"Lamp", "Sky", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "D8", "D9"});
        bench.Frame(true);
        Events events = bench.mGraphics.Events(
            {"target 15", "target screen", "blend", "stencil", "light", "shader", "draw quad"});
        // From the lights' target to the present, if there is one, or to
        // the programs of the full-size form built after them. The states
        // the lights' passes start from come before the first light pass.
        auto target = std::find(events.begin(), events.end(), c.target);
        ASSERT_NE(target, events.end());
        auto first = std::find(target, events.end(), "blend None");
        ASSERT_NE(first, events.end());
        auto end = std::find_if(first + 1, events.end(), [](const std::string& event) {
            return event == "target screen" || event == "blend None";
        });
        EXPECT_EQ(Events(first, end), c.events);
    }
}

// What the lights of a full-screen pass share is built into its program: a
// whole falloff power of all its point lights (lights of different powers,
// or of a power between whole numbers or above the largest built for, are
// served by the program that reads each light's power), the highlights of
// directional lights without a specular colour and the ambient of point
// lights without one, left out.
TEST(DeferredPipeline, FullScreenProgramIsBuiltForWhatItsLightsShare) {
    const std::string ambientLamp = "Point Light = Lit\n{\nPosition = 0 0 1\nRange = 8\nAmbient = 0.1 0 0 1\n}\n";
    const struct {
        const char* name;
        std::string lights;
        const char* program;
    } cases[] = {
        {"one power", PointLight("Lamp", "0 0 0", 8.0f, 3.0f) + PointLight("Lamp2", "0 0 1", 8.0f, 3.0f),
         "QX_DIRECTIONAL_SLOTS=0&QX_FALLOFF_POWER=3&QX_NO_POINT_AMBIENT"},
        {"below 1, taken as 1", PointLight("Lamp", "0 0 0", 8.0f, 0.5f),
         "QX_DIRECTIONAL_SLOTS=0&QX_FALLOFF_POWER=1&QX_NO_POINT_AMBIENT"},
        {"with a directional light", DirectionalLights(1) + PointLight("Lamp", "0 0 0", 8.0f, 8.0f),
         "QX_DIRECTIONAL_SLOTS=1&QX_FALLOFF_POWER=8&QX_NO_POINT_AMBIENT"},
        {"two powers", PointLight("Lamp", "0 0 0", 8.0f, 3.0f) + PointLight("Lamp2", "0 0 1", 8.0f, 2.0f),
         "QX_DIRECTIONAL_SLOTS=0&QX_NO_POINT_AMBIENT"},
        {"between whole numbers", PointLight("Lamp", "0 0 0", 8.0f, 2.5f),
         "QX_DIRECTIONAL_SLOTS=0&QX_NO_POINT_AMBIENT"},
        {"above the largest built", PointLight("Lamp", "0 0 0", 8.0f, 9.0f),
         "QX_DIRECTIONAL_SLOTS=0&QX_NO_POINT_AMBIENT"},
        {"no point light", DirectionalLights(2), "QX_DIRECTIONAL_SLOTS=2"},
        {"one point light with an ambient colour", PointLight("Lamp", "0 0 0", 8.0f) + ambientLamp,
         "QX_DIRECTIONAL_SLOTS=0&QX_FALLOFF_POWER=2"},
        {"a directional light without a specular colour",
         DirectionalLights(1) + DirectionalLight("Sky", "0 0 0 1") + PointLight("Lamp", "0 0 0", 8.0f),
         "QX_DIRECTIONAL_SLOTS=2&QX_DIRECTIONAL_HIGHLIGHTS=1&QX_FALLOFF_POWER=2&QX_NO_POINT_AMBIENT"},
        {"no directional light with a specular colour", DirectionalLight("Sky", "0 0 0 1"),
         "QX_DIRECTIONAL_SLOTS=1&QX_DIRECTIONAL_HIGHLIGHTS=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeferredBench bench(Vector2i(160, 120));
        bench.Read(CubeScene(c.lights));
        bench.Frame(true);
        const Events shaders = bench.mGraphics.Events({"shader Deferred/directionalLight"});
        ASSERT_GE(shaders.size(), 1u);
        EXPECT_EQ(shaders[0], std::string("shader Deferred/directionalLightPictureHalf?") + c.program);
    }
}

// Outside its sphere a light's front faces are drawn in front of the scene;
// near or inside it (the near plane would clip the front faces) the back
// faces are drawn behind the scene. The spheres follow the picture's
// full-screen pass, and are drawn in the camera's perspective, not the
// screen projection that pass used.
TEST(DeferredPipeline, PointLightSpheresTurnInsideOutAroundTheCamera) {
    const struct {
        const char* name;
        const char* position;
        float range;
        Events events;
    } cases[] = {
        {"camera far outside", "0 0 0", 2.0f, {"cull Back", "depth Less"}},
        // The camera is at (3, -4, 3): distance 5.83 from the origin.
        {"camera inside", "0 0 0", 8.0f, {"cull Front", "depth Greater"}},
        {"camera exactly on the sphere", "0 0 0", 5.830952f / 1.065f, {"cull Front", "depth Greater"}},
        {"within twice the near plane of it", "0 0 0", 5.0f, {"cull Front", "depth Greater"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeferredBench bench(Vector2i(160, 120));
        bench.mPipeline.GetLights().SetFullScreenShare(2.0f);
        bench.Read(CubeScene(PointLight("Lamp", c.position, c.range)), {"Lamp"});
        bench.Frame(true);
        Events events = bench.mGraphics.Events({"cull", "depth", "draw indices 240"});
        auto sphere = std::find(events.begin(), events.end(), "draw indices 240");
        ASSERT_NE(sphere, events.end());
        ASSERT_GE(sphere - events.begin(), 2);
        EXPECT_EQ(Events(sphere - 2, sphere), c.events);
        // Afterwards the usual states return.
        EXPECT_EQ(Events(sphere + 1, sphere + 3), (Events{"depth Less", "cull Back"}));
        const Events order = bench.mGraphics.Events({"projection", "draw"});
        auto drawn = std::find(order.begin(), order.end(), "draw indices 240");
        auto fullScreen = std::find(order.begin(), order.end(), "draw quad");
        EXPECT_LT(fullScreen, drawn);
        auto projection = std::find_if(std::make_reverse_iterator(drawn), order.rend(),
                                       [](const std::string& event) {
                                           return event.rfind("projection", 0) == 0;
                                       });
        ASSERT_NE(projection, order.rend());
        EXPECT_EQ(*projection, "projection perspective");
    }
}

// A point light whose sphere would cover much of the screen is one more
// light of the full-screen pass; a small one draws its sphere. The camera
// is at (3, -4, 3) looking at the origin. (A first frame's lights read the
// half-size means themselves, with the Half forms of the programs.)
TEST(DeferredPipeline, LargePointLightsJoinTheFullScreenPass) {
    const struct {
        const char* name;
        const char* position;
        float range;
        float share;
        bool joins;
    } cases[] = {
        {"around the camera", "0 0 0", 8.0f, 0.25f, true},
        {"filling the view", "0 0 0", 2.0f, 0.25f, true},
        {"small and far", "-3 4 -3", 0.5f, 0.25f, false},
        {"filling the view, joining turned off", "0 0 0", 2.0f, 2.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DeferredBench bench(Vector2i(160, 120));
        bench.mPipeline.GetLights().SetFullScreenShare(c.share);
        bench.Read(CubeScene(PointLight("Lamp", c.position, c.range)), {"Lamp"});
        bench.Frame(true);
        Events events = bench.mGraphics.Events({"light 0", "shader Deferred/", "draw indices 240"});
        auto lights = std::find(events.begin(), events.end(), "light 0 Lamp");
        ASSERT_NE(lights, events.end());
        const Events joined = {"light 0 Lamp",
                               "shader Deferred/directionalLightPictureHalf?QX_DIRECTIONAL_SLOTS=0&QX_FALLOFF_POWER=2"
                               "&QX_NO_POINT_AMBIENT"};
        const Events sphere = {"light 0 Lamp", "shader Deferred/pointLightPictureHalf",
                               "draw indices 240"};
        const Events& expected = c.joins ? joined : sphere;
        EXPECT_EQ(Events(lights, lights + std::min(events.end() - lights, std::ptrdiff_t(expected.size()))),
                  expected);
    }
}

TEST(DeferredPipeline, LowQualityTargetsAreAQuarterOfTheWindowAndKeepTheirSizeBelowTheMinimum) {
    DeferredBench bench(Vector2i(1023, 767));
    bench.Read(CubeScene(""));
    bench.Frame(false);
    const FrameTargets& targets = bench.mPipeline.GetTargets();
    for (FrameTarget target :
         {FrameTarget::LinearDepth, FrameTarget::LowLightMap, FrameTarget::LowBlur})
        EXPECT_EQ(targets.Get(target)->GetSize(), Vector2i(255, 191));
    IRenderTarget* geometry = targets.Get(FrameTarget::Geometry);
    IRenderTarget* lowLightMap = targets.Get(FrameTarget::LowLightMap);
    EXPECT_EQ(geometry->GetSize(), Vector2i(1023, 767));
    // 31 pixels make 7, below what a target can be: the last size stays.
    bench.Frame(false, Vector2i(31, 200));
    EXPECT_EQ(lowLightMap->GetSize(), Vector2i(255, 191));
    EXPECT_EQ(geometry->GetSize(), Vector2i(31, 200));
    bench.Frame(false, Vector2i(640, 480));
    EXPECT_EQ(lowLightMap->GetSize(), Vector2i(160, 120));
}

// The fast high quality's search and blur are half the window, rounded
// down; the light map the lights read stays the window's size.
TEST(DeferredPipeline, HalfSizeTargetsAreHalfTheWindow) {
    DeferredBench bench(Vector2i(1023, 767));
    bench.Read(CubeScene(""));
    bench.Frame(true);
    const FrameTargets& targets = bench.mPipeline.GetTargets();
    for (FrameTarget target : {FrameTarget::HalfLightMap, FrameTarget::HalfBlur,
                               FrameTarget::TemporalA, FrameTarget::TemporalB})
        EXPECT_EQ(targets.Get(target)->GetSize(), Vector2i(511, 383));
    EXPECT_EQ(targets.Get(FrameTarget::HighLightMap)->GetSize(), Vector2i(1023, 767));
}

// What the last frame's fast occlusion did: the target its search drew
// into ("" when it drew none: 13 or 14 at half size, 15 or 16 at full
// size), how many times it blurred, whether it brought a half-size map up
// to full size and whether the lights read the half-size map.
std::string SearchTarget(const DeferredBench& bench) {
    const Events events = bench.mGraphics.Events({"target", "shader"});
    std::string target;
    for (size_t i = 1; i < events.size(); ++i)
        if (events[i] == "shader Deferred/SSAO - Temporal") target = events[i - 1];
    return target;
}
bool SearchesAtFullSize(const DeferredBench& bench) {
    const std::string target = SearchTarget(bench);
    return target == "target 15" || target == "target 16";
}
size_t Blurs(const DeferredBench& bench) { return bench.mGraphics.Events({"shader Blur/depthH"}).size(); }
size_t Upsamples(const DeferredBench& bench) {
    return bench.mGraphics.Events({"shader Blur/upsample"}).size();
}
bool ReadsHalfSize(const DeferredBench& bench) {
    return !bench.mGraphics.Events({"shader Deferred/directionalLightPictureHalf"}).empty();
}

// With the fast settings a camera held still for a few frames searches at
// full size, and stops searching once those means are full: the frame's
// lights then read the last result. Moving an object, turning the camera,
// resizing the window or a reset (what a reload does) each start the
// searching again.
TEST(DeferredPipeline, AStillFrameReusesTheOcclusionUntilSomethingChanges) {
    // Frames until the search stops. The first few search at half size and
    // the lights read that map themselves; from then on the search is at
    // full size and the lights read its map. Each frame blurs once but the
    // one that fills the full-size means, which blurs four times for the
    // result kept. No frame brings a half-size map up to full size.
    const auto framesUntilStill = [&](DeferredBench& bench) {
        bool fullSize = false;
        size_t lastBlurs = 0;
        for (int frame = 1; frame <= int(AmbientOcclusion::kFramesUntilHeld) + 4; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame));
            bench.Frame(true);
            EXPECT_EQ(Upsamples(bench), 0u);
            const std::string target = SearchTarget(bench);
            if (target.empty()) {
                EXPECT_TRUE(fullSize);
                EXPECT_EQ(lastBlurs, size_t(AmbientOcclusion::kFullSizeBlurIterationsPerHalf));
                EXPECT_EQ(Blurs(bench), 0u);
                EXPECT_FALSE(ReadsHalfSize(bench));
                return frame;
            }
            EXPECT_NE(lastBlurs, size_t(AmbientOcclusion::kFullSizeBlurIterationsPerHalf))
                << "only the last frame that searches blurs fully";
            const bool full = SearchesAtFullSize(bench);
            const bool half = target == "target 13" || target == "target 14";
            EXPECT_TRUE(full || (half && !fullSize)) << target;
            EXPECT_EQ(ReadsHalfSize(bench), !full);
            lastBlurs = Blurs(bench);
            EXPECT_TRUE(lastBlurs == 1 ||
                        (full && lastBlurs == AmbientOcclusion::kFullSizeBlurIterationsPerHalf))
                << lastBlurs << " blurs";
            fullSize = full;
        }
        return -1;
    };
    const struct {
        const char* change;
        std::function<void(DeferredBench&)> make;
    } cases[] = {
        {"object moved",
         [](DeferredBench& bench) {
             dynamic_cast<Scene::Placeable&>(*bench.Find("Cube")).SetRelativePosition(Vector3f(0.5f, 0.0f, 0.0f));
         }},
        {"camera turned",
         [](DeferredBench& bench) {
             dynamic_cast<Scene::Camera&>(*bench.Find("Default Camera")).Turn(Vector2f(0.01f, 0.0f));
         }},
        {"window resized", [](DeferredBench& bench) { bench.Frame(true, Vector2i(170, 120)); }},
        {"history reset",
         [](DeferredBench& bench) {
             bench.mPipeline.GetAmbientOcclusion().ForgetFrames();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        DeferredBench bench(Vector2i(160, 120));
        bench.Read(CubeScene(DirectionalLights(1)));
        EXPECT_EQ(framesUntilStill(bench), int(AmbientOcclusion::kFramesUntilHeld));
        bench.Frame(true);
        EXPECT_EQ(SearchTarget(bench), "");
        EXPECT_EQ(Upsamples(bench), 0u);
        // The lights' one pass, straight into the window, is all the frame
        // draws over the screen.
        EXPECT_EQ(bench.mGraphics.Events({"draw quad"}).size(), 1u);
        c.make(bench);
        EXPECT_GT(framesUntilStill(bench), 1);
    }
}

// After the camera has moved for as many frames as a mean holds, the
// half-size means are full where the view was seen before: when it stops,
// they stand in for the full-size means while those fill, so the picture
// does not turn grainy for a few frames. Nothing shows the filling frames,
// and they are not blurred; the frame that fills the means blurs fully and
// the lights read its map from then on. The picture's lights read the
// half-size means as they are; the occlusion view shows them upsampled,
// as it shows every half-size map.
TEST(DeferredPipeline, HalfSizeMeansStandInWhileTheFullSizeOnesFill) {
    for (DebugView view : {DebugView::Final, DebugView::Occlusion}) {
        const bool picture = view == DebugView::Final;
        SCOPED_TRACE(picture ? "picture" : "occlusion view");
        DeferredBench bench(Vector2i(160, 120));
        bench.Read(CubeScene(DirectionalLights(1)));
        bench.mPipeline.SetDebugView(view);
        auto& camera = dynamic_cast<Scene::Camera&>(*bench.Find("Default Camera"));
        for (uint frame = 0; frame < OcclusionHistory::kFrames + 2; ++frame) {
            camera.Turn(Vector2f(0.002f, 0.0f));
            bench.Frame(true);
            ASSERT_NE(SearchTarget(bench), "");
            ASSERT_FALSE(SearchesAtFullSize(bench));
        }
        // The last frame that turned drew the view these frames keep: the
        // n-th after it is the n-th still frame.
        const uint filling = AmbientOcclusion::kStillFramesBeforeFullSize + OcclusionHistory::kFrames - 1;
        for (uint frame = 1; frame <= filling; ++frame) {
            SCOPED_TRACE("still frame " + std::to_string(frame));
            bench.Frame(true);
            const bool full = frame >= AmbientOcclusion::kStillFramesBeforeFullSize;
            EXPECT_EQ(SearchesAtFullSize(bench), full);
            EXPECT_EQ(ReadsHalfSize(bench), picture && frame < filling);
            EXPECT_EQ(Blurs(bench), !full              ? 1u
                                    : frame == filling ? size_t(AmbientOcclusion::kFullSizeBlurIterationsPerHalf)
                                                       : 0u);
            EXPECT_EQ(Upsamples(bench), !picture && frame < filling ? 1u : 0u);
        }
        bench.Frame(true);
        EXPECT_EQ(SearchTarget(bench), "");
        EXPECT_FALSE(ReadsHalfSize(bench));
        EXPECT_EQ(Upsamples(bench), 0u);
    }
}

// The first frame makes every target of the frame, the classic baseline's
// included; switching modes reuses them all and makes the random offsets
// only once.
TEST(DeferredPipeline, SwitchingQualityKeepsEveryResource) {
    DeferredBench bench(Vector2i(160, 120));
    bench.Read(CubeScene(""));
    bench.Frame(false);
    bench.Frame(true);
    const std::vector<IRenderTarget*> targets = bench.mGraphics.mTargets;
    EXPECT_EQ(targets.size(), 3u + 3u + 2u + 2u + 2u + 2u + 2u + 1u);
    for (bool high : {false, true, false, true}) bench.Frame(high);
    EXPECT_EQ(bench.mGraphics.mTargets, targets);
    int offsetUploads = 0;
    for (const std::string& call : bench.mDevice.Calls())
        if (call.find("TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 32, 32, ") == 0) ++offsetUploads;
    EXPECT_EQ(offsetUploads, 1);
}

}  // namespace
}  // namespace Qx
