/*
 * Hands each rendering pass its mask bit, holds its states and converts them to and from a
 * document tree. A new technique takes its bit from a process-wide counter and starts with default
 * states; ApplyPreset, the setters and SerializeFrom change them afterwards, the later call
 * winning. The setters and SerializeFrom also mark the technique for saving, which SerializeTo
 * checks before it adds anything. The name tables and the Read functions must spell each word
 * alike, or a saved state would load back as None.
 */
#include "gl/GLTechnique.h"

#include <atomic>

#include "foundation/Log.h"

namespace Qx::OpenGL {

namespace {

// Counts constructions and is not lowered when a technique is destroyed, so a bit is not handed
// back. Atomic, so techniques constructed on different threads still get different indices.
std::atomic<uint> gCreated{0};

// NameOf indexes these three tables with the enumerator's number, so their order has to follow the
// enums' values.
const char* const kLightingNames[] = {"None", "One-sided", "Two-sided"};
const char* const kCullingNames[] = {"None", "Front", "Back"};
const char* const kSortingNames[] = {"None", "Front to Back", "Back to Front"};

// N is deduced from the table, so a longer table needs no change here. The cast to unsigned lets
// one comparison catch negative values too: with three names, 3 or -1 gives "None".
template <typename Enum, size_t N>
const char* NameOf(Enum value, const char* const (&names)[N]) {
    uint index = uint(value);
    return index < N ? names[index] : "None";
}

// Chosen by enumerator rather than by position, so this does not depend on how Blending is
// numbered.
const char* BlendingName(Blending blending) {
    switch (blending) {
        case Blending::Normal: return "Normal";
        case Blending::Add: return "Add";
        case Blending::Modulate: return "Modulate";
        default: return "None";
    }
}

// Text that matches no name gives None rather than keeping the current state; the other enum
// readers do the same, while ReadFlag leaves its field alone.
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

// The states the well-known names stand for; every other name keeps the
// defaults of TechniqueStates. Columns: fog, depth write, depth test, colour
// write, alpha test, wireframe, lighting, blending, culling, sorting.
constexpr Lighting kLit = Lighting::OneSided;
constexpr Lighting kUnlit = Lighting::None;
constexpr Culling kBack = Culling::Back;
constexpr Sorting kUnsorted = Sorting::None;
// Opaque passes draw nearest first, so that hidden surfaces fail the depth
// test before they are shaded; on a device that shades in software most of
// a frame's time is spent there.
constexpr Sorting kNearestFirst = Sorting::FrontToBack;
// Filled by position, and the first six columns are all bool, so two swapped values would still
// compile. "Glow", for instance, reads as no fog, no depth write, depth test on, colour write on,
// no alpha test, no wireframe, then unlit and additive.
const struct Preset {
    const char* mName;
    TechniqueStates mStates;
} kPresets[] = {
    {"Opaque", {true, true, true, true, false, false, kLit, Blending::None, kBack, kNearestFirst}},
    {"Transparent",
     {true, true, true, true, true, false, kLit, Blending::Normal, kBack, Sorting::BackToFront}},
    {"Glow", {false, false, true, true, false, false, kUnlit, Blending::Add, kBack, kUnsorted}},
    {"Glare", {false, false, false, true, false, false, kUnlit, Blending::Add, kBack, kUnsorted}},
    {"Opaque Depth",
     {false, true, true, false, false, false, kUnlit, Blending::None, kBack, kNearestFirst}},
    {"Transparent Depth",
     {false, true, true, false, true, false, kUnlit, Blending::None, kBack, kUnsorted}},
    {"Post Process",
     {false, false, false, true, false, false, kUnlit, Blending::None, kBack, kUnsorted}},
    // The geometry shaders write an alpha of 1 and a shader that cuts holes
    // discards; an alpha test would only keep the device from testing depth
    // before it shades, which the nearest-first order relies on.
    {"Deferred",
     {false, true, true, true, false, false, kUnlit, Blending::None, kBack, kNearestFirst}},
};

// Parses into a local first, so text that is not a flag leaves the field at its earlier value.
void ReadFlag(const String& text, bool& field) {
    bool value = false;
    if (text >> value) field = value;
}

}  // namespace

// The preset for the name is not applied here; that takes a separate ApplyPreset call.
GLTechnique::GLTechnique(const String& name) : mName(name) {
    uint index = gCreated.fetch_add(1);
    // The modulo keeps the shift below the width of the word. Index 0 gets bit 0 and index 31 gets
    // bit 31; index 32, the first to log the warning, wraps to bit 0 and shares it with the first
    // technique.
    mMask = 1u << (index % kMaskBits);
    if (index + 1 > kMaskBits)
        Log("[WARNING] %s", "Number of techniques exceeded implementation limits! (32)");
}

uint GLTechnique::GetCreatedCount() { return gCreated.load(); }

// The pointer leads into the static table, so it stays valid for the life of the program and must
// not be freed.
const TechniqueStates* GLTechnique::FindPreset(const String& name) {
    for (const Preset& preset : kPresets)
        if (name == preset.mName) return &preset.mStates;
    return nullptr;
}

// Replaces all the states at once, so setters called earlier are lost when the name has a preset.
// It leaves mSerializable as it was: a technique that only took its preset is not written out.
void GLTechnique::ApplyPreset() {
    if (const TechniqueStates* preset = FindPreset(mName)) mStates = *preset;
}

// Like the other setters, this marks the technique for saving even when the value does not change.
// A caller that wants it left out calls SetSerializable(false) after the last setter.
void GLTechnique::SetFog(bool on) {
    mStates.mFog = on;
    mSerializable = true;
}

void GLTechnique::SetDepthWrite(bool on) {
    mStates.mDepthWrite = on;
    mSerializable = true;
}

void GLTechnique::SetDepthTest(bool on) {
    mStates.mDepthTest = on;
    mSerializable = true;
}

void GLTechnique::SetColorWrite(bool on) {
    mStates.mColorWrite = on;
    mSerializable = true;
}

void GLTechnique::SetAlphaTest(bool on) {
    mStates.mAlphaTest = on;
    mSerializable = true;
}

void GLTechnique::SetWireframe(bool on) {
    mStates.mWireframe = on;
    mSerializable = true;
}

void GLTechnique::SetLighting(Lighting lighting) {
    mStates.mLighting = lighting;
    mSerializable = true;
}

void GLTechnique::SetBlending(Blending blending) {
    mStates.mBlending = blending;
    mSerializable = true;
}

void GLTechnique::SetCulling(Culling culling) {
    mStates.mCulling = culling;
    mSerializable = true;
}

void GLTechnique::SetSorting(Sorting sorting) {
    mStates.mSorting = sorting;
    mSerializable = true;
}

bool GLTechnique::SerializeFrom(const TreeNode& node) {
    // Set before the loop so that a "Serializable" child can still turn it off.
    mSerializable = true;
    // Children may come in any order. A state with no child keeps its present value, unknown keys
    // are skipped, and when a key is repeated the later readable value wins.
    for (uint i = 0; i < node.mChildren.GetCount(); ++i) {
        const String& key = node.mChildren[i].mName;
        const String& value = node.mChildren[i].mValue;
        if (key == "Fog") ReadFlag(value, mStates.mFog);
        else if (key == "Depth Write") ReadFlag(value, mStates.mDepthWrite);
        else if (key == "Depth Test") ReadFlag(value, mStates.mDepthTest);
        else if (key == "Color Write") ReadFlag(value, mStates.mColorWrite);
        else if (key == "Alpha Test") ReadFlag(value, mStates.mAlphaTest);
        else if (key == "Wireframe") ReadFlag(value, mStates.mWireframe);
        else if (key == "Serializable") ReadFlag(value, mSerializable);
        else if (key == "Lighting") mStates.mLighting = ReadLighting(value);
        else if (key == "Blending") mStates.mBlending = ReadBlending(value);
        else if (key == "Culling") mStates.mCulling = ReadCulling(value);
        else if (key == "Sorting") mStates.mSorting = ReadSorting(value);
    }
    return true;
}

// Returns false with the node untouched when the technique is not marked for saving. The mark
// itself is not written, because SerializeFrom turns it on by default.
bool GLTechnique::SerializeTo(TreeNode& node) const {
    if (!mSerializable) return false;
    TreeNode& technique = node.AddChild("Technique");
    technique.mValue = mName;
    const struct {
        const char* key;
        bool value;
    } flags[] = {{"Fog", mStates.mFog},
                 {"Depth Write", mStates.mDepthWrite},
                 {"Depth Test", mStates.mDepthTest},
                 {"Color Write", mStates.mColorWrite},
                 {"Alpha Test", mStates.mAlphaTest},
                 {"Wireframe", mStates.mWireframe}};
    for (const auto& flag : flags) technique.AddChild(flag.key).mValue = flag.value ? "true" : "false";
    technique.AddChild("Lighting").mValue = NameOf(mStates.mLighting, kLightingNames);
    technique.AddChild("Blending").mValue = BlendingName(mStates.mBlending);
    technique.AddChild("Culling").mValue = NameOf(mStates.mCulling, kCullingNames);
    technique.AddChild("Sorting").mValue = NameOf(mStates.mSorting, kSortingNames);
    return true;
}

}  // namespace Qx::OpenGL
