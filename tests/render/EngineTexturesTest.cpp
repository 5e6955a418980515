/*
 * Checks how the engine manages textures, render targets and the sky box. The first tests use only
 * the texture registry, which works without a device and must return one object per name, whatever
 * the case and however many threads ask. The others initialise an engine on a recorded device and
 * search the recorded calls for what was bound, drawn, cleared or deleted. They also follow
 * ownership: the engine destroys what it created, while the fakes a test passes in stay the test's
 * own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "foundation/TreeNode.h"
#include "gl/BufferBindings.h"
#include "gl/DeviceInfo.h"
#include "gl/Engine.h"
#include "tests/support/FakeResources.h"
#include "tests/support/GLRecorder.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using Lines = std::vector<std::string>;
using OpenGL::Engine;

// The registries make no device call, so they need no device at all.
TEST(TextureRegistry, NamesDifferingInCaseGiveTheSameTexture) {
    LogCapture log;
    Engine engine;
    ITexture* stone = engine.GetTexture("Stone");
    ASSERT_NE(stone, nullptr);
    EXPECT_EQ(engine.GetTexture("STONE"), stone);
    EXPECT_EQ(engine.GetTexture("stone"), stone);
    // One letter more and one letter less: a comparison that stopped at the end of the shorter
    // name would confuse these with the first texture.
    EXPECT_NE(engine.GetTexture("Stones"), stone);
    EXPECT_NE(engine.GetTexture("Ston"), stone);
    // The spelling of the first request is kept; the later ones do not rename the texture.
    EXPECT_STREQ(stone->GetName().GetBuffer(), "Stone");
    // No file of that name: an empty texture that is written back when set up.
    EXPECT_FALSE(stone->IsValid());
    EXPECT_TRUE(stone->IsSerializable());
}

TEST(TextureRegistry, DeleteReleasesTheContentButKeepsTheName) {
    LogCapture log;
    Engine engine;
    ITexture* texture = engine.GetTexture("Painted");
    const unsigned char texel[4] = {1, 2, 3, 4};
    // A single texel is enough to make the texture valid, and this works before any device exists.
    ASSERT_TRUE(texture->Set(texel, 1, 1, 1, ITexture::Format::RGBA, ITexture::Format::Invalid));
    ASSERT_TRUE(texture->IsValid());
    engine.DeleteTexture(texture);
    engine.DeleteTexture(nullptr);
    // The pointer may still be used after the deletion, because only the content is gone. The
    // registry keeps the object and returns it for the same name.
    EXPECT_FALSE(texture->IsValid());
    EXPECT_EQ(engine.GetTexture("painted"), texture);
}

// Many threads asking for overlapping names in different orders must all get
// one object per name.
TEST(ThreadTextureRegistry, ConcurrentRequestsCreateEachNameOnce) {
    LogCapture log;
    Engine engine;
    constexpr int kThreads = 4;
    constexpr int kNames = 24;
    // Sized before the threads start. Each thread writes only to its own row, so the table itself
    // needs no lock, and a failure points to the registry.
    std::vector<std::vector<ITexture*>> seen(kThreads, std::vector<ITexture*>(kNames));
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            ++ready;
            // Spins until all four threads have started; otherwise the first one could finish
            // before the last begins, and the requests would not overlap.
            while (ready.load() < kThreads) {
            }
            for (int i = 0; i < kNames; ++i) {
                // Odd threads walk the names backwards, so that threads meet on a name from both
                // ends.
                int n = (t % 2) ? kNames - 1 - i : i;
                String name("Shared %d", n % 12);
                // The upper half repeats the lower one in capitals: 15 asks for "SHARED 3", which
                // has to give the same texture as "Shared 3" from 3.
                if (n >= 12) name.Set("SHARED %d", n % 12);
                seen[t][n] = engine.GetTexture(name);
            }
        });
    }
    // The table may be read only after all the threads have ended.
    for (std::thread& thread : threads)
        thread.join();
    std::vector<ITexture*> distinct;
    for (int t = 0; t < kThreads; ++t) {
        for (int n = 0; n < kNames; ++n) {
            EXPECT_EQ(seen[t][n], seen[0][n % 12]) << "thread " << t << " name " << n;
            if (std::find(distinct.begin(), distinct.end(), seen[t][n]) == distinct.end())
                distinct.push_back(seen[t][n]);
        }
    }
    // The loop above would also pass if every name gave the same object; twelve distinct pointers
    // rule that out.
    EXPECT_EQ(distinct.size(), 12u);
}

// An initialised engine on a recorded device, as in the engine's own tests,
// looking along +Y in perspective.
class EngineTexturesTest : public testing::Test {
protected:
    // Besides the feature level the render targets need a device with colour attachments, a
    // texture size limit and a framebuffer that reports itself complete. Everything is set before
    // the detection reads it.
    EngineTexturesTest() {
        OpenGL::ResetDeviceInfo();
        OpenGL::ResetBindings();
        mDevice.OfferFeatureLevelTwo();
        mDevice.SetInteger(GL_MAX_COLOR_ATTACHMENTS_EXT, 4);
        mDevice.SetInteger(GL_MAX_TEXTURE_SIZE, 2048);
        mDevice.SetFramebufferStatus(GL_FRAMEBUFFER_COMPLETE_EXT);
    }
    ~EngineTexturesTest() override { OpenGL::ResetDeviceInfo(); }

    void InitEngine() {
        // Detects the device before Init and drops all calls at the end, so that a test sees only
        // its own.
        ASSERT_TRUE(OpenGL::CheckCapabilities(2.0f));
        ASSERT_TRUE(mEngine.Init());
        mEngine.SetViewport(Vector2i(200, 100));
        mEngine.SetCameraOrientation(Vector3f(1, 2, 3), Vector3f(0, 1, 0), Vector3f(0, 0, 1));
        mEngine.SetActiveProjection(true);
        mDevice.ClearCalls();
    }

    Lines Take() { return mDevice.TakeCalls(); }

    // Looks for an exact match anywhere in the list, for tests that care whether a call was made
    // but not when.
    static bool Has(const Lines& calls, const std::string& call) {
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    }

    LogCapture mLog;
    GLRecorder mDevice;
    Engine mEngine;
};

TEST_F(EngineTexturesTest, ClearDrawsTheCubeMapSkyBoxInPlaceOfTheColour) {
    InitEngine();
    FakeTexture sky(ITexture::Type::EnvironmentCubeMap, 7);
    mEngine.SetActiveSkybox(&sky);
    mEngine.Clear(true, true, true);
    Lines calls = Take();
    EXPECT_FALSE(std::any_of(calls.begin(), calls.end(),
                             [](const std::string& c) { return c.rfind("ClearColor", 0) == 0; }));
    // The colour bit is missing because the box paints every pixel of the background itself; depth
    // and stencil still need a real clear.
    EXPECT_TRUE(Has(calls, "Clear(GL_DEPTH_BUFFER_BIT|GL_STENCIL_BUFFER_BIT)"));
    EXPECT_TRUE(Has(calls, "BindTexture(GL_TEXTURE_CUBE_MAP, 7)"));
    // The box is placed around the camera.
    EXPECT_TRUE(Has(calls, "VertexPointer(3, GL_FLOAT, 12, 0)"));
    EXPECT_TRUE(Has(calls, "TexCoordPointer(3, GL_FLOAT, 12, 0)"));
    // 36 indices are 12 triangles, two for each of the six faces, which is also the count Draw
    // returns below.
    EXPECT_TRUE(Has(calls, "DrawElements(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, 0)"));
    // Drawing the box must not leave any of these three states switched off for the geometry that
    // follows.
    EXPECT_TRUE(mEngine.GetDepthTest());
    EXPECT_TRUE(mEngine.GetDepthWrite());
    EXPECT_TRUE(mEngine.GetColorWrite());

    // Its corners and indices went into two buffers, once.
    bool filled = false;
    // Eight corners of three 4-byte floats make 96 bytes. The buffer's name is not known here, so
    // the low names are searched for one of that size.
    for (GLuint name = 1; name < 8 && !filled; ++name)
        filled = mDevice.GetBufferContents(name).size() == 96;
    EXPECT_TRUE(filled);
    EXPECT_EQ(mEngine.Draw(Drawable::Skybox), 12u);
    calls = Take();
    EXPECT_FALSE(std::any_of(calls.begin(), calls.end(),
                             [](const std::string& c) { return c.rfind("BufferData", 0) == 0; }));
}

TEST_F(EngineTexturesTest, SkyBoxThatIsNoCubeMapOrNotWantedLeavesAPlainClear) {
    InitEngine();
    FakeTexture flat(ITexture::Type::TwoDimensional, 3);
    mEngine.SetActiveSkybox(&flat);
    mEngine.Clear(true, false, false);
    Lines calls = Take();
    EXPECT_EQ(calls.back(), "Clear(GL_COLOR_BUFFER_BIT)");

    FakeTexture sky(ITexture::Type::EnvironmentCubeMap, 7);
    mEngine.SetActiveSkybox(&sky);
    FakeTarget target(Vector2i(32, 32), true, false, false);
    target.mUseSkybox = false;
    target.mBackground = Color4f(0, 1, 0, 1);
    mEngine.SetActiveRenderTarget(&target);
    // Discards the calls that activate the target, so that the exact comparison below sees the
    // clear alone.
    Take();
    mEngine.Clear(true, false, false);
    EXPECT_EQ(Take(), (Lines{"ClearColor(0, 1, 0, 1)", "Clear(GL_COLOR_BUFFER_BIT)"}));

    // The screen projection never shows the sky box.
    mEngine.SetActiveRenderTarget(nullptr);
    mEngine.SetActiveProjection(false);
    Take();
    mEngine.Clear(true, false, false);
    EXPECT_EQ(Take().back(), "Clear(GL_COLOR_BUFFER_BIT)");
    // The projection matters to Clear but not to Draw: asked for directly, the box is drawn in the
    // screen projection too, and only a missing sky box gives zero.
    EXPECT_EQ(mEngine.Draw(Drawable::Skybox), 12u);
    mEngine.SetActiveSkybox(nullptr);
    EXPECT_EQ(mEngine.Draw(Drawable::Skybox), 0u);
}

TEST_F(EngineTexturesTest, DeletedRenderTargetIsNoLongerActive) {
    InitEngine();
    IRenderTarget* first = mEngine.CreateRenderTarget();
    IRenderTarget* second = mEngine.CreateRenderTarget();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first, second);
    ASSERT_TRUE(second->SetSize(Vector2i(16, 16)));
    mEngine.SetActiveRenderTarget(second);
    EXPECT_EQ(mEngine.GetActiveViewport(), Vector2i(16, 16));
    // The target is deleted while it is active. The engine has to return to the window first, or
    // it would keep a pointer to a destroyed object and the wrong size.
    mEngine.DeleteRenderTarget(second);
    EXPECT_EQ(mEngine.GetActiveRenderTarget(), nullptr);
    EXPECT_EQ(mEngine.GetActiveViewport(), Vector2i(200, 100));
    Lines calls = Take();
    EXPECT_TRUE(Has(calls, "BindFramebuffer(GL_FRAMEBUFFER_EXT, 0)"));
    // Compares the first 21 characters, which is the call up to its count, because the name of the
    // framebuffer is not known here.
    EXPECT_EQ(calls.back().substr(0, 21), "DeleteFramebuffers(1,");
    mEngine.DeleteRenderTarget(nullptr);
    EXPECT_NE(mEngine.CreateRenderTarget(), nullptr);
}

TEST_F(EngineTexturesTest, ReleaseDestroysTargetsTexturesAndTheSkyBuffers) {
    InitEngine();
    IRenderTarget* target = mEngine.CreateRenderTarget();
    ASSERT_TRUE(target->SetSize(Vector2i(8, 8)));
    // Activation and, further down, the request for the texture's ID are there for their effect:
    // they make the device objects that Release then has to delete.
    target->Activate();
    ITexture* texture = mEngine.GetTexture("Gone");
    const unsigned char texel[4] = {1, 2, 3, 4};
    texture->Set(texel, 1, 1, 1, ITexture::Format::RGBA, ITexture::Format::Invalid);
    texture->GetTextureID();
    FakeTexture sky(ITexture::Type::EnvironmentCubeMap, 7);
    mEngine.SetActiveSkybox(&sky);
    mEngine.Draw(Drawable::Skybox);
    Take();
    mEngine.Release();
    Lines calls = Take();
    auto count = [&](const char* prefix) {
        return std::count_if(calls.begin(), calls.end(), [&](const std::string& c) {
            return c.rfind(prefix, 0) == 0;
        });
    };
    // Two buffers for the box, its corners and its indices. The single texture deleted is the one
    // from the registry; the fake sky box belongs to the test and is left alone.
    EXPECT_EQ(count("DeleteBuffers("), 2);
    EXPECT_EQ(count("DeleteFramebuffers("), 1);
    EXPECT_EQ(count("DeleteTextures("), 1);
    // A new texture of the same name is a new, empty object.
    EXPECT_FALSE(mEngine.GetTexture("Gone")->IsValid());
}

TEST_F(EngineTexturesTest, GraphicsSectionNamesTheSkyBoxAndTextures) {
    InitEngine();
    const char text[] =
        "Graphics\n{\n"
        "    Skybox = Nowhere\n"
        "    Texture = Described\n    {\n        Source = missing.png\n"
        "        Filtering = Linear\n        Wrap Mode = Mirror\n    }\n"
        "    Skybox = Sky\n"
        "}\n";
    TreeNode document;
    ASSERT_TRUE(document.Load(text, uint(sizeof(text) - 1)));
    ASSERT_TRUE(mEngine.SerializeFrom(document));
    // The last sky box wins; it is only remembered, not drawn or written.
    ITexture* sky = mEngine.GetTexture("sky");
    // The document says "Sky" and the test asks for "sky": both lead to the same registered
    // object.
    EXPECT_EQ(mEngine.GetActiveSkybox(), sky);
    ITexture* described = mEngine.GetTexture("described");
    // The source cannot be loaded, so the texture stays empty, but the filter and wrap mode beside
    // it are still taken over.
    EXPECT_FALSE(described->IsValid());
    EXPECT_EQ(described->GetFiltering(), ITexture::Filter::Linear);
    EXPECT_EQ(described->GetWrapMode(), ITexture::WrapMode::Mirror);

    TreeNode root;
    ASSERT_TRUE(mEngine.SerializeTo(root));
    EXPECT_EQ(root.mChildren[0].mChildren.GetCount(), 3u);
    mEngine.Clear(true, false, false);
    // The remembered sky box has no cube map content, so the clear falls back to the plain
    // background colour.
    EXPECT_EQ(Take().back(), "Clear(GL_COLOR_BUFFER_BIT)");
}

}  // namespace
}  // namespace Qx::Test
