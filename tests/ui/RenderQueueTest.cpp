// The render queues through the engine's own controller and vertex buffers
// on the recording device table: what reaches the device per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/TreeNode.h"
#include "gl/BufferBindings.h"
#include "gl/DeviceInfo.h"
#include "gl/Engine.h"
#include "tests/support/GLRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SteppedClock.h"
#include "ui/Engine.h"
#include "ui/Frame.h"
#include "ui/Picture.h"

namespace Qx::Test {
namespace {

using Lines = std::vector<std::string>;

class RenderQueueTest : public testing::Test {
protected:
    RenderQueueTest() {
        OpenGL::ResetDeviceInfo();
        OpenGL::ResetBindings();
        mDevice.SetString(GL_RENDERER, "Test Renderer");
        mDevice.SetString(GL_VENDOR, "Test Vendor");
        mDevice.OfferFeatureLevelTwo();
        OpenGL::CheckCapabilities(2.0f);
        mGraphics.Init();
        mGraphics.SetViewport(Vector2i(640, 480));
        mUI.OnResize(Vector2i(640, 480));
    }
    ~RenderQueueTest() override { OpenGL::ResetDeviceInfo(); }

    // A 2 x 2 picture, ready to draw.
    ITexture* ReadyTexture(const char* name) {
        ITexture* texture = mGraphics.GetTexture(name);
        const byte pixels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        texture->Set(pixels, 2, 2, 1, ITexture::Format::RGBA, ITexture::Format::Invalid);
        return texture;
    }

    void Load(const std::string& layout) {
        std::string text = "UI\n{\n Layout\n {\n" + layout + "\n }\n}\n";
        TreeNode document;
        ASSERT_TRUE(document.Load(text.data(), uint(text.size())));
        mUI.SerializeFrom(document.mChildren[0]);
    }

    // One frame; the calls it made. New frames fade in over 0.15 s: a
    // frame of 200 ms lets them settle.
    Lines Frame(uint milliseconds = 16) {
        mClock.Advance(milliseconds);
        mUI.Update();
        mDevice.ClearCalls();
        mTriangles = mUI.Draw();
        return mDevice.TakeCalls();
    }

    static Lines Matching(const Lines& calls, const std::string& prefix) {
        Lines found;
        for (const std::string& call : calls) {
            if (call.rfind(prefix, 0) == 0) found.push_back(call);
        }
        return found;
    }

    UI::Frame& MainFrame() { return dynamic_cast<UI::Frame&>(*mUI.FindArea("Main", false)); }

    LogCapture mLog;
    Qx::Test::SteppedClock mClock;
    GLRecorder mDevice;
    OpenGL::Engine mGraphics;
    UI::Engine mUI{&mGraphics};
    uint mTriangles = 0;
};

// Two pictures of one texture on one layer: one queue, one buffer upload,
// one draw call; the next frames draw again without touching the buffer.
TEST_F(RenderQueueTest, WidgetsSharingTextureAndLayerDrawInOneCall) {
    ReadyTexture("pixels");
    Load(R"(Frame = Main
        {
            Picture = A
            {
                Texture = pixels
                Right = 0 32
            }
            Picture = B
            {
                Texture = pixels
                Left = 0 40
            }
        })");
    Lines first = Frame(200);
    EXPECT_EQ(Matching(first, "DrawArrays"), (Lines{"DrawArrays(GL_QUADS, 0, 8)"}));
    EXPECT_EQ(Matching(first, "BufferData").size(), 1u);
    EXPECT_EQ(mTriangles, 4u);
    EXPECT_EQ(MainFrame().GetQueueCount(), 1u);
    Lines steady = Frame();
    EXPECT_EQ(Matching(steady, "DrawArrays"), (Lines{"DrawArrays(GL_QUADS, 0, 8)"}));
    EXPECT_TRUE(Matching(steady, "BufferData").empty());
    EXPECT_TRUE(Matching(steady, "BufferSubData").empty());
}

// Each blending has its own queue, whichever picture was filled last: the
// opaque picture is drawn with blending off and the next queue turns it on
// again (the first frame finds it on already).
TEST_F(RenderQueueTest, IgnoreAlphaGetsAQueueOfItsOwnWithBlendingOff) {
    ReadyTexture("pixels");
    Load(R"(Frame = Main
        {
            Picture = Opaque
            {
                Texture = pixels
                Ignore Alpha = true
                Right = 0 32
            }
            Picture = Blended
            {
                Texture = pixels
                Left = 0 40
            }
        })");
    Frame(200);
    EXPECT_EQ(MainFrame().GetQueueCount(), 2u);
    Lines order;
    for (const std::string& call : Frame()) {
        if (call == "Disable(GL_BLEND)" || call == "Enable(GL_BLEND)" || call.rfind("DrawArrays", 0) == 0)
            order.push_back(call);
    }
    EXPECT_EQ(order, (Lines{"Enable(GL_BLEND)", "DrawArrays(GL_QUADS, 0, 4)", "Disable(GL_BLEND)",
                            "DrawArrays(GL_QUADS, 0, 4)"}));
    // Switching a picture to blending moves it into the other queue.
    dynamic_cast<UI::Picture&>(*mUI.FindArea("Opaque", true)).SetIgnoreAlpha(false);
    EXPECT_EQ(Matching(Frame(), "DrawArrays"), (Lines{"DrawArrays(GL_QUADS, 0, 8)"}));
}

// A texture still loading keeps its queue dirty and undrawn; the first
// frame after it is ready builds and draws it.
TEST_F(RenderQueueTest, QueueWaitsForItsTexture) {
    ITexture* texture = mGraphics.GetTexture("later");
    ASSERT_FALSE(texture->IsValid());
    Load(R"(Frame = Main { Picture = P { Texture = later } })");
    Lines waiting = Frame();
    EXPECT_TRUE(Matching(waiting, "DrawArrays").empty());
    EXPECT_TRUE(Matching(waiting, "BufferData").empty());
    ASSERT_EQ(MainFrame().GetQueueCount(), 1u);
    EXPECT_TRUE(MainFrame().GetQueue(0)->mDirty);
    ReadyTexture("later");
    EXPECT_EQ(Matching(Frame(), "DrawArrays"), (Lines{"DrawArrays(GL_QUADS, 0, 4)"}));
    EXPECT_FALSE(MainFrame().GetQueue(0)->mDirty);
}

// When the widgets of a texture are gone, the rebuild leaves its queue empty
// and it is dropped; the first queue of a frame always stays.
TEST_F(RenderQueueTest, EmptyQueuesAreRemovedExceptTheFirst) {
    ReadyTexture("first");
    ReadyTexture("second");
    Load(R"(Frame = Main
        {
            Area = Holder
            {
                Picture = A { Texture = first }
                Picture = B { Texture = second }
            }
        })");
    Frame();
    ASSERT_EQ(MainFrame().GetQueueCount(), 2u);
    mUI.FindArea("Holder", true)->RemoveAllChildren();
    // The removal marks nothing itself (a plain area draws nothing): the
    // frame is told to rebuild as a whole.
    MainFrame().SetDirty();
    Lines calls = Frame();
    EXPECT_TRUE(Matching(calls, "DrawArrays").empty());
    EXPECT_EQ(MainFrame().GetQueueCount(), 1u);
    EXPECT_EQ(MainFrame().GetQueue(0)->mTexture, mGraphics.GetTexture("first"));
}

// Queues draw by layer whatever order they were made in; a frame inside
// another draws after all of the outer frame's queues.
TEST_F(RenderQueueTest, LayersSortQueuesAndNestedFramesDrawLast) {
    ReadyTexture("upper");
    ReadyTexture("lower");
    ReadyTexture("inner");
    Load(R"(Frame = Main
        {
            Picture = Top
            {
                Texture = upper
                Layer = 5
            }
            Frame = Nested
            {
                Picture = In
                {
                    Texture = inner
                    Layer = -1
                }
            }
            Picture = Bottom
            {
                Texture = lower
                Layer = 2
            }
        })");
    Lines binds;
    for (const std::string& call : Frame()) {
        bool bindsOne = call.rfind("BindTexture(GL_TEXTURE_2D, ", 0) == 0 && call != "BindTexture(GL_TEXTURE_2D, 0)";
        // The first use uploads the texture, binding it once more.
        if (bindsOne && (binds.empty() || binds.back() != call)) binds.push_back(call);
    }
    auto id = [this](const char* name) { return std::to_string(mGraphics.GetTexture(name)->GetTextureID()); };
    EXPECT_EQ(binds, (Lines{"BindTexture(GL_TEXTURE_2D, " + id("lower") + ")",
                            "BindTexture(GL_TEXTURE_2D, " + id("upper") + ")",
                            "BindTexture(GL_TEXTURE_2D, " + id("inner") + ")"}));
}

// The state the UI draws in: no fog, depth, alpha or stencil test, no
// lighting, back faces culled, screen-pixel projection; the queue's buffer
// feeds position, texture coordinate and colour with a 24-byte stride.
TEST_F(RenderQueueTest, DrawsFlatInScreenPixelsFromTheQueueBuffer) {
    ReadyTexture("pixels");
    Load(R"(Frame = Main { Picture = P { Texture = pixels } })");
    Lines calls = Frame();
    for (const char* expected : {"Disable(GL_DEPTH_TEST)", "DepthMask(0)", "Disable(GL_ALPHA_TEST)",
                                 "VertexPointer(3, GL_FLOAT, 24, 0)", "TexCoordPointer(2, GL_FLOAT, 24, 0xc)",
                                 "ColorPointer(4, GL_UNSIGNED_BYTE, 24, 0x14)"}) {
        EXPECT_NE(std::find(calls.begin(), calls.end(), expected), calls.end()) << expected;
    }
}

TEST_F(RenderQueueTest, NothingIsDrawnWithoutLayers) {
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(mTriangles, 0u);
}

}  // namespace
}  // namespace Qx::Test
