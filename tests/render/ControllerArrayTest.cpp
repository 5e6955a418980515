/*
 * Checks which device calls the controller makes, and which it leaves out because the device
 * already holds the state. A test sets something on the controller and compares the text of the
 * recorded calls; Take hands over the calls since the last look, so each expectation covers one
 * step only. The steps build on the state left by earlier ones, and their order matters. Tables
 * drive the client array and draw tests, while the others cover buffer binding, the projection's
 * effect on normals, the draw fingerprint and the release of bindings.
 */
#include <functional>

#include "tests/render/RecordedController.h"
#include "tests/support/FakeResources.h"

namespace Qx::Test {
namespace {

using BufferType = IVBO::BufferType;

// One client array: how to point it at memory, at a buffer and at nothing,
// with the calls that switch it on, specify it and switch it off.
struct ArrayCase {
    const char* mName;
    // A null pointer means no source, which is how the test switches the array off.
    std::function<void(OpenGL::Controller&, const void* pointer, uint stride)> mFromMemory;
    std::function<void(OpenGL::Controller&, const IVBO* buffer, uint offset)> mFromBuffer;
    const char* mEnable;
    // Builds the expected pointer call from the stride and address as they are printed, the only
    // parts that differ between the steps of a case.
    std::function<std::string(const std::string& stride, const std::string& pointer)> mSpecify;
    const char* mDisable;
};

// The buffer functions fix the stride at 12, so expectations for a buffer always show "12" and
// print the offset in place of the address. Tangents go through generic attribute 1 and the others
// through the fixed client arrays, but all four must follow the same sequence.
const ArrayCase kArrays[] = {
    {"vertices",
     [](OpenGL::Controller& c, const void* p, uint s) {
         c.SetActiveVertexArray(static_cast<const Vector3f*>(p), s);
     },
     [](OpenGL::Controller& c, const IVBO* b, uint o) { c.SetActiveVertexArray(b, o, 12, 3); },
     "EnableClientState(GL_VERTEX_ARRAY)",
     [](const std::string& s, const std::string& p) {
         return "VertexPointer(3, GL_FLOAT, " + s + ", " + p + ")";
     },
     "DisableClientState(GL_VERTEX_ARRAY)"},
    {"normals",
     [](OpenGL::Controller& c, const void* p, uint s) {
         c.SetActiveNormalArray(static_cast<const Vector3f*>(p), s);
     },
     [](OpenGL::Controller& c, const IVBO* b, uint o) { c.SetActiveNormalArray(b, o, 12); },
     "EnableClientState(GL_NORMAL_ARRAY)",
     [](const std::string& s, const std::string& p) {
         return "NormalPointer(GL_FLOAT, " + s + ", " + p + ")";
     },
     "DisableClientState(GL_NORMAL_ARRAY)"},
    {"tangents",
     [](OpenGL::Controller& c, const void* p, uint s) {
         c.SetActiveTangentArray(static_cast<const Vector3f*>(p), s);
     },
     [](OpenGL::Controller& c, const IVBO* b, uint o) { c.SetActiveTangentArray(b, o, 12); },
     "EnableVertexAttribArray(1)",
     [](const std::string& s, const std::string& p) {
         return "VertexAttribPointer(1, 3, GL_FLOAT, 0, " + s + ", " + p + ")";
     },
     "DisableVertexAttribArray(1)"},
    {"texture coordinates of unit 0",
     [](OpenGL::Controller& c, const void* p, uint s) {
         c.SetActiveTexCoordArray(static_cast<const Vector3f*>(p), s, 0);
     },
     [](OpenGL::Controller& c, const IVBO* b, uint o) { c.SetActiveTexCoordArray(b, o, 12, 3, 0); },
     "EnableClientState(GL_TEXTURE_COORD_ARRAY)",
     [](const std::string& s, const std::string& p) {
         return "TexCoordPointer(3, GL_FLOAT, " + s + ", " + p + ")";
     },
     "DisableClientState(GL_TEXTURE_COORD_ARRAY)"},
};

TEST_F(ControllerTest, ClientArraysAreSpecifiedOnlyWhenTheirSourceChanges) {
    // No memory lies behind these addresses; they are just values to recognise in the recorded
    // calls.
    const void* memory = reinterpret_cast<const void*>(0x1000);
    const void* otherMemory = reinterpret_cast<const void*>(0x2000);
    FakeVBO buffer(5, BufferType::Vertex);
    FakeVBO filling(6, BufferType::Vertex);
    filling.mValid = false;
    for (const ArrayCase& test : kArrays) {
        SCOPED_TRACE(test.mName);
        // Each case starts with nothing bound and a new controller, so the arrays left by the case
        // before cannot hide or add calls.
        OpenGL::ResetBindings();
        StartAgain();
        RecordedController controller;
        // Selecting the unit can make calls of its own; Forget drops them so that the first
        // expectation holds only the array's.
        controller.ActivateTextureUnit(0);
        Forget();

        test.mFromMemory(controller, memory, 12);
        EXPECT_EQ(Take(), (Lines{test.mEnable, test.mSpecify("12", "0x1000")}));
        // Another stride for the same memory keeps the old array setting.
        test.mFromMemory(controller, memory, 24);
        EXPECT_EQ(Take(), Lines());
        test.mFromMemory(controller, otherMemory, 12);
        EXPECT_EQ(Take(), (Lines{test.mSpecify("12", "0x2000")}));

        test.mFromBuffer(controller, &buffer, 16);
        // The array is already on, so changing from memory to a buffer needs the binding and a new
        // pointer call but no enable. Offset 16 is printed as 0x10.
        EXPECT_EQ(Take(), (Lines{"BindBuffer(GL_ARRAY_BUFFER, 5)", test.mSpecify("12", "0x10")}));
        test.mFromBuffer(controller, &buffer, 16);
        EXPECT_EQ(Take(), Lines());
        // Back to memory unbinds the buffer first.
        test.mFromMemory(controller, memory, 12);
        EXPECT_EQ(Take(), (Lines{"BindBuffer(GL_ARRAY_BUFFER, 0)", test.mSpecify("12", "0x1000")}));

        // A buffer being filled counts as no source at all.
        test.mFromBuffer(controller, &filling, 0);
        EXPECT_EQ(Take(), (Lines{test.mDisable}));
        test.mFromMemory(controller, nullptr, 12);
        // The array is already off, so switching it off again makes no call.
        EXPECT_EQ(Take(), Lines());
        // Switched on again with the source the device still holds, the
        // array needs no new pointer call; with another stride it does.
        test.mFromMemory(controller, memory, 12);
        EXPECT_EQ(Take(), (Lines{test.mEnable}));
        test.mFromMemory(controller, nullptr, 12);
        test.mFromMemory(controller, memory, 16);
        // Stride 24 was ignored above because the array stayed on with the same address. Switching
        // it off in between is what makes the new stride count.
        EXPECT_EQ(Take(), (Lines{test.mDisable, test.mEnable, test.mSpecify("16", "0x1000")}));
    }
}

// The colour material is switched on along with the array, but the last step shows that only the
// array is switched off again.
TEST_F(ControllerTest, ColourArrayTurnsTheColourMaterialOn) {
    const Color4ub* colours = reinterpret_cast<const Color4ub*>(0x3000);
    FakeVBO buffer(4, BufferType::Vertex);
    mController.SetActiveColorArray(colours, 4);
    EXPECT_EQ(Take(), (Lines{"EnableClientState(GL_COLOR_ARRAY)", "Enable(GL_COLOR_MATERIAL)",
                             "ColorPointer(4, GL_UNSIGNED_BYTE, 4, 0x3000)"}));
    mController.SetActiveColorArray(&buffer, 8, 16);
    // Offset 8 and stride 16 come in that order in the call above, and the device call prints them
    // the other way round.
    EXPECT_EQ(Take(), (Lines{"BindBuffer(GL_ARRAY_BUFFER, 4)",
                             "ColorPointer(4, GL_UNSIGNED_BYTE, 16, 0x8)"}));
    mController.SetActiveColorArray(static_cast<const Color4ub*>(nullptr), 0);
    EXPECT_EQ(Take(), (Lines{"DisableClientState(GL_COLOR_ARRAY)"}));
}

// Only the request for unit 1 appears in the list; the one for unit 9 makes no device call at all.
// The texture unit and the client unit are selected separately, each after its own limit is
// queried.
TEST_F(ControllerTest, TextureCoordinatesSelectTheirUnit) {
    const Vector2f* coordinates = reinterpret_cast<const Vector2f*>(0x4000);
    mController.SetActiveTexCoordArray(coordinates, 8, 1);
    mController.SetActiveTexCoordArray(coordinates, 8, 9);
    EXPECT_EQ(Take(),
              (Lines{"GetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS)", "ActiveTexture(GL_TEXTURE1)",
                     "GetIntegerv(GL_MAX_TEXTURE_UNITS)", "ClientActiveTexture(GL_TEXTURE1)",
                     "EnableClientState(GL_TEXTURE_COORD_ARRAY)",
                     "TexCoordPointer(2, GL_FLOAT, 8, 0x4000)"}));
}

// The buffer's own type decides the target, not the type asked for: the vertex buffer goes to
// GL_ARRAY_BUFFER although Index is passed. Of the six requests three make no call: the vertex
// buffer already bound, the untyped buffer, and null with an invalid type. The type passed matters
// only for null, where it says which target to clear.
TEST_F(ControllerTest, BuffersBindUnderTheirOwnType) {
    FakeVBO vertices(3, BufferType::Vertex);
    FakeVBO indices(4, BufferType::Index);
    FakeVBO untyped(5, BufferType::Invalid);
    mController.SetActiveVBO(&vertices, BufferType::Index);
    mController.SetActiveVBO(&indices, BufferType::Vertex);
    mController.SetActiveVBO(&vertices, BufferType::Vertex);
    mController.SetActiveVBO(&untyped, BufferType::Vertex);
    mController.SetActiveVBO(nullptr, BufferType::Index);
    mController.SetActiveVBO(nullptr, BufferType::Invalid);
    EXPECT_EQ(Take(),
              (Lines{"BindBuffer(GL_ARRAY_BUFFER, 3)", "BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 4)",
                     "BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0)"}));
}

TEST_F(ControllerTest, LeavingThePerspectiveDropsTheNormals) {
    const Vector3f* normals = reinterpret_cast<const Vector3f*>(0x5000);
    mController.SetViewport(Vector2i(100, 100));
    mController.SetActiveProjection(true);
    mController.SetActiveNormalArray(normals, 12);
    mDevice.ClearCalls();
    mController.SetActiveProjection(false);
    Lines calls = Take();
    ASSERT_FALSE(calls.empty());
    // Only the first call is fixed here; the rest of the change of projection may alter without
    // breaking this test.
    EXPECT_EQ(calls[0], "DisableClientState(GL_NORMAL_ARRAY)");
}

// A number of vertices or indices, and the primitives it should yield; mMode is the GL name
// expected in the recorded calls.
struct PrimitiveCase {
    Primitive mPrimitive;
    uint mCount;
    uint mPrimitives;
    const char* mMode;
};

// Leftover vertices are dropped: 7 make 3 lines and 8 make 2 triangles. Strips and fans lose their
// first vertices, so 5 make 4 lines and 6 make 4 triangles. Quads count as two triangles each, so
// 8 vertices give 4. Counts too small for one primitive must give 0, not wrap round below zero.
// The last entry yields nothing, so its mode name only labels the trace.
const PrimitiveCase kPrimitiveCases[] = {
    {Primitive::Lines, 7, 3, "GL_LINES"},
    {Primitive::LineStrip, 5, 4, "GL_LINE_STRIP"},
    {Primitive::LineStrip, 1, 0, "GL_LINE_STRIP"},
    {Primitive::LineStrip, 0, 0, "GL_LINE_STRIP"},
    {Primitive::Triangles, 8, 2, "GL_TRIANGLES"},
    {Primitive::Triangles, 2, 0, "GL_TRIANGLES"},
    {Primitive::TriangleStrip, 6, 4, "GL_TRIANGLE_STRIP"},
    {Primitive::TriangleStrip, 2, 0, "GL_TRIANGLE_STRIP"},
    {Primitive::TriangleStrip, 1, 0, "GL_TRIANGLE_STRIP"},
    {Primitive::TriangleFan, 5, 3, "GL_TRIANGLE_FAN"},
    {Primitive::TriangleFan, 0, 0, "GL_TRIANGLE_FAN"},
    {Primitive::Quads, 8, 4, "GL_QUADS"},
    {Primitive::Quads, 1, 0, "GL_QUADS"},
    {Primitive::QuadStrip, 6, 4, "GL_QUAD_STRIP"},
    {Primitive::QuadStrip, 1, 0, "GL_QUAD_STRIP"},
    {Primitive::Points, 9, 9, "GL_POINTS"},
    {Primitive(8), 9, 0, "GL_POINTS"},
};

// CountPrimitives and the three ways of drawing must agree on the number for every entry.
TEST_F(ControllerTest, DrawCallsReturnThePrimitiveCountAndSkipEmptyDraws) {
    const ushort* indices = reinterpret_cast<const ushort*>(0x6000);
    FakeVBO indexBuffer(7, BufferType::Index);
    for (const PrimitiveCase& test : kPrimitiveCases) {
        SCOPED_TRACE(std::string(test.mMode) + " " + std::to_string(test.mCount));
        // The last draw of each case leaves index buffer 7 bound. Without a fresh start the next
        // case would show other binding calls than the list below.
        OpenGL::ResetBindings();
        StartAgain();
        std::string count = std::to_string(test.mCount);
        std::string mode = test.mMode;

        EXPECT_EQ(OpenGL::Controller::CountPrimitives(test.mPrimitive, test.mCount),
                  test.mPrimitives);
        EXPECT_EQ(mController.DrawVertices(test.mPrimitive, test.mCount), test.mPrimitives);
        EXPECT_EQ(mController.DrawIndices(indices, test.mPrimitive, test.mCount), test.mPrimitives);
        EXPECT_EQ(mController.DrawIndices(&indexBuffer, test.mPrimitive, test.mCount),
                  test.mPrimitives);
        // Stays empty when there are no primitives: not even the index buffer may be bound.
        // Otherwise the draws pass on the full count, leftover vertices included.
        Lines expected;
        if (test.mPrimitives) {
            expected = {"DrawArrays(" + mode + ", 0, " + count + ")",
                        "DrawElements(" + mode + ", " + count + ", GL_UNSIGNED_SHORT, 0x6000)",
                        "BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 7)",
                        "DrawElements(" + mode + ", " + count + ", GL_UNSIGNED_SHORT, 0)"};
        }
        EXPECT_EQ(Take(), expected);
    }
}

// The fingerprint tells a scene drawn again from one drawn otherwise. The
// order of the draws is not part of it: a geometry pass sorted front to back
// draws the same scene in another order as the camera moves, and the depth
// test leaves the same buffers.
TEST_F(ControllerTest, TheDrawFingerprintIsTheSceneNotTheOrderOfItsDraws) {
    FakeVBO first(7, BufferType::Index);
    FakeVBO second(8, BufferType::Index);
    Matrix44 moved;
    moved.m[12] = 0.5f;
    using Draw = std::function<void()>;
    const Draw drawFirst = [&] { mController.DrawIndices(&first, Primitive::Triangles, 6); };
    const Draw drawSecond = [&] { mController.DrawIndices(&second, Primitive::Triangles, 6); };
    const Draw drawSecondMoved = [&] {
        mController.SetModelMatrix(moved);
        drawSecond();
        // Back to the identity, so that the move does not leak into the draws that follow.
        mController.SetModelMatrix(Matrix44());
    };
    // Resets first, so each value depends only on the draws listed in that call.
    const auto fingerprint = [this](std::initializer_list<Draw> draws) {
        mController.ResetDrawFingerprint();
        for (const Draw& draw : draws) draw();
        return mController.GetDrawFingerprint();
    };
    const std::uint64_t scene = fingerprint({drawFirst, drawSecond});
    EXPECT_EQ(fingerprint({drawFirst, drawSecond}), scene);
    EXPECT_EQ(fingerprint({drawSecond, drawFirst}), scene);
    EXPECT_NE(fingerprint({drawFirst}), scene);
    // Drawing the same thing once more has to change the value, so a sum over distinct draws would
    // not do.
    EXPECT_NE(fingerprint({drawFirst, drawSecond, drawSecond}), scene);
    EXPECT_NE(fingerprint({drawFirst, drawSecondMoved}), scene);
    // The moved draw differs from the unmoved one in either order, so ignoring the order must not
    // lose which matrix belongs to which draw.
    EXPECT_NE(fingerprint({drawSecondMoved, drawFirst}), scene);
}

// Puts something in every kind of slot, on two texture units, then releases it all in one call and
// checks the device calls, the fakes' own counts and what the controller still reports.
TEST_F(ControllerTest, ReleasingBindingsLetsGoOfEveryResource) {
    FakeTarget target(Vector2i(32, 32), true, true, false);
    FakeShader shader(0);
    FakeTexture texture(ITexture::Type::TwoDimensional, 8);
    FakeTexture sky(ITexture::Type::EnvironmentCubeMap, 9);
    FakeTechnique technique;
    FakeVBO buffer(5, BufferType::Vertex);
    mController.SetViewport(Vector2i(64, 64));
    mController.SetActiveRenderTarget(&target);
    mController.SetActiveTechnique(&technique, false);
    mController.SetActiveShader(&shader, false);
    mController.SetActiveTexture(&texture, 1);
    mController.SetActiveTexCoordArray(&buffer, 0, 12, 3, 0);
    mController.SetActiveVertexArray(&buffer, 0, 12, 3);
    mController.SetActiveSkybox(&sky);
    mDevice.ClearCalls();

    mController.ReleaseBindings();
    // The viewport goes back from the target's 32 by 32 to the window's 64 by 64. Unit 1 is
    // cleared of its texture and unit 0 of its coordinates, each being selected first, and the
    // vertex array goes last.
    EXPECT_EQ(Take(), (Lines{"Viewport(0, 0, 64, 64)", "ActiveTexture(GL_TEXTURE1)",
                             "ClientActiveTexture(GL_TEXTURE1)", "BindTexture(GL_TEXTURE_2D, 0)",
                             "Disable(GL_TEXTURE_2D)", "ActiveTexture(GL_TEXTURE0)",
                             "ClientActiveTexture(GL_TEXTURE0)",
                             "DisableClientState(GL_TEXTURE_COORD_ARRAY)",
                             "DisableClientState(GL_VERTEX_ARRAY)"}));
    EXPECT_EQ(target.mDeactivations, 1);
    EXPECT_EQ(shader.mDeactivations, 1);
    EXPECT_EQ(mController.GetActiveTechnique(), nullptr);
    EXPECT_EQ(mController.GetActiveSkybox(), nullptr);
    EXPECT_EQ(mController.GetActiveViewport(), Vector2i(64, 64));

    // What comes next at the same addresses is bound anew.
    mController.SetActiveTexture(&texture, 1);
    // One request came from the binding before the release and one from this binding; a controller
    // that still remembered the texture would have skipped the second.
    EXPECT_EQ(texture.mIDRequests, 2);
}

}  // namespace
}  // namespace Qx::Test
