/*
 * Checks how an OpenGL driver is probed and graded into a feature level. A recorder plays a driver
 * that offers everything, and a test takes away extensions, functions or strings before it runs
 * CheckCapabilities. That call fills the DeviceInfo record, and where the device falls short it
 * can add log lines, a report and a message for the user. The record and the extension text are
 * kept after the first probe, so the device has to be set up before it. The rest covers the trial
 * framebuffer, extension lookup and the texts for error codes.
 */
#include "gl/DeviceInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gl/Controller.h"
#include "tests/support/GLRecorder.h"
#include "tests/support/LogCapture.h"

namespace Qx::Test {
namespace {

using OpenGL::CheckCapabilities;
using OpenGL::DeviceInfo;

using Lines = std::vector<std::string>;

// SetExtensionsWithout leaves names out of this list by exact match, so a missing name must be
// spelled as it is here to have an effect.
const char* const kAllExtensions[] = {
    "GL_ARB_depth_texture",      "GL_ARB_half_float_pixel",         "GL_ARB_texture_float",
    "GL_EXT_framebuffer_object", "GL_ARB_vertex_buffer_object",     "GL_ARB_draw_buffers",
    "GL_EXT_packed_depth_stencil", "GL_ARB_occlusion_query",        "GL_ARB_shader_objects",
    "GL_ARB_fragment_shader",    "GL_ARB_vertex_shader",            "GL_EXT_texture_filter_anisotropic",
};

const char* const kMessage =
    "Your videocard driver does not support one or more of the required features.\n"
    "Check 'log.txt' for more information.";

// A recorded device that offers everything unless a test takes it away.
class DeviceInfoTest : public testing::Test {
protected:
    DeviceInfoTest() {
        mDevice.SetString(GL_RENDERER, "Test Renderer");
        mDevice.SetString(GL_VENDOR, "Test Vendor");
        // The driver claims 2.1, but the level is graded from the features found and the level
        // asked for. The tests see the claim again only as the report's "Reported Version".
        mDevice.SetString(GL_VERSION, "2.1 Test");
        mDevice.SetString(GL_SHADING_LANGUAGE_VERSION, "1.20 Test");
        mDevice.SetInteger(GL_MAX_TEXTURE_UNITS, 4);
        mDevice.SetInteger(GL_MAX_TEXTURE_IMAGE_UNITS, 16);
        mDevice.SetInteger(GL_MAX_TEXTURE_COORDS, 8);
        mDevice.SetInteger(GL_MAX_TEXTURE_SIZE, 8192);
        mDevice.SetInteger(GL_MAX_LIGHTS, 8);
        mDevice.SetInteger(GL_MAX_COLOR_ATTACHMENTS_EXT, 4);
        mDevice.SetInteger(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, 16);
        SetExtensionsWithout({});
    }

    // Replaces the whole extension string, so a later call does not add to the names left out by
    // an earlier one. It has to run before the first lookup, because text that was read once is
    // reused.
    void SetExtensionsWithout(const std::vector<std::string>& missing) {
        std::string text;
        for (const char* name : kAllExtensions) {
            bool skip = false;
            // One side of the comparison is a std::string, so the characters are compared and not
            // the pointers.
            for (const std::string& gone : missing) skip = skip || gone == name;
            if (!skip) text += std::string(name) + " ";
        }
        mDevice.SetString(GL_EXTENSIONS, text);
    }

    GLRecorder mDevice;
    LogCapture mLog;
};

TEST_F(DeviceInfoTest, FullDeviceLogsNothingAndFillsTheRecord) {
    EXPECT_TRUE(CheckCapabilities(2.0f));
    // A device that meets level 2.0 in full stays silent: the report is written when something is
    // short or a lower level is reached.
    EXPECT_EQ(mLog.Lines(), Lines());
    EXPECT_TRUE(mLog.Messages().empty());
    EXPECT_FLOAT_EQ(DeviceInfo::mVersion, 2.0f);
    EXPECT_TRUE(DeviceInfo::mHalfFloat);
    EXPECT_TRUE(DeviceInfo::mFloatTextures);
    EXPECT_TRUE(DeviceInfo::mBuffers);
    EXPECT_TRUE(DeviceInfo::mDrawBuffers);
    EXPECT_TRUE(DeviceInfo::mPackedDepthStencil);
    // This flag comes from building a small framebuffer with two colour formats, so it also
    // depends on the framebuffer status the recorder gives.
    EXPECT_TRUE(DeviceInfo::mMixedFormats);
    EXPECT_TRUE(DeviceInfo::mOcclusionQueries);
    EXPECT_TRUE(DeviceInfo::mShaders);
    EXPECT_EQ(DeviceInfo::mFixedTextureUnits, 4);
    EXPECT_EQ(DeviceInfo::mShaderTextureUnits, 16);
    EXPECT_EQ(DeviceInfo::mTextureCoordinates, 8);
    EXPECT_EQ(DeviceInfo::mMaxTextureSize, 8192);
    EXPECT_EQ(DeviceInfo::mMaxLights, 8);
    EXPECT_EQ(DeviceInfo::mMaxColorAttachments, 4);
    EXPECT_EQ(DeviceInfo::mMaxAnisotropy, 16);
}

// Mesa's software rasterizers are told apart by their renderer string; the
// engine's default anisotropy follows.
TEST_F(DeviceInfoTest, SoftwareRasterizerIsKnownByItsRenderer) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Test Renderer", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.renderer);
        // CheckCapabilities probes only while the record is unset. Without the reset the later
        // cases would be judged by the renderer of the first.
        OpenGL::ResetDeviceInfo();
        mDevice.SetString(GL_RENDERER, c.renderer);
        CheckCapabilities(2.0f);
        EXPECT_EQ(DeviceInfo::mSoftwareRasterizer, c.software);
        // The default is 1 for a software rasterizer and 4 otherwise, although the device offers
        // up to 16.
        EXPECT_EQ(OpenGL::Controller::GetDeviceDefaultAF(), c.software ? 1u : 4u);
    }
}

TEST_F(DeviceInfoTest, QueriesTheDeviceInOrderAndReadsExtensionsOnce) {
    CheckCapabilities(2.0f);
    Lines calls = mDevice.TakeCalls();
    // The 13 calls are four strings, six limits, the extension list, the anisotropy limit and the
    // start of the mixed format test. The anisotropy limit comes after the list because its
    // extension has to be found first.
    Lines head(calls.begin(), calls.begin() + 13);
    EXPECT_EQ(head, (Lines{"GetString(GL_RENDERER)", "GetString(GL_VENDOR)", "GetString(GL_VERSION)",
                           "GetString(GL_SHADING_LANGUAGE_VERSION)",
                           "GetIntegerv(GL_MAX_TEXTURE_UNITS)",
                           "GetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS)",
                           "GetIntegerv(GL_MAX_TEXTURE_COORDS)", "GetIntegerv(GL_MAX_TEXTURE_SIZE)",
                           "GetIntegerv(GL_MAX_LIGHTS)", "GetIntegerv(GL_MAX_COLOR_ATTACHMENTS_EXT)",
                           "GetString(GL_EXTENSIONS)",
                           "GetIntegerv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT)", "GenTextures(2, {1, 2})"}));
    int extensionReads = 0;
    // The comparison is done before the addition, so each matching call adds 1. Many extensions
    // are looked up, yet the text is fetched once.
    for (const std::string& call : calls) extensionReads += call == "GetString(GL_EXTENSIONS)";
    EXPECT_EQ(extensionReads, 1);
}

TEST_F(DeviceInfoTest, MixedFormatTestBuildsAndFreesOneFramebuffer) {
    EXPECT_TRUE(OpenGL::TestMixedFormats());
    // The recorder hands out names from one running sequence, so the textures get 1 and 2 and the
    // framebuffer 3. Two 1x1 images of different formats are attached side by side, and the status
    // decides the answer. The framebuffer is unbound before it is deleted, and nothing is left
    // behind on the device.
    EXPECT_EQ(mDevice.TakeCalls(),
              (Lines{"GenTextures(2, {1, 2})", "BindTexture(GL_TEXTURE_2D, 1)",
                     "TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, 0)",
                     "BindTexture(GL_TEXTURE_2D, 2)",
                     "TexImage2D(GL_TEXTURE_2D, 0, GL_RGB10_A2, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, 0)",
                     "BindTexture(GL_TEXTURE_2D, 0)", "GenFramebuffers(1, {3})",
                     "BindFramebuffer(GL_FRAMEBUFFER_EXT, 3)",
                     "FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 1, 0)",
                     "FramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT1, GL_TEXTURE_2D, 2, 0)",
                     "CheckFramebufferStatus(GL_FRAMEBUFFER_EXT)",
                     "BindFramebuffer(GL_FRAMEBUFFER_EXT, 0)", "DeleteFramebuffers(1, {3})",
                     "DeleteTextures(2, {1, 2})"}));
}

TEST_F(DeviceInfoTest, MixedFormatTestFailsOnIncompleteOrUnnamedFramebuffer) {
    mDevice.SetFramebufferStatus(GL_FRAMEBUFFER_UNSUPPORTED_EXT);
    EXPECT_FALSE(OpenGL::TestMixedFormats());
    // The indexes below count from the second run, so the calls of the first have to go.
    mDevice.ClearCalls();
    mDevice.RefuseNames(true);
    EXPECT_FALSE(OpenGL::TestMixedFormats());
    Lines calls = mDevice.TakeCalls();
    ASSERT_FALSE(calls.empty());
    // With no names given out, the first six calls still create and fill the textures. A
    // framebuffer name of 0 then ends the test: nothing is bound, attached or checked, and only
    // the textures are deleted. OpenGL ignores the zeros in that deletion.
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(calls[6], "GenFramebuffers(1, {0})");
    EXPECT_EQ(calls[7], "DeleteTextures(2, {0, 0})");
}

// One device short of something, and what the check makes of it.
struct LevelCase {
    const char* mName;
    std::vector<std::string> mMissingExtensions;
    // These are entry points the device denies having, while the extension string goes on listing
    // the extensions they belong to.
    std::vector<std::string> mMissingFunctions;
    const char* mShadingLanguage;
    // The level asked for is also the highest one tried. A full device asked for 1.3 ends with
    // mVersion 1.3, not 2.0.
    float mRequired;
    bool mResult;
    float mVersion;
    // The "Detected Version" report line, or null when no report is written.
    const char* mDetectedLine;
    // Whether kMessage is shown to the user. It does not simply follow mResult:
    // "Require10MissingFunction" passes at 1.0 and still shows it.
    bool mMessage;
};

// A missing feature either lowers the level or only marks it partial. Without draw buffers the
// device still reaches 2.0, reported as "2.0 (partial)". Without fragment shaders or with shading
// language 1.00 it stops at 1.5, and without framebuffer objects at 1.3. Without depth textures or
// glBindBuffer it stays at 1.0. The result is false when the level reached is below the one
// required, as 1.5 is below 2.0. Hiding glGenQueriesARB or wglSwapIntervalEXT changes neither
// level nor report.
const LevelCase kLevelCases[] = {
    {"NoQueryGeneration", {}, {"glGenQueriesARB"}, "1.20", 2.0f, true, 2.0f, nullptr, false},
    {"ShadingLanguage10", {}, {}, "1.00", 2.0f, false, 1.5f, "1.5 (full)", true},
    {"NoDrawBuffers", {"GL_ARB_draw_buffers"}, {}, "1.20", 2.0f, true, 2.0f, "2.0 (partial)", false},
    {"NoHalfFloat", {"GL_ARB_half_float_pixel"}, {}, "1.20", 2.0f, true, 2.0f, "2.0 (partial)", false},
    {"NoOcclusion", {"GL_ARB_occlusion_query"}, {}, "1.20", 2.0f, true, 2.0f, "2.0 (partial)", false},
    {"NoFragmentShader", {"GL_ARB_fragment_shader"}, {}, "1.20", 2.0f, false, 1.5f, "1.5 (full)", true},
    {"NoFramebuffers", {"GL_EXT_framebuffer_object"}, {}, "1.20", 2.0f, false, 1.3f, "1.3 (full)", true},
    {"NoDepthTexture", {"GL_ARB_depth_texture"}, {}, "1.20", 2.0f, false, 1.0f, "1.0 (full)", true},
    {"NoBufferFunction", {}, {"glBindBuffer"}, "1.20", 2.0f, false, 1.0f, "1.0 (full)", true},
    {"NoSwapInterval", {}, {"wglSwapIntervalEXT"}, "1.20", 2.0f, true, 2.0f, nullptr, false},
    {"Require13", {}, {}, "1.20", 1.3f, true, 1.3f, "1.3 (full)", false},
    {"Require15", {}, {}, "1.20", 1.5f, true, 1.5f, "1.5 (full)", false},
    {"Require10MissingFunction", {}, {"glBindBuffer"}, "1.20", 1.0f, true, 1.0f, "1.0 (full)", true},
    {"NoShadingLanguage", {}, {}, "", 2.0f, false, 1.5f, "1.5 (full)", true},
};

// GoogleTest finds this overload through the namespace of LevelCase, so the two must stay
// together. It prints the case's name in place of the raw bytes of the struct.
void PrintTo(const LevelCase& level, std::ostream* out) { *out << level.mName; }

// Every case gets its own fixture, and with it a new recorder and log, so what one case hides does
// not carry over to the next.
class CapabilityLevelTest : public DeviceInfoTest, public testing::WithParamInterface<LevelCase> {};

TEST_P(CapabilityLevelTest, ReachesTheExpectedLevel) {
    const LevelCase& level = GetParam();
    SetExtensionsWithout(level.mMissingExtensions);
    // Functions are hidden and strings changed before the check, which reads the device once and
    // keeps what it found.
    for (const std::string& name : level.mMissingFunctions) mDevice.Hide(name);
    mDevice.SetString(GL_SHADING_LANGUAGE_VERSION, level.mShadingLanguage);

    EXPECT_EQ(CheckCapabilities(level.mRequired), level.mResult);
    EXPECT_FLOAT_EQ(DeviceInfo::mVersion, level.mVersion);

    Lines lines = mLog.Lines();
    for (const std::string& name : level.mMissingFunctions) {
        // Missing functions are logged ahead of everything else, one line each in the table's
        // order. Taking each line off brings the next one to the front.
        EXPECT_EQ(lines.front(), "[OPENGL]  ERROR! Function not supported: '" + name + "'");
        lines.erase(lines.begin());
    }
    // Stays empty when no report is written, which is what a null mDetectedLine expects.
    std::string detected;
    for (const std::string& line : lines)
        if (line.find("- Detected Version:") != std::string::npos) detected = line;
    if (level.mDetectedLine)
        EXPECT_EQ(detected, std::string("          - Detected Version:      ") + level.mDetectedLine);
    else
        EXPECT_EQ(detected, "");
    // The message appears once or not at all. A second copy would fail the comparison as well.
    EXPECT_EQ(mLog.Messages(), level.mMessage ? Lines{kMessage} : Lines());
}

INSTANTIATE_TEST_SUITE_P(Levels, CapabilityLevelTest, testing::ValuesIn(kLevelCases),
                         [](const testing::TestParamInfo<LevelCase>& info) {
                             // GoogleTest takes this as part of the test's name, so each mName
                             // must be unique and made of letters, digits and underscores only.
                             return std::string(info.param.mName);
                         });

TEST_F(DeviceInfoTest, PartialDeviceWritesTheWholeReport) {
    SetExtensionsWithout({"GL_ARB_draw_buffers", "GL_EXT_texture_filter_anisotropic"});
    EXPECT_TRUE(CheckCapabilities(2.0f));
    // The framebuffer status is good here, but without draw buffers the mixed formats count as
    // unsupported.
    EXPECT_FALSE(DeviceInfo::mMixedFormats);
    // Without its extension the anisotropy limit stays 0, although the device would answer 16.
    EXPECT_EQ(DeviceInfo::mMaxAnisotropy, 0);
    // The order matters: the anisotropy extension is looked up before draw buffers, so its warning
    // comes first. A heading and 13 report lines follow. Version numbers are cut down from the
    // driver's strings, "1.20 Test" to 1.2 and "2.1 Test" to 2.1, with the full text kept in
    // brackets for the reported version.
    EXPECT_EQ(mLog.Lines(),
              (Lines{"[OPENGL]  WARNING! Functionality not supported: 'GL_EXT_texture_filter_anisotropic'",
                     "[OPENGL]  ERROR! Functionality not supported: 'GL_ARB_draw_buffers'",
                     "[OPENGL]  Device driver information:",
                     "          - Videocard:             Test Renderer",
                     "          - Vendor Brand:          Test Vendor",
                     "          - Reported Version:      2.1 (2.1 Test)",
                     "          - Detected Version:      2.0 (partial)",
                     "          - Shader Version:        1.2",
                     "          - FFP Texture Units:     4",
                     "          - Shader Texture Units:  16",
                     "          - Texture Width Limit:   8192",
                     "          - Texture Coordinates:   8",
                     "          - Hardware Lights:       8",
                     "          - FBO Attachments:       4",
                     "          - FBO Mixed Formats:     Not supported",
                     "          - FBO Packed Stencil:    Supported"}));
    EXPECT_TRUE(mLog.Messages().empty());
}

TEST_F(DeviceInfoTest, ShadingLanguage10StopsAtLevel15WithReportAndMessage) {
    mDevice.SetString(GL_SHADING_LANGUAGE_VERSION, "1.00");
    EXPECT_FALSE(CheckCapabilities(2.0f));
    // The buffers were recorded on the way to level 1.5. Shaders stay false although their
    // extensions are listed, because the shading language is too old.
    EXPECT_TRUE(DeviceInfo::mBuffers);
    EXPECT_FALSE(DeviceInfo::mShaders);
    Lines lines = mLog.Lines();
    // The heading and its 13 lines are all there is: an old shading language gets no error line of
    // its own. That puts the shader version at index 5 and the mixed formats at index 12.
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[0], "[OPENGL]  Device driver information:");
    EXPECT_EQ(lines[5], "          - Shader Version:        1.0");
    EXPECT_EQ(lines[12], "          - FBO Mixed Formats:     Supported");
    EXPECT_EQ(mLog.Messages(), Lines{kMessage});
}

TEST_F(DeviceInfoTest, QueriesNeedTheirEntryPointsAsWellAsTheExtension) {
    // The extension is still listed, so it is the hidden function that turns queries off. The
    // level is not affected.
    mDevice.Hide("glGenQueriesARB");
    EXPECT_TRUE(CheckCapabilities(2.0f));
    EXPECT_FALSE(DeviceInfo::mOcclusionQueries);
}

TEST_F(DeviceInfoTest, LaterCallsOnlyCompare) {
    // This first check settles the level at 1.3, the most it was asked for. The later ones compare
    // with that number, so 2.0 fails even on a device that could reach it, and no call or log line
    // is added.
    EXPECT_TRUE(CheckCapabilities(1.3f));
    size_t linesAfterFirst = mLog.Lines().size();
    mDevice.ClearCalls();
    EXPECT_FALSE(CheckCapabilities(2.0f));
    EXPECT_TRUE(CheckCapabilities(1.0f));
    EXPECT_FLOAT_EQ(DeviceInfo::mVersion, 1.3f);
    EXPECT_EQ(mLog.Lines().size(), linesAfterFirst);
    EXPECT_EQ(mDevice.Calls(), Lines());
}

TEST_F(DeviceInfoTest, HasExtensionMatchesSubstringsAndLogsAbsentOnes) {
    mDevice.SetString(GL_EXTENSIONS, "GL_ARB_occlusion_query2 GL_EXT_blend");
    // The name is found inside the longer "GL_ARB_occlusion_query2". The second argument has no
    // part in the search: it only chooses between ERROR and WARNING when the name is absent.
    EXPECT_TRUE(OpenGL::HasExtension("GL_ARB_occlusion", true));
    EXPECT_TRUE(OpenGL::HasExtension("GL_EXT_blend", false));
    EXPECT_FALSE(OpenGL::HasExtension("GL_EXT_missing", true));
    EXPECT_FALSE(OpenGL::HasExtension("GL_ARB_missing", false));
    EXPECT_EQ(mLog.Lines(), (Lines{"[OPENGL]  ERROR! Functionality not supported: 'GL_EXT_missing'",
                                   "[OPENGL]  WARNING! Functionality not supported: 'GL_ARB_missing'"}));
    // Four lookups share one read of the extension text.
    EXPECT_EQ(mDevice.TakeCalls(), Lines{"GetString(GL_EXTENSIONS)"});
}

TEST_F(DeviceInfoTest, EmptyExtensionStringIsReadAgain) {
    mDevice.SetString(GL_EXTENSIONS, "");
    // An empty text does not count as read, so the next lookup asks the device again and finds the
    // extension.
    EXPECT_FALSE(OpenGL::HasExtension("GL_ARB_vertex_shader", false));
    mDevice.SetString(GL_EXTENSIONS, "GL_ARB_vertex_shader");
    EXPECT_TRUE(OpenGL::HasExtension("GL_ARB_vertex_shader", false));
    EXPECT_EQ(mDevice.TakeCalls(), (Lines{"GetString(GL_EXTENSIONS)", "GetString(GL_EXTENSIONS)"}));
}

TEST_F(DeviceInfoTest, ErrorTextForEveryCode) {
    const std::pair<GLenum, const char*> codes[] = {
        {GL_INVALID_ENUM, "An unacceptable value is specified for an enumerated argument"},
        {GL_INVALID_VALUE, "A numeric argument is out of range"},
        {GL_INVALID_OPERATION, "The specified operation is not allowed in the current state"},
        {GL_STACK_OVERFLOW, "This command would cause a stack overflow"},
        {GL_STACK_UNDERFLOW, "This command would cause a stack underflow"},
        {GL_OUT_OF_MEMORY, "There is not enough memory left to execute the command"},
        {GL_INVALID_FRAMEBUFFER_OPERATION_EXT, "Invalid frame buffer operation"},
        {0x1234, "Undocumented OpenGL error"},
    };
    for (const auto& code : codes) mDevice.PushError(code.first);
    // Each call takes one error off the device's queue, oldest first, so the texts come in the
    // order the codes were pushed. After the eighth the queue is empty and the answer is null.
    for (const auto& code : codes) EXPECT_STREQ(OpenGL::GetErrorText(), code.second);
    EXPECT_EQ(OpenGL::GetErrorText(), nullptr);
    // Only the unknown code is logged, with its number in hexadecimal, because its text does not
    // tell which code it was.
    EXPECT_EQ(mLog.Lines(), Lines{"[OPENGL]  Undocumented error: '0x1234'"});
}

}  // namespace
}  // namespace Qx::Test
