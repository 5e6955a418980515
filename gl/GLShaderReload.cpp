#include <string>
#include <vector>

#include "foundation/Log.h"
#include "foundation/ScopedLock.h"
#include "gl/GLShader.h"

// Live editing: a shader rebuilt from its files while the program runs. The
// new programs are built beside the ones in use and replace them only when
// every one of them compiled and linked, so a broken edit never takes a
// working picture away.

namespace Qx::OpenGL {

// The new device objects of the variants being rebuilt, in the order of the
// variant list; a stage without the light block is compiled once, shared.
struct GLShader::Trial {
    struct Variant {
        DeviceObject mVertex;
        DeviceObject mFragment;
        DeviceObject mProgram;
    };
    std::vector<Variant> mVariants;
    DeviceObject mSharedVertex;
    DeviceObject mSharedFragment;

    void Discard() {
        for (Variant& variant : mVariants) {
            DeleteDeviceObject(variant.mProgram);
            DeleteDeviceObject(variant.mVertex);
            DeleteDeviceObject(variant.mFragment);
        }
        DeleteDeviceObject(mSharedVertex);
        DeleteDeviceObject(mSharedFragment);
    }
};

std::vector<std::string> GLShader::GetSourceFiles() const {
    GLShader& self = const_cast<GLShader&>(*this);
    Thread::ScopedLock hold(self);
    std::vector<std::string> files;
    auto add = [&files](const std::string& file) {
        for (const std::string& known : files)
            if (known == file) return;
        files.push_back(file);
    };
    for (const String* path : {&mVertexPath, &mFragmentPath})
        if (path->IsValid()) add(std::string(path->GetBuffer(), path->GetLength()));
    // Entry 0 of the names is the stage itself, under its display name.
    for (const Assembled& assembled : mAssembled)
        for (size_t i = 1; i < assembled.mNames.size(); ++i) add(assembled.mNames[i]);
    return files;
}

bool GLShader::ReadStageFiles(std::string& error) {
    for (bool fragment : {false, true}) {
        Stage stage = GetStage(fragment);
        if (!stage.mPath.IsValid()) continue;
        String code;
        if (!code.Load(stage.mPath)) {
            error = std::string("cannot read '") + stage.mPath.GetBuffer() + "'";
            return false;
        }
        stage.mCode = code;
    }
    return true;
}

bool GLShader::Reload(std::string& error) {
    Thread::ScopedLock hold(*this);
    if (!mVertexPath.IsValid() && !mFragmentPath.IsValid()) return true;
    // The variants to rebuild now: the ones in use, or the first one when
    // the shader failed, so that the fix shows at once and a new mistake
    // is reported while the old failure stands.
    std::vector<uint> built;
    for (uint i = 0; i < mPrograms.GetCount(); ++i)
        if (mPrograms[i].mProgram.mStatus == Built) built.push_back(i);
    if (built.empty() && mPrograms.GetCount() > 0 && mPrograms[0].mProgram.mStatus == Failed)
        built.push_back(0);

    const String vertexCode = mVertexCode;
    const String fragmentCode = mFragmentCode;
    const bool vertexLights = mVertexLights;
    const bool fragmentLights = mFragmentLights;
    const Assembled assembled[2] = {mAssembled[0], mAssembled[1]};
    mLastError.clear();
    bool good = ReadStageFiles(error);
    if (good && built.empty()) {
        // Nothing on the device yet: the first use builds from the new text.
        mDirty = true;
        return true;
    }
    if (good) {
        AssembleStage(false);
        AssembleStage(true);
        good = !mAssembled[0].mRefused && !mAssembled[1].mRefused;
    }
    Trial trial;
    if (good) good = BuildTrial(built, trial);
    // Linking bound the new programs; what is bound next is chosen by the
    // next Activate.
    Unbind();
    if (!good) {
        if (error.empty()) error = mLastError.empty() ? "nothing to build" : mLastError;
        trial.Discard();
        mVertexCode = vertexCode;
        mFragmentCode = fragmentCode;
        mVertexLights = vertexLights;
        mFragmentLights = fragmentLights;
        mAssembled[0] = assembled[0];
        mAssembled[1] = assembled[1];
        return false;
    }
    AdoptTrial(built, trial);
    Log("[SHADER]  Reloaded '%s'", mName.GetBuffer());
    return true;
}

bool GLShader::BuildTrial(const std::vector<uint>& built, Trial& trial) {
    trial.mVariants.resize(built.size());
    for (size_t k = 0; k < built.size(); ++k) {
        const uint index = built[k];
        Trial::Variant& variant = trial.mVariants[k];
        DeviceObject& vertex = mVertexLights ? variant.mVertex : trial.mSharedVertex;
        DeviceObject& fragment = mFragmentLights ? variant.mFragment : trial.mSharedFragment;
        // A shared stage already compiled for an earlier variant is kept.
        CompileStage(vertex, false, mVertexLights ? index : 0);
        CompileStage(fragment, true, mFragmentLights ? index : 0);
        if (vertex.mStatus == Failed || fragment.mStatus == Failed) return false;
        if (vertex.mStatus != Built && fragment.mStatus != Built) return false;
        if (!Link(variant.mProgram, vertex, fragment)) return false;
        variant.mProgram.mStatus = Built;
        BindSamplers(variant.mProgram.mHandle);
    }
    return true;
}

void GLShader::AdoptTrial(const std::vector<uint>& built, Trial& trial) {
    // The old programs go; every uniform registered is looked up again in
    // the new ones, including those the old ones lacked.
    ReleasePrograms(false);
    EnsureEntries();
    for (uint i = 0; i < mPrograms.GetCount(); ++i) {
        Array<UniformEntry>& uniforms = mPrograms[i].mUniforms;
        Thread::ScopedLock hold(uniforms);
        uniforms.Release();
        for (const auto& registered : mRegistered) {
            UniformEntry& entry = uniforms.Expand();
            entry.mName = registered.first;
            entry.mCallback = registered.second;
            entry.mLocation = -2;
        }
    }
    for (size_t k = 0; k < built.size(); ++k) {
        ProgramEntry& entry = mPrograms[built[k]];
        entry.mProgram = trial.mVariants[k].mProgram;
        if (mVertexLights) entry.mVertex = trial.mVariants[k].mVertex;
        if (mFragmentLights) entry.mFragment = trial.mVariants[k].mFragment;
    }
    if (!mVertexLights) mPrograms[0].mVertex = trial.mSharedVertex;
    if (!mFragmentLights) mPrograms[0].mFragment = trial.mSharedFragment;
    mDirty = false;
}

}  // namespace Qx::OpenGL
