/*
 * Builds shader programs on a GL device, draws with them and compares the pixel read back with a
 * colour worked out by hand. The engine compiles and links when a shader is activated, so a test
 * writes its sources and sets its defines first, then binds, then draws. The number returned by
 * the bind is the light count of the program in use, or -1 when none could be built. The captured
 * log is the second witness: a fallback to fewer lights has to stay silent, while a broken source
 * is reported once however often it is asked for.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "foundation/Time.h"
#include "gl/DeviceInfo.h"
#include "gl/GLApi.h"
#include "tests/render/ShaderOnDeviceSupport.h"
#include "tests/support/FakeResources.h"

namespace Qx::Test {
namespace {

using OpenGL::GL;
using OpenGL::GLShader;
using Lines = std::vector<std::string>;

// Red grows by 0.1 for every light the bound variant repeats its block for.
const char kLightSum[] =
    "void main() {\n"
    "    float sum = 0.0;\n"
    "    // Qx_FOR_EACH_LIGHT\n"
    "    {\n"
    "        sum += gl_LightSource[0].diffuse.r;\n"
    "    }\n"
    "    gl_FragColor = vec4(sum, 0.0, 0.0, 1.0);\n"
    "}\n";

// Puts one dim red light into as many slots as a test asks for, so the red that kLightSum draws
// tells how often its block was repeated.
class LightVariantsOnDevice : public ShaderOnDevice {
protected:
    // An override replaces the base version, so the base setup has to be called here before
    // anything else.
    void SetUp() override {
        ShaderOnDevice::SetUp();
        mLight.mDiffuse = Color4f(0.1f, 0.0f, 0.0f, 1.0f);
    }
    // Writes all eight slots, with null from count on, so that going from a high count to a low
    // one leaves no light behind. For a count of 3, slots 0 to 2 hold the light and 3 to 7 are
    // null.
    void EnableLights(uint count) {
        for (uint i = 0; i < 8; ++i) mEngine.SetActiveLight(i < count ? &mLight : nullptr, i);
    }

    // The same object stands in several slots at once, so each enabled light adds the same 0.1.
    FakeLight mLight;
};

// For three lights the block runs three times and red comes to 0.3. Pixels are compared with a
// tolerance because the sum is made of rounded floats.
TEST_F(LightVariantsOnDevice, EachLightCountLinksItsOwnVariant) {
    // The counts below go up to eight and expect a variant for each, so the test stops here on a
    // device with another limit.
    ASSERT_EQ(OpenGL::DeviceInfo::mMaxLights, 8);
    GLShader* shader = MakeShader("Lights", kLightSum);
    // At eight lights the sum is 0.8, still below 1.0, so red never saturates and each count gives
    // a shade of its own.
    for (uint lights = 0; lights <= 8; ++lights) {
        SCOPED_TRACE(lights);
        EnableLights(lights);
        EXPECT_EQ(mEngine.SetActiveShader(shader, false), int(lights));
        EXPECT_TRUE(PixelNear(DrawAndRead(), {ToByte(0.1f * lights), 0, 0, 255}));
    }
    // More lights than the device has use the variant for all of them.
    EXPECT_EQ(shader->Activate(10, false), 8);
    EXPECT_EQ(mLog.Lines(), Lines{});
}

// With no block to repeat the source is the same for every count, so the bind reports 0 lights
// whatever was asked for.
TEST_F(LightVariantsOnDevice, SourcesWithoutTheMarkerBindOneProgramForEveryCount) {
    GLShader* shader = MakeShader("Plain", "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n");
    EXPECT_EQ(shader->Activate(0, false), 0);
    uint program = GLShader::GetCurrentProgram();
    // Without this check the comparisons in the loop would also hold if nothing were bound at all,
    // since 0 equals 0.
    EXPECT_NE(program, 0u);
    for (uint lights : {1u, 5u, 8u}) {
        EXPECT_EQ(shader->Activate(lights, false), 0);
        EXPECT_EQ(GLShader::GetCurrentProgram(), program);
    }
    EXPECT_EQ(DrawAndRead(), (Pixel{0, 255, 0, 255}));
}

// The vertex stage sizes the array for three lights; the fragment stage's
// array takes its size from the highest index the expanded blocks use, and
// the driver links the two only when the sizes agree: the variants for 0 and
// 3 lights link, those for 1, 2 and 4 do not.
TEST_F(LightVariantsOnDevice, AVariantThatFailsToLinkFallsBackToFewerLightsWithoutALogLine) {
    // The uniform array is never set, and GLSL uniforms start at zero after linking, so v is 0 and
    // adds nothing to the colour. The position maps x from 0..64 to -1..1 and flips y, so 0 is the
    // top edge.
    WriteShader("Three.vert",
                "#version 120\n"
                "uniform float w[3];\n"
                "varying float v;\n"
                "void main() {\n"
                "    v = w[0] + w[1] + w[2];\n"
                "    gl_Position = vec4(gl_Vertex.x / 32.0 - 1.0, 1.0 - gl_Vertex.y / 32.0, 0.0, 1.0);\n"
                "}\n");
    // The array has no size here on purpose: the block repeated for three lights reads w[0], w[1]
    // and w[2], which makes its size 3 and matches the vertex stage. Each repeat adds 0.1, since w
    // is zero.
    WriteShader("Three.frag",
                "#version 120\n"
                "uniform float w[];\n"
                "varying float v;\n"
                "void main() {\n"
                "    float sum = v;\n"
                "    // Qx_FOR_EACH_LIGHT\n"
                "    {\n"
                "        sum += 0.1 + w[0];\n"
                "    }\n"
                "    gl_FragColor = vec4(sum, 0.0, 0.0, 1.0);\n"
                "}\n");
    IShader* shader = mEngine.GetShader("Three");
    EnableLights(4);
    // The variant for four lights is tried first and does not link, then the one for three does,
    // hence the 3.
    EXPECT_EQ(mEngine.SetActiveShader(shader, false), 3);
    // The limit is the lowest count that has failed to link so far, and requests at or above it
    // start below it.
    EXPECT_EQ(static_cast<GLShader*>(shader)->GetVariantLimit(), 4u);
    EXPECT_TRUE(PixelNear(DrawAndRead(), {ToByte(0.3f), 0, 0, 255}));
    uint fallback = GLShader::GetCurrentProgram();
    EXPECT_EQ(shader->Activate(6, false), 3);
    // The same program handle shows that asking for six lights reuses the variant already linked
    // for three.
    EXPECT_EQ(GLShader::GetCurrentProgram(), fallback);
    // Two lights fail, then one: the limit drops to 1 and even requests for
    // more lights end at the variant for none, until the sources change.
    EXPECT_EQ(shader->Activate(2, false), 0);
    EXPECT_EQ(static_cast<GLShader*>(shader)->GetVariantLimit(), 1u);
    EXPECT_NE(GLShader::GetCurrentProgram(), fallback);
    // The variant for three lights did link earlier, but it lies above the limit of 1 now, so it
    // is not picked again.
    EXPECT_EQ(shader->Activate(4, false), 0);
    EXPECT_EQ(mLog.Lines(), Lines{});
}

TEST_F(LightVariantsOnDevice, ChangingTheSourceOfAShaderInUseRebuildsIt) {
    GLShader* shader = MakeShader("Swapped", "void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }\n");
    EXPECT_EQ(mEngine.SetActiveShader(shader, false), 0);
    EXPECT_EQ(DrawAndRead(), (Pixel{255, 0, 0, 255}));
    WriteShader("Blue.frag", "void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }\n");
    // The red program is still bound at this point; the next bind has to notice the new source
    // rather than keep what it has.
    shader->SetSource("Shaders/Blue.frag", true);
    EXPECT_EQ(mEngine.SetActiveShader(shader, false), 0);
    EXPECT_EQ(DrawAndRead(), (Pixel{0, 0, 255, 255}));
}

// The driver's own messages, split as the shader log splits them.
Lines CompileMessages(const std::string& source) {
    // Compiles the text directly through GL, outside the engine, so the expected log follows the
    // wording of whatever driver runs the test.
    GLhandleARB object = GL().CreateShaderObject(GL_FRAGMENT_SHADER_ARB);
    const GLcharARB* text = source.c_str();
    GL().ShaderSource(object, 1, &text, nullptr);
    GL().CompileShader(object);
    char info[4096] = {};
    // Stays 0 if the driver has nothing to say; the result is then empty, which the caller checks
    // before relying on it.
    GLsizei length = 0;
    GL().GetInfoLog(object, sizeof(info) - 1, &length, info);
    GL().DeleteObject(object);
    Lines pieces;
    std::istringstream stream(std::string(info, size_t(length)));
    std::string line;
    while (std::getline(stream, line)) {
        // One leading space goes, lines with nothing left are skipped, and the others get the
        // indent the log uses below its headline.
        if (!line.empty() && line[0] == ' ') line.erase(0, 1);
        if (!line.empty()) pieces.push_back("          - " + line);
    }
    return pieces;
}

// Binds the same broken shader three times: each bind has to fail, but the headline and the
// driver's messages may appear in the log just once.
TEST_F(ShaderOnDevice, ACompileErrorIsLoggedOnceAndTheShaderDrawsNothing) {
    const std::string broken = "void main() {\n    gl_FragColor = vec4(1.0)\n}\n";
    GLShader* shader = MakeShader("Broken", broken);
    Lines expected = {"[SHADER]  FAILED to compile 'Shaders/Broken.frag'"};
    Lines messages = CompileMessages(broken);
    ASSERT_FALSE(messages.empty());
    // The driver numbers the source "0"; the log names the file instead.
    const std::string numbered = "          - 0:";
    // The prefix ends in the digit and a colon, so size() - 2 is the position of the digit.
    // Replacing that one character turns "0:3(" into "Shaders/Broken.frag:3(" and leaves the line
    // number alone.
    for (std::string& message : messages)
        if (message.compare(0, numbered.size(), numbered) == 0)
            message.replace(numbered.size() - 2, 1, "Shaders/Broken.frag");
    expected.insert(expected.end(), messages.begin(), messages.end());

    // White on a cleared black target: had either draw below reached the screen, the pixel read
    // afterwards would not be black.
    mEngine.SetActiveColor(Color(255, 255, 255, 255));
    mEngine.Clear(true, false, false);
    for (int attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(mEngine.SetActiveShader(shader, false), -1);
        EXPECT_EQ(GLShader::GetCurrentProgram(), 0u);
        // A draw returns how many primitives it drew; the same quad gives 2 once the shader is
        // taken away.
        EXPECT_EQ(mEngine.Draw(Drawable::FullscreenQuad), 0u);
        EXPECT_EQ(mEngine.DrawVertices(Primitive::Triangles, 3), 0u);
    }
    EXPECT_EQ(mContext.ReadPixel(32, 32), (Pixel{0, 0, 0, 255}));
    EXPECT_EQ(mLog.Lines(), expected);
    // Without the shader the same quad is drawn again.
    mEngine.SetActiveShader(nullptr, false);
    EXPECT_EQ(mEngine.Draw(Drawable::FullscreenQuad), 2u);
    EXPECT_EQ(mContext.ReadPixel(32, 32), (Pixel{255, 255, 255, 255}));
}

// Looks for a part of a line because the text after the file and line number is the driver's own.
bool Logged(const Lines& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

TEST_F(ShaderOnDevice, IncludesAndDefinesBuildOneProgram) {
    mkdir("Shaders/Common", 0755);
    // The included file uses QX_RED without defining it, so it compiles only if the define is
    // placed ahead of the spliced text. Red follows the define and green is fixed: 1.0 gives
    // yellow, 0.0 gives green.
    WriteShader("Common/colour.glsl", "// Shared.\nvec4 Colour() { return vec4(QX_RED, 1.0, 0.0, 1.0); }\n");
    GLShader* shader = MakeShader("Included",
                                  "#version 120\n#include \"Common/colour.glsl\"\n"
                                  "void main() { gl_FragColor = Colour(); }\n");
    shader->SetDefine("QX_RED", "1.0");
    EXPECT_EQ(mEngine.SetActiveShader(shader, false), 0);
    EXPECT_EQ(DrawAndRead(), (Pixel{255, 255, 0, 255}));
    // A new value rebuilds the program.
    shader->SetDefine("QX_RED", "0.0");
    EXPECT_EQ(mEngine.SetActiveShader(shader, false), 0);
    EXPECT_EQ(DrawAndRead(), (Pixel{0, 255, 0, 255}));
    // Defines asked for by name: the same sources, a program of its own
    // beside the first, which keeps its own define.
    const struct {
        const char* name;
        Pixel expected;
    } named[] = {
        {"Included?QX_RED=1.0", {255, 255, 0, 255}},
        {"Included?QX_BLUE&QX_RED=0.0", {0, 255, 0, 255}},
    };
    // What follows the question mark is a list of defines joined by "&", each a bare name or
    // name=value.
    for (const auto& c : named) {
        SCOPED_TRACE(c.name);
        const IShader* variant = mEngine.GetShader(String("%s", c.name));
        ASSERT_NE(variant, shader);
        EXPECT_EQ(mEngine.SetActiveShader(variant, false), 0);
        EXPECT_EQ(DrawAndRead(), c.expected);
    }
    // The plain shader still draws green, its own 0.0, although a variant with 1.0 was built from
    // the same files in between.
    EXPECT_EQ(mEngine.SetActiveShader(shader, false), 0);
    EXPECT_EQ(DrawAndRead(), (Pixel{0, 255, 0, 255}));
    EXPECT_EQ(mLog.Lines(), Lines{});
}

// The driver reports the file and line the error is on, in an included file
// and in the including one after the include and the defines.
TEST_F(ShaderOnDevice, CompileErrorsNameTheFileAndLineTheyAreOn) {
    mkdir("Shaders/Common", 0755);
    WriteShader("Common/broken.glsl", "// Two lines.\nfloat Broken() { return 1.0 }\n");
    GLShader* inInclude = MakeShader("InInclude",
                                     "#version 120\n#include \"Common/broken.glsl\"\n"
                                     "void main() { gl_FragColor = vec4(Broken()); }\n");
    EXPECT_EQ(mEngine.SetActiveShader(inInclude, false), -1);
    EXPECT_TRUE(Logged(mLog.Lines(), "- Shaders/Common/broken.glsl:2(")) << testing::PrintToString(mLog.Lines());

    WriteShader("Common/fine.glsl", "// Fine.\nfloat Fine() { return 1.0; }\n");
    GLShader* afterInclude = MakeShader("AfterInclude",
                                        "#version 120\n#include \"Common/fine.glsl\"\n"
                                        "\n"
                                        "void main() { gl_FragColor = vec4(Fine()) }\n");
    afterInclude->SetDefine("QX_UNUSED", "1");
    EXPECT_EQ(mEngine.SetActiveShader(afterInclude, false), -1);
    EXPECT_TRUE(Logged(mLog.Lines(), "- Shaders/AfterInclude.frag:4(")) << testing::PrintToString(mLog.Lines());
}

// The refusal comes before any compile, so the log holds the one line about the include and
// nothing from the driver, and the second attempt adds none.
TEST_F(ShaderOnDevice, AnIncludeThatCannotBeReadIsRefusedOnceAndBindsNothing) {
    GLShader* shader = MakeShader("Missing", "#include \"Common/none.glsl\"\nvoid main() {}\n");
    for (int attempt = 0; attempt < 2; ++attempt) EXPECT_EQ(mEngine.SetActiveShader(shader, false), -1);
    EXPECT_EQ(mLog.Lines(),
              Lines{"[SHADER]  ERROR! Shaders/Missing.frag:1: cannot read 'Common/none.glsl' (missing, not a "
                    "plain file, or over 262144 bytes) (through Shaders/Missing.frag)"});
    EXPECT_EQ(GLShader::GetCurrentProgram(), 0u);
}

// Every program the engine ships, with its includes, compiles and links on
// the device, for every light count, without a line in the log.
TEST_F(ShaderOnDevice, EveryShippedProgramBuilds) {
    namespace fs = std::filesystem;
    const fs::path shipped = fs::path(QX_RESOURCES_DIR) / "Shaders";
    // rmdir removes only an empty folder. It has to go so that a link of the same name can lead
    // the engine's usual path to the shipped sources.
    ASSERT_EQ(rmdir("Shaders"), 0);
    fs::create_directory_symlink(shipped, "Shaders");
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shipped)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".frag" && extension != ".vert") continue;
        // The engine asks for programs by path without extension, so Blur/evenH.frag becomes
        // Blur/evenH, and a .vert and .frag pair gives one name.
        std::string name = fs::relative(entry.path(), shipped).replace_extension().string();
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    // Keeps the test from passing on an empty or wrong folder, where the loop below would have
    // nothing to build.
    ASSERT_GE(names.size(), 15u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        String shaderName;
        shaderName = name.c_str();
        IShader* shader = mEngine.GetShader(shaderName);
        ASSERT_NE(shader, nullptr);
        // Any count from 0 up will do, since a source without the marker reports 0 for every
        // request; only -1 means that nothing was built.
        for (uint lights : {0u, 1u, 8u}) EXPECT_GE(shader->Activate(lights, true), 0);
        mEngine.SetActiveShader(nullptr, false);
    }
    // The full-screen light programs as the passes ask for them, knowing how
    // many of their slots hold directional lights, and with the point
    // lights' falloff power built in or read from each light, and the
    // highlights and ambient their lights lack left out.
    for (const char* form : {"SSAO", "Picture", "PictureHalf"}) {
        for (const char* defines : {"QX_DIRECTIONAL_SLOTS=0", "QX_DIRECTIONAL_SLOTS=3",
                                    "QX_DIRECTIONAL_SLOTS=8", "QX_DIRECTIONAL_SLOTS=2&QX_FALLOFF_POWER=1",
                                    "QX_DIRECTIONAL_SLOTS=0&QX_FALLOFF_POWER=8",
                                    "QX_DIRECTIONAL_SLOTS=2&QX_DIRECTIONAL_HIGHLIGHTS=1&QX_FALLOFF_POWER=3&QX_NO_POINT_AMBIENT",
                                    "QX_DIRECTIONAL_SLOTS=3&QX_DIRECTIONAL_HIGHLIGHTS=0"}) {
            const String name("Deferred/directionalLight%s?%s", form, defines);
            SCOPED_TRACE(name.GetBuffer());
            IShader* shader = mEngine.GetShader(name);
            // The exact count is required here: a variant that failed to link would fall back
            // silently and show only as a smaller number. Three forms with seven sets of defines
            // make 21 programs, each activated twice.
            for (uint lights : {1u, 8u}) EXPECT_EQ(shader->Activate(lights, true), int(lights));
            mEngine.SetActiveShader(nullptr, false);
        }
    }
    EXPECT_EQ(mLog.Lines(), Lines{});
}

// The function is declared but has no body, so the source compiles and fails at the link. Without
// the marker there is no variant for fewer lights to fall back to, so this failure is logged.
TEST_F(ShaderOnDevice, ALinkErrorOfTheLastVariantIsLoggedOnce) {
    GLShader* shader = MakeShader("Unlinked",
                                  "float missing();\n"
                                  "void main() { gl_FragColor = vec4(missing()); }\n");
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_EQ(mEngine.SetActiveShader(shader, false), -1);
    EXPECT_EQ(mLog.Lines(), Lines{"[SHADER]  FAILED to link 'Unlinked'"});
    EXPECT_EQ(DrawAndRead(), (Pixel{0, 0, 0, 255}));
}

TEST_F(ShaderOnDevice, SamplersAreTiedToTheirTextureUnits) {
    GLuint names[2] = {};
    GL().GenTextures(2, names);
    const unsigned char texels[2][4] = {{0, 255, 0, 255}, {0, 0, 255, 255}};
    for (int i = 0; i < 2; ++i) {
        GL().BindTexture(GL_TEXTURE_2D, names[i]);
        // The default filter expects mipmaps, and a texture with a single level would then be
        // incomplete and not sample its texel.
        GL().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        GL().TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels[i]);
    }
    GL().BindTexture(GL_TEXTURE_2D, 0);
    FakeTexture green(ITexture::Type::TwoDimensional, names[0]);
    FakeTexture blue(ITexture::Type::TwoDimensional, names[1]);
    // Bound crosswise, blue in unit 0 and green in unit 1, so the order of creation cannot stand
    // in for the unit.
    mEngine.SetActiveTexture(&blue, 0);
    mEngine.SetActiveTexture(&green, 1);
    GLShader* shader = MakeShader("Sampled",
                                  "uniform sampler2D Qx_texture0;\n"
                                  "uniform sampler2D Qx_texture1;\n"
                                  "void main() {\n"
                                  "    gl_FragColor = texture2D(Qx_texture0, vec2(0.5)) * 0.5\n"
                                  "                 + texture2D(Qx_texture1, vec2(0.5));\n"
                                  "}\n");
    EXPECT_EQ(mEngine.SetActiveShader(shader, false), 0);
    // Half of blue plus all of green gives 0, 255, 128. Both samplers reading unit 0 would give
    // pure blue, and swapped units would give 0, 128, 255.
    EXPECT_TRUE(PixelNear(DrawAndRead(), {0, 255, 128, 255}));
    // The engine was given the addresses of two local textures, so it lets go of them before their
    // names are deleted and the locals end.
    mEngine.SetSingleTexture(nullptr);
    GL().DeleteTextures(2, names);
}

}  // namespace
}  // namespace Qx::Test
