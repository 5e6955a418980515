#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Log.h"
#include "foundation/ScopedLock.h"
#include "foundation/Time.h"
#include "gl/DeviceInfo.h"
#include "gl/GLApi.h"
#include "gl/GLShader.h"

// Building, binding and releasing the program variants, and refreshing their
// uniforms. Every device call of a shader happens here, on the rendering
// thread.

namespace Qx::OpenGL {

namespace {

// The binding is the device's, so it is shared by every shader.
uint gCurrentProgram = 0;
uint gCurrentVariant = 0;

const uint kSamplerCount = 8;

// Logs a driver message one piece per line: split at line breaks, and what
// follows the last one at full stops, each piece without its leading space.
void LogInfoPieces(const std::string& info) {
    std::string rest = info;
    for (;;) {
        size_t end = rest.find('\n');
        if (end == std::string::npos) end = rest.find('.');
        std::string piece = rest.substr(0, end);
        if (!piece.empty() && piece[0] == ' ') piece.erase(0, 1);
        if (!piece.empty()) Log("          - %s", piece.c_str());
        if (end == std::string::npos) return;
        rest.erase(0, end + 1);
    }
}

std::string ReadInfoLog(uint object) {
    GLint length = 0;
    GL().GetObjectParameteriv(object, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    if (length <= 0) return std::string();
    std::string info(size_t(length), '\0');
    GLsizei written = 0;
    GL().GetInfoLog(object, length, &written, &info[0]);
    info.resize(written > 0 && written < length ? size_t(written) : size_t(length - 1));
    return info;
}

void DeleteObject(GLShader::DeviceObject& object) {
    // The table is empty once the device is gone; its objects went with it.
    if (object.mHandle && GL().DeleteObject) GL().DeleteObject(object.mHandle);
    object.mHandle = 0;
}

int Score(const GLShader::DeviceObject& stage) {
    if (stage.mStatus == GLShader::Built) return 1;
    return stage.mStatus == GLShader::Failed ? -100 : 0;
}

}  // namespace

uint GLShader::GetCurrentProgram() { return gCurrentProgram; }

void GLShader::ForgetCurrentProgram() {
    gCurrentProgram = 0;
    gCurrentVariant = 0;
}

void GLShader::Unbind() {
    // The table is empty once the device is gone, and the binding with it.
    if (gCurrentProgram) {
        if (GL().UseProgramObject) GL().UseProgramObject(0);
        gCurrentProgram = 0;
    }
    gCurrentVariant = 0;
}

void GLShader::Deactivate() const { Unbind(); }

namespace {

// Where an expansion's text goes: counted first, so the text is allocated
// once at its final size (a large source would otherwise be copied again at
// every doubling), then written.
struct LengthCounter {
    size_t mLength = 0;
    void Append(std::string_view text) { mLength += text.size(); }
};

struct TextWriter {
    std::string& mText;
    void Append(std::string_view text) { mText.append(text); }
};

struct BufferWriter {
    char* mAt;
    void Append(std::string_view text) {
        std::memcpy(mAt, text.data(), text.size());
        mAt += text.size();
    }
};

// The block with every "[0]" turned into the light's index: matches are taken
// left to right without overlapping, and the inserted index is never searched
// again, so "[0][0]" becomes "[2][2]" for the third light.
template <class Output>
void AppendLightCopies(std::string_view block, uint lights, Output& out) {
    std::vector<size_t> zeros;
    for (size_t at = block.find("[0]"); at != std::string_view::npos; at = block.find("[0]", at + 3))
        zeros.push_back(at);
    for (uint k = 0; k < lights; ++k) {
        if (k == 0 || zeros.empty()) {
            out.Append(block);
            continue;
        }
        const std::string index = "[" + std::to_string(k) + "]";
        size_t copied = 0;
        for (size_t at : zeros) {
            out.Append(block.substr(copied, at - copied));
            out.Append(index);
            copied = at + 3;
        }
        out.Append(block.substr(copied));
    }
}

// The braces that close the block after the marker at `marker`: the first
// "{" seen at depth one opens it and the "}" that brings the depth back to
// zero closes it. `close` stays npos when the block never closes.
void FindLightBlock(std::string_view source, size_t marker, size_t& open, size_t& close) {
    open = close = std::string_view::npos;
    int depth = 0;
    for (size_t i = marker; i < source.size() && close == std::string_view::npos; ++i) {
        if (source[i] == '{') {
            if (++depth == 1 && open == std::string_view::npos) open = i;
        } else if (source[i] == '}') {
            if (--depth == 0 && open != std::string_view::npos) close = i;
        }
    }
}

// One pass over the source: the text between blocks is appended once and
// each block's copies once, so the work grows with the source and its
// output, not with the number of markers times the source. The search for
// the next marker resumes after the block just expanded, so a marker inside
// a block is copied as it stands.
template <class Output>
bool Expand(std::string_view source, uint lights, Output& out) {
    size_t copied = 0;
    for (;;) {
        size_t marker = source.find(GLShader::kLightMarker, copied);
        if (marker == std::string_view::npos) break;
        size_t open = 0;
        size_t close = 0;
        FindLightBlock(source, marker, open, close);
        if (close == std::string_view::npos) return false;
        out.Append(source.substr(copied, open - copied));
        AppendLightCopies(source.substr(open, close - open + 1), lights, out);
        copied = close + 1;
    }
    out.Append(source.substr(copied));
    return true;
}

}  // namespace

bool GLShader::ExpandLights(const String& code, uint lights, String& text) {
    const std::string_view source(code.GetBuffer(), code.GetLength());
    LengthCounter length;
    // A text the engine's strings cannot hold is refused rather than cut.
    if (!Expand(source, lights, length) || length.mLength >= 0xFFFFFFFFu) return false;
    if (&text == &code || length.mLength == 0) {
        std::string out;
        out.reserve(length.mLength);
        TextWriter writer{out};
        Expand(source, lights, writer);
        return text.Assign(out.data(), uint(out.size()));
    }
    // Written straight into the string's buffer, sized beforehand: the text
    // is not copied again, and a string reused for the next expansion keeps
    // its buffer. Assign then only sets the length, the bytes being in place.
    text.Clear();
    if (!text.Reserve(uint(length.mLength))) return false;
    BufferWriter writer{text.GetBuffer()};
    Expand(source, lights, writer);
    return text.Assign(text.GetBuffer(), uint(length.mLength));
}

GLShader::DeviceObject& GLShader::VertexOf(uint index) {
    return mPrograms[mVertexLights ? index : 0].mVertex;
}

GLShader::DeviceObject& GLShader::FragmentOf(uint index) {
    return mPrograms[mFragmentLights ? index : 0].mFragment;
}

String GLShader::DisplayName(bool fragment) const {
    const String& path = fragment ? mFragmentPath : mVertexPath;
    if (path.IsValid()) return path;
    return String("%s%s", mName.GetBuffer(), fragment ? " (Fragment)" : " (Vertex)");
}

int GLShader::Activate(uint enabledLights, bool forceUpdate) const {
    // Shaders are only ever created by the engine's registry, never as const
    // objects; binding is what the caller asks of a shared resource.
    GLShader* self = const_cast<GLShader*>(this);
    Thread::ScopedLock hold(*self);
    int result = self->ActivateLocked(enabledLights, forceUpdate);
    return result;
}

uint GLShader::FirstVariant(uint enabledLights) const {
    uint index = enabledLights < uint(DeviceInfo::mMaxLights) ? enabledLights
                                                             : uint(DeviceInfo::mMaxLights);
    if (!mVertexLights && !mFragmentLights) index = 0;
    return index < mVariantLimit ? index : mVariantLimit;
}

int GLShader::ActivateLocked(uint enabledLights, bool forceUpdate) {
    if (mDirty) {
        mDirty = false;
        ReleasePrograms(false);
        AssembleStage(false);
        AssembleStage(true);
    }
    EnsureEntries();
    uint index = FirstVariant(enabledLights);
    for (;;) {
        DeviceObject& program = mPrograms[index].mProgram;
        if (program.mStatus == NotBuilt && !program.mHandle && !BuildVariant(index, forceUpdate))
            return -1;
        if (program.mStatus == Built) break;
        if (index == 0) {
            Unbind();
            return -1;
        }
        --index;
    }
    ProgramEntry& entry = mPrograms[index];
    gCurrentVariant = index;
    if (gCurrentProgram != entry.mProgram.mHandle) {
        GL().UseProgramObject(entry.mProgram.mHandle);
        gCurrentProgram = entry.mProgram.mHandle;
        forceUpdate = true;
    }
    uint now = Time::GetMilliseconds();
    if (forceUpdate || now - mLastUpdate > 1) {
        mLastUpdate = now;
        RefreshUniforms(entry);
    }
    return int(index);
}

bool GLShader::BuildVariant(uint index, bool& forceUpdate) {
    DeviceObject& vertex = VertexOf(index);
    DeviceObject& fragment = FragmentOf(index);
    CompileStage(vertex, false, mVertexLights ? index : 0);
    CompileStage(fragment, true, mFragmentLights ? index : 0);
    if (Score(vertex) + Score(fragment) <= 0) {
        if (!mVertexCode.IsValid() && !mFragmentCode.IsValid())
            Log("[SHADER]  FAILED to find a source for '%s'", mName.GetBuffer());
        FailShader(index);
        return false;
    }
    ProgramEntry& entry = mPrograms[index];
    if (!Link(entry.mProgram, vertex, fragment)) {
        FailLink(index);
        return true;
    }
    entry.mProgram.mStatus = Built;
    forceUpdate = true;
    BindSamplers(entry.mProgram.mHandle);
    return true;
}

// Expects the program bound, as Link leaves it.
void GLShader::BindSamplers(uint program) {
    for (uint unit = 0; unit < kSamplerCount; ++unit) {
        String sampler("Qx_texture%u", unit);
        GLint location = GL().GetUniformLocation(program, sampler.GetBuffer());
        if (location >= 0) GL().Uniform1i(location, GLint(unit));
    }
}

void GLShader::CompileStage(DeviceObject& stage, bool fragment, uint lights) {
    const Assembled& assembled = mAssembled[fragment ? 1 : 0];
    const String& code = assembled.mText;
    if (stage.mStatus != NotBuilt) return;
    if (assembled.mRefused) {
        // Why was logged when the source was assembled.
        stage.mStatus = Failed;
        return;
    }
    if (!code.IsValid()) return;
    String name = DisplayName(fragment);
    String text;
    if (!ExpandLights(code, lights, text)) {
        Log("[SHADER]  ERROR! Mismatched brackets found while compiling '%s'", name.GetBuffer());
        stage.mStatus = Failed;
        DeleteObject(stage);
        return;
    }
    stage.mHandle = GL().CreateShaderObject(fragment ? GL_FRAGMENT_SHADER_ARB : GL_VERTEX_SHADER_ARB);
    const GLcharARB* source = text.GetBuffer();
    GLint length = GLint(text.GetLength());
    GL().ShaderSource(stage.mHandle, 1, &source, &length);
    GL().CompileShader(stage.mHandle);
    GLint compiled = 0;
    GL().GetObjectParameteriv(stage.mHandle, GL_OBJECT_COMPILE_STATUS_ARB, &compiled);
    if (compiled) {
        stage.mStatus = Built;
        return;
    }
    Log("[SHADER]  FAILED to compile '%s'", name.GetBuffer());
    std::string message = GLShaderSource::NameSources(ReadInfoLog(stage.mHandle), assembled.mNames);
    LogInfoPieces(message);
    mLastError = std::string("FAILED to compile '") + name.GetBuffer() + "'\n" + message;
    DeleteObject(stage);
    stage.mStatus = Failed;
}

bool GLShader::Link(DeviceObject& program, const DeviceObject& vertex, const DeviceObject& fragment) {
    if (!program.mHandle) program.mHandle = GL().CreateProgramObject();
    if (vertex.mHandle) GL().AttachObject(program.mHandle, vertex.mHandle);
    if (fragment.mHandle) GL().AttachObject(program.mHandle, fragment.mHandle);
    GL().BindAttribLocation(program.mHandle, 1, "Qx_tangent");
    GL().LinkProgram(program.mHandle);
    GLint linked = 0;
    GL().GetObjectParameteriv(program.mHandle, GL_OBJECT_LINK_STATUS_ARB, &linked);
    if (!linked) {
        mLastError = std::string("FAILED to link '") + mName.GetBuffer() + "'\n" +
                     ReadInfoLog(program.mHandle);
        return false;
    }
    GL().UseProgramObject(program.mHandle);
    gCurrentProgram = program.mHandle;
    return true;
}

// A variant whose stages gave nothing to link: no light count can do better.
void GLShader::FailShader(uint index) {
    DeviceObject& vertex = VertexOf(index);
    DeviceObject& fragment = FragmentOf(index);
    vertex.mStatus = Failed;
    fragment.mStatus = Failed;
    mPrograms[index].mProgram.mStatus = Failed;
    mPrograms[0].mProgram.mStatus = Failed;
    mVariantLimit = 0;
    DeleteObject(vertex);
    DeleteObject(fragment);
    Unbind();
}

// Fewer lights may still link; a stage shared with the other variants stays.
void GLShader::FailLink(uint index) {
    ProgramEntry& entry = mPrograms[index];
    // Deleting the program detaches its stages.
    DeleteObject(entry.mProgram);
    entry.mProgram.mStatus = Failed;
    if (mVertexLights || index == 0) {
        DeleteObject(entry.mVertex);
        entry.mVertex.mStatus = Failed;
    }
    if (mFragmentLights || index == 0) {
        DeleteObject(entry.mFragment);
        entry.mFragment.mStatus = Failed;
    }
    if (index == 0) Log("[SHADER]  FAILED to link '%s'", mName.GetBuffer());
    if (index < mVariantLimit) mVariantLimit = index;
}

void GLShader::RefreshUniforms(ProgramEntry& entry) {
    Array<UniformEntry>& uniforms = entry.mUniforms;
    Thread::ScopedLock hold(uniforms);
    for (uint i = 0; i < uniforms.GetCount();) {
        if (Refresh(uniforms[i]))
            ++i;
        else
            uniforms.RemoveAt(i);  // absent from this program until it is rebuilt
    }
}

bool GLShader::Refresh(UniformEntry& entry) {
    if (entry.mLocation == -2) {
        entry.mLocation = GL().GetUniformLocation(gCurrentProgram, entry.mName.GetBuffer());
        // A program just linked holds none of the values sent to an earlier one.
        entry.mSent = Uniform();
    }
    if (entry.mLocation == -1) return false;
    if (!entry.mCallback.mFunction) return true;
    Uniform uniform;
    entry.mCallback.mFunction(entry.mCallback.mObject, entry, uniform);
    if (uniform.mCount == entry.mSent.mCount &&
        std::memcmp(uniform.mValues, entry.mSent.mValues, uniform.mCount * sizeof(float)) == 0)
        return true;
    entry.mSent = uniform;
    const float* v = uniform.mValues;
    switch (uniform.mCount) {
        case 1: GL().Uniform1f(entry.mLocation, v[0]); break;
        case 2: GL().Uniform2f(entry.mLocation, v[0], v[1]); break;
        case 3: GL().Uniform3f(entry.mLocation, v[0], v[1], v[2]); break;
        case 4: GL().Uniform4f(entry.mLocation, v[0], v[1], v[2], v[3]); break;
        case 9: GL().UniformMatrix3fv(entry.mLocation, 1, GL_FALSE, v); break;
        case 16: GL().UniformMatrix4fv(entry.mLocation, 1, GL_FALSE, v); break;
        default: break;
    }
    return true;
}

void GLShader::UpdateUniform(const String& name) const {
    GLShader* self = const_cast<GLShader*>(this);
    if (gCurrentVariant >= self->mPrograms.GetCount()) return;
    ProgramEntry& entry = self->mPrograms[gCurrentVariant];
    if (!gCurrentProgram || gCurrentProgram != entry.mProgram.mHandle) return;
    Thread::ScopedLock hold(entry.mUniforms);
    for (uint i = 0; i < entry.mUniforms.GetCount(); ++i) {
        if (entry.mUniforms[i].mName != name) continue;
        Refresh(entry.mUniforms[i]);
        break;
    }
}

void GLShader::DeleteDeviceObject(DeviceObject& object) { DeleteObject(object); }

void GLShader::ReleasePrograms(bool discardUniforms) {
    mVariantLimit = uint(DeviceInfo::mMaxLights) + 1;
    for (uint i = mPrograms.GetCount(); i > 0; --i) {
        ProgramEntry& entry = mPrograms[i - 1];
        if (entry.mProgram.mHandle && entry.mProgram.mHandle == gCurrentProgram) Unbind();
        // Deleting the program detaches its stages; each entry's own stage
        // objects are deleted with it (entry 0 holds the shared ones).
        DeleteObject(entry.mProgram);
        DeleteObject(entry.mVertex);
        DeleteObject(entry.mFragment);
        entry.mProgram.mStatus = entry.mVertex.mStatus = entry.mFragment.mStatus = NotBuilt;
        Thread::ScopedLock hold(entry.mUniforms);
        if (discardUniforms) {
            entry.mUniforms.Release();
        } else {
            for (uint j = 0; j < entry.mUniforms.GetCount(); ++j) entry.mUniforms[j].mLocation = -2;
        }
    }
}

}  // namespace Qx::OpenGL
