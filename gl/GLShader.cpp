#include "gl/GLShader.h"

#include <cstring>

#include "foundation/File.h"
#include "foundation/ScopedLock.h"
#include "gl/DeviceInfo.h"

// Sources, document form and the uniform registry; building and binding the
// programs is in GLShaderPrograms.cpp.

namespace Qx::OpenGL {

namespace {

// The source may hold any bytes in its comments, so the search does not stop
// where String::Find would.
bool UsesLights(const String& code) {
    return std::strstr(code.GetBuffer(), GLShader::kLightMarker) != nullptr;
}

}  // namespace

// A name may ask for defines after a '?': "Deferred/x?A=1&B" finds the
// sources of "Deferred/x" and compiles them with A defined as 1 and B
// defined empty. Each such name is a shader of its own, so the variants a
// caller picks between are built once each and kept side by side.
GLShader::GLShader(const String& name) : mName(name) {
    mVariantLimit = uint(DeviceInfo::mMaxLights) + 1;
    String sourceName = name;
    String defines;
    if (name.Split(sourceName, '?', defines)) {
        while (defines.IsValid()) {
            String define = defines;
            String rest;
            defines.Split(define, '&', rest);
            String defineName = define;
            String value;
            define.Split(defineName, '=', value);
            if (defineName.IsValid()) SetDefine(defineName, value);
            defines = rest;
        }
    }
    SetSource(FindSource(sourceName, ".vert"), false);
    SetSource(FindSource(sourceName, ".frag"), true);
    // What the name alone finds again is not written back.
    mSerializable = !mVertexPath.IsValid() && !mFragmentPath.IsValid();
}

GLShader::~GLShader() { ReleasePrograms(true); }

String GLShader::FindSource(const String& name, const char* extension) {
    String file = GetFilename(name);
    String candidates[] = {
        name,
        String("Shaders/%s%s", name.GetBuffer(), extension),
        String("Shaders/%s", file.GetBuffer()),
        String("Shaders/%s%s", file.GetBuffer(), extension),
        String("Resources/Shaders/%s%s", file.GetBuffer(), extension),
    };
    for (const String& path : candidates)
        if (path.IsValid() && FileExists(path.GetBuffer())) return path;
    return String();
}

void GLShader::SetSource(const String& filePath, bool fragment) {
    Thread::ScopedLock hold(*this);
    mDirty = true;
    Stage stage = GetStage(fragment);
    String code;
    if (filePath.IsValid() && code.Load(filePath)) {
        stage.mPath = filePath;
        stage.mCode = code;
        stage.mLights = UsesLights(code);
    } else {
        stage.mPath.Release();
        stage.mCode.Release();
        stage.mLights = false;
    }
    UpdateSerializable();
}

bool GLShader::SetCode(const String& sourceText, bool fragment) {
    Thread::ScopedLock hold(*this);
    mDirty = true;
    Stage stage = GetStage(fragment);
    stage.mPath.Release();
    stage.mCode = sourceText;
    stage.mLights = UsesLights(sourceText);
    UpdateSerializable();
    bool serializable = mSerializable;
    return serializable;
}

void GLShader::SetDefine(const String& name, const String& value) {
    Thread::ScopedLock hold(*this);
    mDirty = true;
    std::string key(name.GetBuffer(), name.GetLength());
    std::string text(value.GetBuffer(), value.GetLength());
    for (GLShaderSource::Define& define : mDefines) {
        if (define.mName != key) continue;
        define.mValue = text;
        return;
    }
    mDefines.push_back({key, text});
}

// Includes are read when the programs are rebuilt, so an edited shared file
// takes effect with the shaders that include it. A stage that cannot be
// assembled is refused once, with the reason logged, and builds nothing.
void GLShader::AssembleStage(bool fragment) {
    Stage stage = GetStage(fragment);
    Assembled& assembled = mAssembled[fragment ? 1 : 0];
    assembled.mText.Release();
    assembled.mNames.clear();
    assembled.mRefused = false;
    if (!stage.mCode.IsValid()) return;
    std::string path(stage.mPath.GetBuffer(), stage.mPath.GetLength());
    // Code given directly has no folder of its own: it includes from the
    // engine's shader folder.
    std::string root = path.empty() ? (FileExists("Shaders") ? "Shaders/" : "Resources/Shaders/")
                                    : ShaderFolder::RootOf(path);
    ShaderFolder folder(root);
    std::string relative = path.compare(0, root.size(), root) == 0 ? path.substr(root.size()) : path;
    String display = DisplayName(fragment);
    std::string text;
    if (!GLShaderSource::Assemble(display.GetBuffer(), relative,
                                  std::string(stage.mCode.GetBuffer(), stage.mCode.GetLength()),
                                  mDefines, folder, text, assembled.mNames, &mLastError) ||
        !assembled.mText.Assign(text.data(), uint(text.size()))) {
        assembled.mRefused = true;
        stage.mLights = false;
        return;
    }
    stage.mLights = UsesLights(assembled.mText);
}

void GLShader::Release() {
    Thread::ScopedLock hold(*this);
    for (bool fragment : {false, true}) {
        Stage stage = GetStage(fragment);
        stage.mPath.Release();
        stage.mCode.Release();
        stage.mLights = false;
    }
    // The device objects go at the next Activate, on the rendering thread.
    mDirty = true;
}

void GLShader::EnsureEntries() {
    uint count = uint(DeviceInfo::mMaxLights) + 1;
    while (mPrograms.GetCount() < count) {
        // A shader made before the device was known has fewer variants than
        // lights now; the new variants take the uniforms already registered.
        ProgramEntry& added = mPrograms.Expand();
        if (&added == &mPrograms[0]) continue;
        Array<UniformEntry>& registered = mPrograms[0].mUniforms;
        Thread::ScopedLock hold(registered);
        for (uint i = 0; i < registered.GetCount(); ++i) {
            UniformEntry& copy = added.mUniforms.Expand();
            copy.mName = registered[i].mName;
            copy.mCallback = registered[i].mCallback;
        }
    }
}

void GLShader::RegisterUniform(const String& name, UniformCallback callback) {
    {
        Thread::ScopedLock hold(*this);
        EnsureEntries();
        auto known = mRegistered.begin();
        while (known != mRegistered.end() && known->first != name) ++known;
        if (known != mRegistered.end())
            known->second = callback;
        else
            mRegistered.emplace_back(name, callback);
    }
    for (uint i = 0; i < mPrograms.GetCount(); ++i) {
        Array<UniformEntry>& uniforms = mPrograms[i].mUniforms;
        Thread::ScopedLock hold(uniforms);
        uint j = 0;
        while (j < uniforms.GetCount() && uniforms[j].mName != name) ++j;
        if (j < uniforms.GetCount()) {
            uniforms[j].mCallback = callback;
        } else {
            UniformEntry& entry = uniforms.Expand();
            entry.mName = name;
            entry.mCallback = callback;
            entry.mLocation = -2;
        }
    }
}

bool GLShader::SerializeFrom(const TreeNode& node) {
    {
        Thread::ScopedLock hold(*this);
        mSerializable = true;
    }
    // SetSource takes the lock itself; the lock is not re-entrant.
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        if (child.mName == "Vertex") {
            SetSource(child.mValue, false);
        } else if (child.mName == "Fragment") {
            SetSource(child.mValue, true);
        } else if (child.mName == "Serializable") {
            bool value = false;
            if (child.mValue >> value) mSerializable = value;
        }
    }
    return true;
}

bool GLShader::SerializeTo(TreeNode& node) const {
    if (!mSerializable || (!mVertexPath.IsValid() && !mFragmentPath.IsValid())) return true;
    TreeNode& shader = node.AddChild("Shader");
    shader.mValue = mName;
    if (mVertexPath.IsValid()) shader.AddChild("Vertex").mValue = mVertexPath;
    if (mFragmentPath.IsValid()) shader.AddChild("Fragment").mValue = mFragmentPath;
    return true;
}

}  // namespace Qx::OpenGL
