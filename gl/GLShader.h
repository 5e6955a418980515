#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/Array.h"
#include "foundation/String.h"
#include "gl/GLShaderSource.h"
#include "render/IShader.h"

namespace Qx::OpenGL {

// A named pair of GLSL sources found on disk by the shader's name, built
// lazily into one program per number of enabled lights. Each source may
// include shared files from the shader folder and be given defines
// (GLShaderSource), set on the shader or asked for in its name after a '?'
// ("Deferred/x?A=1&B": the sources of "Deferred/x", A defined as 1, B
// defined empty); the driver's messages name the file and line. A block that follows
// the marker Qx_FOR_EACH_LIGHT is repeated once per light, with "[0]" inside
// it turned into the light's index, so one source serves every light count.
// Registered uniforms are refreshed from their callbacks whenever the
// program is bound.
class GLShader : public IShader {
public:
    enum Status : byte { NotBuilt = 0, Built = 1, Failed = 2 };

    // Marks the block that is repeated once per light.
    static constexpr char kLightMarker[] = "Qx_FOR_EACH_LIGHT";

    // A device object (a compiled stage or a linked program) and its state.
    struct DeviceObject {
        uint mHandle = 0;
        Status mStatus = NotBuilt;
    };

    // One program variant. Its stage objects are used only by a stage that
    // repeats the light block; a stage without it lives in entry 0 and is
    // shared by every variant.
    struct ProgramEntry {
        DeviceObject mVertex;
        DeviceObject mFragment;
        DeviceObject mProgram;
        Array<UniformEntry> mUniforms;
    };

    explicit GLShader(const String& name);
    ~GLShader() override;
    GLShader(const GLShader&) = delete;
    GLShader& operator=(const GLShader&) = delete;

    const String& GetName() const override { return mName; }
    void Release() override;
    bool IsValid() const override { return true; }
    int Activate(uint enabledLights, bool forceUpdate) const override;
    void Deactivate() const override;
    void RegisterUniform(const String& name, UniformCallback callback) override;
    void UpdateUniform(const String& name) const override;
    bool SetCode(const String& sourceText, bool fragment) override;
    // A define both stages are compiled with, placed after their #version
    // line; an empty value defines the name alone. Setting a name again
    // replaces its value. Takes effect at the next Activate.
    void SetDefine(const String& name, const String& value);
    void SetSource(const String& filePath, bool fragment) override;
    bool IsSerializable() const override { return mSerializable; }
    void SetSerializable(bool serializable) override { mSerializable = serializable; }
    bool SerializeFrom(const TreeNode& node) override;
    bool SerializeTo(TreeNode& node) const override;

    // The first of the places a source of that name may live that can be
    // read; empty when there is none.
    static String FindSource(const String& name, const char* extension);
    // The code with every light block repeated `lights` times; false when a
    // marker is not followed by a balanced brace block.
    static bool ExpandLights(const String& code, uint lights, String& text);
    // The program bound on the device, shared by every shader; 0 for none.
    static uint GetCurrentProgram();
    // For a new device: whatever was bound belonged to the old one.
    static void ForgetCurrentProgram();

    const String& GetVertexPath() const { return mVertexPath; }
    const String& GetFragmentPath() const { return mFragmentPath; }
    // The highest light count a variant may still be built for.
    uint GetVariantLimit() const { return mVariantLimit; }

    // Live editing (GLShaderReload.cpp). Every file the programs were last
    // built from: each stage's own file and every file it included, named
    // as the engine opened them; empty for a shader given code directly.
    std::vector<std::string> GetSourceFiles() const;
    // Reads the stages' files again and builds every variant already built
    // from them. When any part fails (an include refused, a stage that does
    // not compile, a program that does not link) the programs built before
    // stay in use, unchanged, and `error` holds the driver's message with
    // each file and line named; false then. A shader nothing was built of
    // yet only takes the new text, for its first use. Rendering thread only.
    bool Reload(std::string& error);

private:
    struct Stage {
        String& mPath;
        String& mCode;
        bool& mLights;
    };

    // A stage's source with its includes and defines, as compiled.
    struct Assembled {
        String mText;
        std::vector<std::string> mNames;  // by source-string number
        bool mRefused = false;
    };

    Stage GetStage(bool fragment) {
        return fragment ? Stage{mFragmentPath, mFragmentCode, mFragmentLights}
                        : Stage{mVertexPath, mVertexCode, mVertexLights};
    }
    void AssembleStage(bool fragment);
    void UpdateSerializable() { mSerializable = mVertexPath.IsValid() || mFragmentPath.IsValid(); }

    int ActivateLocked(uint enabledLights, bool forceUpdate);
    void EnsureEntries();
    uint FirstVariant(uint enabledLights) const;
    // Compiles and links the variant; false when its stages leave nothing
    // to link, which fails the whole shader.
    bool BuildVariant(uint index, bool& forceUpdate);
    void CompileStage(DeviceObject& stage, bool fragment, uint lights);
    bool Link(DeviceObject& program, const DeviceObject& vertex, const DeviceObject& fragment);
    // Ties the sampler uniforms Qx_texture0... to their units.
    static void BindSamplers(uint program);
    // Reload's steps: the stages' files read again, and the new programs
    // for the variants in `built` tried apart from the ones in use.
    struct Trial;
    bool ReadStageFiles(std::string& error);
    bool BuildTrial(const std::vector<uint>& built, Trial& trial);
    void AdoptTrial(const std::vector<uint>& built, Trial& trial);
    static void DeleteDeviceObject(DeviceObject& object);
    void FailShader(uint index);
    void FailLink(uint index);
    DeviceObject& VertexOf(uint index);
    DeviceObject& FragmentOf(uint index);
    String DisplayName(bool fragment) const;
    void RefreshUniforms(ProgramEntry& entry);
    void ReleasePrograms(bool discardUniforms);

    static bool Refresh(UniformEntry& entry);
    static void Unbind();

    String mName;
    String mVertexPath;
    String mVertexCode;
    bool mVertexLights = false;
    String mFragmentPath;
    String mFragmentCode;
    bool mFragmentLights = false;
    Assembled mAssembled[2];  // vertex, fragment
    std::vector<GLShaderSource::Define> mDefines;
    Array<ProgramEntry> mPrograms;
    bool mDirty = true;
    bool mSerializable = false;
    uint mVariantLimit = 0;
    uint mLastUpdate = 0;
    // Why the last stage failed to assemble, compile or link, names and
    // lines included, as logged.
    std::string mLastError;
    // Every uniform ever registered: a program leaves out of its own list
    // the ones it lacks, and a program rebuilt from an edited file may have
    // them again.
    std::vector<std::pair<String, UniformCallback>> mRegistered;
};

}  // namespace Qx::OpenGL
