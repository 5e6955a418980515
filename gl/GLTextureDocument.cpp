#include "foundation/ScopedLock.h"
#include "gl/GLTexture.h"
#include "gl/TextureFormats.h"

// The document form of a texture: a "Texture" entry with its source files
// (one, or six cube-map faces), format, filtering and wrap mode.

namespace Qx::OpenGL {

namespace {

// Face keys in image order; "Source" is another name for the first face.
const char* const kFaceKeys[GLTexture::kFaceCount] = {"Positive X", "Negative X", "Positive Y",
                                                      "Negative Y", "Positive Z", "Negative Z"};

int FaceOfKey(const String& key) {
    if (key == "Source") return 0;
    for (uint face = 0; face < GLTexture::kFaceCount; ++face) {
        if (key == kFaceKeys[face]) return int(face);
    }
    return -1;
}

}  // namespace

bool GLTexture::SerializeFrom(const TreeNode& node) {
    // A texture that already has content (loaded by its name) keeps it.
    if (IsValid()) return true;
    Thread::ScopedLock hold(*this);
    mSerializable = true;
    String paths[kFaceCount];
    Format requested = Format::Invalid;
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const TreeNode& child = node.mChildren[i];
        int face = FaceOfKey(child.mName);
        if (face >= 0)
            paths[face] = child.mValue;
        else if (child.mName == "Format")
            requested = ParseFormat(child.mValue);
        else if (child.mName == "Filtering")
            mFilter = ParseFilter(child.mValue);
        else if (child.mName == "Wrap Mode")
            mWrapMode = ParseWrapMode(child.mValue);
        else if (child.mName == "Serializable")
            child.mValue >> mSerializable;
    }
    uint counted = paths[0].IsValid() ? LoadFaces(paths) : 0;
    if (counted > 0) {
        bool cube = counted == kFaceCount;
        AdoptFirstImage(cube ? Type::EnvironmentCubeMap : Type::TwoDimensional, requested);
    }
    bool valid = mFormat != Format::Invalid;
    return valid;
}

uint GLTexture::LoadFaces(const String (&paths)[kFaceCount]) {
    // Without the first face no other can be measured against it.
    if (!mImages[0].Load(paths[0])) return 0;
    uint counted = 1;
    for (uint face = 1; face < kFaceCount; ++face) {
        if (!paths[face].IsValid() || !mImages[face].Load(paths[face])) continue;
        if (IsFaceOfFirst(face)) {
            ++counted;
            continue;
        }
        WarnMismatchedFace();
        mImages[face].Release();
    }
    return counted;
}

bool GLTexture::SerializeTo(TreeNode& node) const {
    if (!IsValid() || !mName.IsValid() || !mImages[0].GetPath().IsValid() || !mSerializable)
        return false;
    // Writing changes nothing, but the content must not change meanwhile.
    GLTexture& self = const_cast<GLTexture&>(*this);
    Thread::ScopedLock hold(self);
    TreeNode& entry = node.AddChild("Texture");
    entry.mValue = mName;
    if (mType == Type::EnvironmentCubeMap) {
        for (uint face = 0; face < kFaceCount; ++face)
            entry.AddChild(kFaceKeys[face]).mValue = mImages[face].GetPath();
    } else {
        entry.AddChild("Source").mValue = mImages[0].GetPath();
    }
    entry.AddChild("Format").mValue = GetFormatText(mRequestedFormat);
    entry.AddChild("Filtering").mValue = GetFilterText(mFilter);
    entry.AddChild("Wrap Mode").mValue = GetWrapModeText(mWrapMode);
    return true;
}

}  // namespace Qx::OpenGL
