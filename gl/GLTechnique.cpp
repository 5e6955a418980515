#include "gl/GLTechnique.h"

#include <atomic>

#include "foundation/Log.h"

namespace Qx::OpenGL {

namespace {

std::atomic<uint> gCreated{0};

const char* const kLightingNames[] = {"None", "One-sided", "Two-sided"};
const char* const kCullingNames[] = {"None", "Front", "Back"};
const char* const kSortingNames[] = {"None", "Front to Back", "Back to Front"};

template <typename Enum, size_t N>
const char* NameOf(Enum value, const char* const (&names)[N]) {
    uint index = uint(value);
    return index < N ? names[index] : "None";
}

const char* BlendingName(Blending blending) {
    switch (blending) {
        case Blending::Normal: return "Normal";
        case Blending::Add: return "Add";
        case Blending::Modulate: return "Modulate";
        default: return "None";
    }
}

Lighting ReadLighting(const String& text) {
    if (text == "One-sided") return Lighting::OneSided;
    if (text == "Two-sided") return Lighting::TwoSided;
    return Lighting::None;
}

Blending ReadBlending(const String& text) {
    if (text == "Normal") return Blending::Normal;
    if (text == "Modulate") return Blending::Modulate;
    if (text == "Add") return Blending::Add;
    return Blending::None;
}

Culling ReadCulling(const String& text) {
    if (text == "Front") return Culling::Front;
    if (text == "Back") return Culling::Back;
    return Culling::None;
}

Sorting ReadSorting(const String& text) {
    if (text == "Back to Front") return Sorting::BackToFront;
    if (text == "Front to Back") return Sorting::FrontToBack;
    return Sorting::None;
}

void ReadFlag(const String& text, bool& field) {
    bool value = false;
    if (text >> value) field = value;
}

}  // namespace

GLTechnique::GLTechnique(const String& name) : mName(name) {
    uint index = gCreated.fetch_add(1);
    mMask = 1u << (index % kMaskBits);
    if (index + 1 > kMaskBits)
        Log("[WARNING] %s", "Number of techniques exceeded implementation limits! (32)");
}

uint GLTechnique::GetCreatedCount() { return gCreated.load(); }

void GLTechnique::ApplyPreset() {
    const bool post = mName == "Post Process";
    if (mName == "Opaque") {
        mAlphaTest = false;
        mBlending = Blending::None;
    } else if (mName == "Transparent") {
        mSorting = Sorting::BackToFront;
    } else if (mName == "Glow" || mName == "Glare") {
        mFog = mDepthWrite = mAlphaTest = false;
        mDepthTest = mName != "Glare";
        mBlending = Blending::Add;
        mLighting = Lighting::None;
    } else if (mName == "Opaque Depth" || mName == "Transparent Depth") {
        mFog = mColorWrite = false;
        if (mName == "Opaque Depth") mAlphaTest = false;
        mBlending = Blending::None;
        mLighting = Lighting::None;
    } else if (post || mName == "Deferred") {
        mFog = false;
        if (post) mDepthWrite = mDepthTest = mAlphaTest = false;
        mLighting = Lighting::None;
        mBlending = Blending::None;
    }
}

void GLTechnique::SetFog(bool on) {
    mFog = on;
    mSerializable = true;
}

void GLTechnique::SetDepthWrite(bool on) {
    mDepthWrite = on;
    mSerializable = true;
}

void GLTechnique::SetDepthTest(bool on) {
    mDepthTest = on;
    mSerializable = true;
}

void GLTechnique::SetColorWrite(bool on) {
    mColorWrite = on;
    mSerializable = true;
}

void GLTechnique::SetAlphaTest(bool on) {
    mAlphaTest = on;
    mSerializable = true;
}

void GLTechnique::SetWireframe(bool on) {
    mWireframe = on;
    mSerializable = true;
}

void GLTechnique::SetLighting(Lighting lighting) {
    mLighting = lighting;
    mSerializable = true;
}

void GLTechnique::SetBlending(Blending blending) {
    mBlending = blending;
    mSerializable = true;
}

void GLTechnique::SetCulling(Culling culling) {
    mCulling = culling;
    mSerializable = true;
}

void GLTechnique::SetSorting(Sorting sorting) {
    mSorting = sorting;
    mSerializable = true;
}

bool GLTechnique::SerializeFrom(const TreeNode& node) {
    mSerializable = true;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const String& key = node.mChildren[i].mName;
        const String& value = node.mChildren[i].mValue;
        if (key == "Fog") ReadFlag(value, mFog);
        else if (key == "Depth Write") ReadFlag(value, mDepthWrite);
        else if (key == "Depth Test") ReadFlag(value, mDepthTest);
        else if (key == "Color Write") ReadFlag(value, mColorWrite);
        else if (key == "Alpha Test") ReadFlag(value, mAlphaTest);
        else if (key == "Wireframe") ReadFlag(value, mWireframe);
        else if (key == "Serializable") ReadFlag(value, mSerializable);
        else if (key == "Lighting") mLighting = ReadLighting(value);
        else if (key == "Blending") mBlending = ReadBlending(value);
        else if (key == "Culling") mCulling = ReadCulling(value);
        else if (key == "Sorting") mSorting = ReadSorting(value);
    }
    return true;
}

bool GLTechnique::SerializeTo(TreeNode& node) const {
    if (!mSerializable) return false;
    TreeNode& technique = node.AddChild("Technique");
    technique.mValue = mName;
    const struct {
        const char* key;
        bool value;
    } flags[] = {{"Fog", mFog},
                 {"Depth Write", mDepthWrite},
                 {"Depth Test", mDepthTest},
                 {"Color Write", mColorWrite},
                 {"Alpha Test", mAlphaTest},
                 {"Wireframe", mWireframe}};
    for (const auto& flag : flags) technique.AddChild(flag.key).mValue = flag.value ? "true" : "false";
    technique.AddChild("Lighting").mValue = NameOf(mLighting, kLightingNames);
    technique.AddChild("Blending").mValue = BlendingName(mBlending);
    technique.AddChild("Culling").mValue = NameOf(mCulling, kCullingNames);
    technique.AddChild("Sorting").mValue = NameOf(mSorting, kSortingNames);
    return true;
}

}  // namespace Qx::OpenGL
