/*
 * Tells whether a device call sets what the device already holds, by replaying the calls into a
 * map from slots to words. Observe works out the slot a call writes, and Set compares the new
 * words with the stored ones. An absent slot means the value is unknown, so the next call on it
 * counts as a change; effects that are not followed erase the slot instead of guessing. Many slots
 * depend on the active unit, the matrix mode or the bound object, so calls must be observed in the
 * order the device receives them.
 */
#include "diagnostics/DeviceStateShadow.h"

#include <cstring>

namespace Qx::OpenGL {

namespace {

using E = GLEntryPoint;

using Piece = DeviceStateShadow::Piece;
// The family is the first word of a slot's key and keeps pieces apart whose other key words happen
// to agree.
constexpr std::uint32_t kCapability = std::uint32_t(Piece::Capability);
constexpr std::uint32_t kClientArray = std::uint32_t(Piece::ClientArray);
constexpr std::uint32_t kAttribArray = std::uint32_t(Piece::AttribArray);
constexpr std::uint32_t kSetting = std::uint32_t(Piece::Setting);
constexpr std::uint32_t kFog = std::uint32_t(Piece::Fog);
constexpr std::uint32_t kLightModel = std::uint32_t(Piece::LightModel);
constexpr std::uint32_t kLight = std::uint32_t(Piece::Light);
constexpr std::uint32_t kMaterial = std::uint32_t(Piece::Material);
constexpr std::uint32_t kMatrix = std::uint32_t(Piece::Matrix);
constexpr std::uint32_t kCurrentColor = std::uint32_t(Piece::CurrentColor);
constexpr std::uint32_t kTexParameter = std::uint32_t(Piece::TexParameter);
constexpr std::uint32_t kTexEnv = std::uint32_t(Piece::TexEnv);
constexpr std::uint32_t kPixelStore = std::uint32_t(Piece::PixelStore);
constexpr std::uint32_t kArrayPointer = std::uint32_t(Piece::ArrayPointer);
constexpr std::uint32_t kUniform = std::uint32_t(Piece::Uniform);
constexpr std::uint32_t kBinding = std::uint32_t(Piece::Binding);

std::uint32_t Id(E entryPoint) { return std::uint32_t(entryPoint); }

// These switches exist once per texture unit, so their slots carry the unit. Without that,
// enabling GL_TEXTURE_2D on a second unit would look redundant after the first.
bool IsTextureCapability(std::uint32_t capability) {
    switch (capability) {
        case GL_TEXTURE_1D:
        case GL_TEXTURE_2D:
        case GL_TEXTURE_3D:
        case GL_TEXTURE_CUBE_MAP:
        case GL_TEXTURE_GEN_S:
        case GL_TEXTURE_GEN_T:
        case GL_TEXTURE_GEN_R:
        case GL_TEXTURE_GEN_Q:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Floats are kept as their bits and compared that way later: 0.0 and -0.0 count as different,
// while a NaN equals another with the same bits.
void DeviceCall::AddFloat(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    Add(bits);
}

// A null pointer adds no words, so the call is then known by its other arguments alone.
void DeviceCall::AddFloats(const float* values, unsigned count) {
    if (!values) return;
    for (unsigned i = 0; i < count; ++i) AddFloat(values[i]);
}

float DeviceCall::Float(unsigned i) const {
    std::uint32_t bits = (*this)[i];
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// An index past the words in use reads as 0, not as whatever the array holds there.
float DeviceStateShadow::Value::Float(unsigned i) const {
    float value = 0.0f;
    if (i < mCount) std::memcpy(&value, &mWords[i], sizeof(value));
    return value;
}

// Multiplying between the parts makes their order matter, so two slots with the same words in
// different places tend to hash apart.
std::size_t DeviceStateShadow::SlotHash::operator()(const Slot& slot) const {
    std::size_t hash = slot.mFamily;
    for (std::uint32_t part : {slot.mA, slot.mB, slot.mC}) hash = hash * 1000003u ^ part;
    return hash;
}

// Only the words in use are compared, and the counts must agree first, so a shorter value never
// equals a longer one that begins the same way.
bool DeviceStateShadow::Value::operator==(const Value& other) const {
    return mCount == other.mCount &&
           std::memcmp(mWords, other.mWords, mCount * sizeof(mWords[0])) == 0;
}

// No slot is filled with a default, so the first call on each counts as a change. The selectors do
// need a value, since keys are built from them, and take the ones GL starts with.
void DeviceStateShadow::Clear() {
    mSlots.clear();
    mActiveUnit = GL_TEXTURE0;
    mClientUnit = GL_TEXTURE0;
    mMatrixMode = GL_MODELVIEW;
    mInsideBegin = false;
}

// Two DepthMask calls with the same argument give Changed, then Redundant. An unknown slot gives
// Changed too, because nothing shows that the device already held the value.
DeviceStateShadow::Verdict DeviceStateShadow::Set(const Slot& slot, const Value& value) {
    auto found = mSlots.find(slot);
    if (found != mSlots.end() && found->second == value) return Verdict::Redundant;
    mSlots[slot] = value;
    return Verdict::Changed;
}

// The words before first have gone into the slot's key or are otherwise left out; only the rest
// are the value to compare.
DeviceStateShadow::Value DeviceStateShadow::ValueOf(const DeviceCall& call, unsigned first) {
    Value value;
    for (unsigned i = first; i < call.mCount; ++i) value.mWords[value.mCount++] = call.mWords[i];
    return value;
}

DeviceStateShadow::Verdict DeviceStateShadow::SetFromWords(const Slot& slot, const DeviceCall& call,
                                                           unsigned first) {
    return Set(slot, ValueOf(call, first));
}

// The key is hashed as a whole, so finding slots by two of its words means walking the map. erase
// returns the next slot, which is why the loop advances only when it keeps one.
void DeviceStateShadow::Forget(std::uint32_t family, std::uint32_t a) {
    for (auto slot = mSlots.begin(); slot != mSlots.end();)
        slot = slot->first.mFamily == family && slot->first.mA == a ? mSlots.erase(slot) : ++slot;
}

void DeviceStateShadow::ForgetTrackedMaterial() {
    // Colour material follows the current colour with the ambient and
    // diffuse colours (the mode the engine leaves as it is).
    for (auto slot = mSlots.begin(); slot != mSlots.end();) {
        // The second key word is a parameter name only in material slots; in other families it
        // means something else, so the family is tested as well before erasing.
        std::uint32_t pname = slot->first.mB;
        bool tracked = pname == GL_AMBIENT || pname == GL_DIFFUSE || pname == GL_AMBIENT_AND_DIFFUSE;
        slot = slot->first.mFamily == kMaterial && tracked ? mSlots.erase(slot) : ++slot;
    }
}

// False means that no bind was seen. True with the name 0 means the target is known to have
// nothing bound, and callers must keep the two apart.
bool DeviceStateShadow::FindBound(std::uint32_t target, std::uint32_t unit,
                                  std::uint32_t& name) const {
    auto found = mSlots.find(Slot{kBinding, target, unit, 0});
    if (found == mSlots.end()) return false;
    name = found->second.mWords[0];
    return true;
}

DeviceStateShadow::Verdict DeviceStateShadow::SetUnder(const Slot& slot, const Value& value,
                                                       bool known) {
    // A piece that belongs to an object bound in a way never seen cannot be
    // compared with anything.
    if (known) return Set(slot, value);
    // Callers that key by the bound object pass 0 when they do not know it, so the slot of object
    // 0 is dropped here and cannot give a false match later.
    mSlots.erase(slot);
    return Verdict::Changed;
}

// An unseen switch counts as on. That forgets more material than needed, which can miss a
// redundant call but cannot invent one.
bool DeviceStateShadow::ColorMaterialOn() const {
    auto found = mSlots.find(Slot{kCapability, GL_COLOR_MATERIAL, 0, 0});
    return found == mSlots.end() || found->second.mWords[0] != 0;
}

// Here an unseen switch reads as off, unlike in ColorMaterialOn. Texture switches are looked up on
// the active unit.
bool DeviceStateShadow::IsEnabled(GLenum capability) const {
    std::uint32_t unit = IsTextureCapability(capability) ? mActiveUnit : 0;
    auto found = mSlots.find(Slot{kCapability, capability, unit, 0});
    return found != mSlots.end() && found->second.mWords[0] != 0;
}

// The result points into the map and is null for an unknown slot. Copy what must outlast further
// observed calls, since they may change or erase it.
const DeviceStateShadow::Value* DeviceStateShadow::Find(Piece piece, std::uint32_t a,
                                                         std::uint32_t b, std::uint32_t c) const {
    auto found = mSlots.find(Slot{std::uint32_t(piece), a, b, c});
    return found == mSlots.end() ? nullptr : &found->second;
}

// Switching on and off share one slot holding 1 or 0, so Enable after Disable is a change and a
// second Enable is redundant.
DeviceStateShadow::Verdict DeviceStateShadow::ObserveSwitch(const DeviceCall& call, bool enabled) {
    Value value;
    value.mWords[value.mCount++] = enabled ? 1 : 0;
    std::uint32_t what = call[0];
    switch (call.mEntryPoint) {
        case E::Enable:
        case E::Disable:
            // Switching colour material on copies the current colour into the material.
            if (what == GL_COLOR_MATERIAL && enabled) ForgetTrackedMaterial();
            return Set(Slot{kCapability, what, IsTextureCapability(what) ? mActiveUnit : 0, 0}, value);
        case E::EnableClientState:
        case E::DisableClientState:
            // Texture-coordinate arrays are switched per client unit, which is selected apart from
            // the active texture unit; other client arrays use 0.
            return Set(Slot{kClientArray, what, what == GL_TEXTURE_COORD_ARRAY ? mClientUnit : 0, 0},
                       value);
        default:
            return Set(Slot{kAttribArray, what, 0, 0}, value);
    }
}

DeviceStateShadow::Verdict DeviceStateShadow::ObserveMatrix(const DeviceCall& call) {
    // Each matrix mode has its own slot, so loading a projection leaves the model-view matrix
    // known.
    Slot slot{kMatrix, mMatrixMode, 0, 0};
    if (call.mEntryPoint == E::LoadMatrixf) return SetFromWords(slot, call, 0);
    if (call.mEntryPoint == E::LoadIdentity) {
        Value identity;
        identity.mCount = 16;
        for (unsigned i = 0; i < 16; ++i) {
            // Indices 0, 5, 10 and 15 are the diagonal. Written as sixteen floats like a loaded
            // matrix, the identity matches whichever of the two calls set it.
            float one = i % 5 == 0 ? 1.0f : 0.0f;
            std::memcpy(&identity.mWords[i], &one, sizeof(one));
        }
        return Set(slot, identity);
    }
    // Products and the matrix stack are not followed: the matrix becomes unknown.
    mSlots.erase(slot);
    return Verdict::Changed;
}

// All colour calls are brought to four floats so that they compare with each other: Color3ub(255,
// 0, 0) gives 1, 0, 0 and the default alpha 1, the same as Color4f(1, 0, 0, 1).
DeviceStateShadow::Verdict DeviceStateShadow::ObserveColor(const DeviceCall& call) {
    Value value;
    value.mCount = 4;
    for (unsigned i = 0; i < 4; ++i) {
        float channel = 1.0f;
        if (call.mEntryPoint == E::Color4f || call.mEntryPoint == E::Color4fv)
            channel = call.Float(i);
        else if (i < call.mCount)
            channel = float(call[i]) / 255.0f;
        std::memcpy(&value.mWords[i], &channel, sizeof(channel));
    }
    // Happens even when the colour itself is redundant, because a material call may have changed
    // the tracked colours since it was set.
    if (ColorMaterialOn()) ForgetTrackedMaterial();
    // Stored inside glBegin ... glEnd as well, since the last vertex colour stays current
    // afterwards.
    Verdict verdict = Set(Slot{kCurrentColor, 0, 0, 0}, value);
    // Inside glBegin ... glEnd a colour is a vertex's, not a setting.
    return mInsideBegin ? Verdict::NotState : verdict;
}

DeviceStateShadow::Verdict DeviceStateShadow::ObserveLight(const DeviceCall& call) {
    Slot slot{kLight, call[0], call[1], 0};
    Value value;
    for (unsigned i = 2; i < call.mCount; ++i) value.mWords[value.mCount++] = call.mWords[i];
    // Positions and directions are stored as the model-view matrix leaves them.
    if (call[1] == GL_POSITION || call[1] == GL_SPOT_DIRECTION) {
        // The matrix words are appended to the value, so the same position under another
        // model-view matrix counts as a change. With the matrix unknown, the stored result is
        // unknown too and the slot is dropped.
        auto matrix = mSlots.find(Slot{kMatrix, GL_MODELVIEW, 0, 0});
        if (matrix == mSlots.end()) {
            mSlots.erase(slot);
            return Verdict::Changed;
        }
        for (unsigned i = 0; i < matrix->second.mCount && value.mCount < DeviceCall::kMaxWords; ++i)
            value.mWords[value.mCount++] = matrix->second.mWords[i];
    }
    return Set(slot, value);
}

DeviceStateShadow::Verdict DeviceStateShadow::ObserveBinding(const DeviceCall& call) {
    Value value;
    switch (call.mEntryPoint) {
        case E::BindTexture:
            value.mWords[value.mCount++] = call[1];
            // Each unit has its own binding per texture target, so the active unit is part of the
            // key.
            return Set(Slot{kBinding, call[0], mActiveUnit, 0}, value);
        case E::UseProgramObject:
            value.mWords[value.mCount++] = call[0];
            // Programs have no target; 0 takes its place, and the uniform calls look the program
            // up under the same key.
            return Set(Slot{kBinding, 0, 0, 0}, value);
        default:
            value.mWords[value.mCount++] = call[1];
            return Set(Slot{kBinding, call[0], 0, 0}, value);
    }
}

DeviceStateShadow::Verdict DeviceStateShadow::ObserveArray(const DeviceCall& call,
                                                           std::uint32_t unit) {
    Value value;
    // All arguments go into the value, followed by the buffer's name: the same offset into another
    // buffer is a different array.
    for (unsigned i = 0; i < call.mCount; ++i) value.mWords[value.mCount++] = call.mWords[i];
    // The array comes from the buffer bound when it is specified.
    std::uint32_t buffer = 0;
    bool known = FindBound(GL_ARRAY_BUFFER, 0, buffer);
    value.mWords[value.mCount++] = buffer;
    return SetUnder(Slot{kArrayPointer, Id(call.mEntryPoint), unit, 0}, value, known);
}

void DeviceStateShadow::Unbind(std::uint32_t name, std::initializer_list<std::uint32_t> targets) {
    for (auto& slot : mSlots) {
        // A name alone does not identify an object, since a texture and a buffer can both be 5;
        // the targets below decide which bindings are meant.
        if (slot.first.mFamily != kBinding || slot.second.mWords[0] != name) continue;
        for (std::uint32_t target : targets)
            if (slot.first.mA == target) slot.second.mWords[0] = 0;
    }
}

void DeviceStateShadow::ObserveDeletion(const DeviceCall& call) {
    // Deleting a bound object leaves its target bound to nothing, and a new
    // object may get the name back with its settings at their defaults. Each
    // kind of object has names of its own.
    const bool program = call.mEntryPoint == E::DeleteObject;
    // The glDelete calls for lists begin with their count, so deleting textures 4 and 7 gives the
    // words 2, 4, 7 and the names start at index 1. DeleteObject has just its one name, at index
    // 0.
    for (unsigned i = program ? 0 : 1; i < call.mCount; ++i) {
        std::uint32_t name = call[i];
        switch (call.mEntryPoint) {
            case E::DeleteTextures:
                Unbind(name, {GL_TEXTURE_1D, GL_TEXTURE_2D, GL_TEXTURE_3D, GL_TEXTURE_CUBE_MAP});
                Forget(kTexParameter, name);
                break;
            case E::DeleteBuffers:
                Unbind(name, {GL_ARRAY_BUFFER, GL_ELEMENT_ARRAY_BUFFER});
                break;
            case E::DeleteFramebuffers:
                Unbind(name, {GL_FRAMEBUFFER_EXT});
                break;
            case E::DeleteRenderbuffers:
                Unbind(name, {GL_RENDERBUFFER_EXT});
                break;
            default:
                // A program in use stays in use until another replaces it.
                Forget(kUniform, name);
                break;
        }
    }
}

void DeviceStateShadow::ObserveDraw() {
    // Drawing from a colour array leaves the current colour undefined.
    auto colors = mSlots.find(Slot{kClientArray, GL_COLOR_ARRAY, 0, 0});
    // A colour array whose switch was never seen counts as on. Forgetting the colour then costs at
    // most a missed redundancy.
    if (colors == mSlots.end() || colors->second.mWords[0] != 0) {
        mSlots.erase(Slot{kCurrentColor, 0, 0, 0});
        if (ColorMaterialOn()) ForgetTrackedMaterial();
    }
}

DeviceStateShadow::Verdict DeviceStateShadow::Observe(const DeviceCall& call) {
    const E entry = call.mEntryPoint;
    // Files a call under its entry point, with key separating states that one entry point sets and
    // first skipping the words used as that key.
    auto setting = [&](std::uint32_t key, unsigned first) {
        return SetFromWords(Slot{kSetting, Id(entry), key, 0}, call, first);
    };
    switch (entry) {
        case E::Enable:
        case E::EnableClientState:
        case E::EnableVertexAttribArray:
            return ObserveSwitch(call, true);
        case E::Disable:
        case E::DisableClientState:
        case E::DisableVertexAttribArray:
            return ObserveSwitch(call, false);
        case E::DepthMask:
        case E::ColorMask:
        case E::DepthFunc:
        case E::StencilFunc:
        case E::StencilOp:
        case E::StencilMask:
        case E::AlphaFunc:
        case E::BlendFunc:
        case E::CullFace:
        case E::FrontFace:
        case E::PolygonOffset:
        case E::ShadeModel:
        case E::Scissor:
        case E::ClearColor:
        case E::ClearDepth:
        case E::ClearStencil:
        case E::Viewport:
        case E::ColorMaterial:
            return setting(0, 0);
        case E::PolygonMode:
        case E::Hint:
            // The first argument chooses which state is set, so it belongs in the key: a hint for
            // one target says nothing about another.
            return setting(call[0], 1);
        case E::DrawBuffer:
        case E::ReadBuffer:
        case E::DrawBuffers: {
            // Each framebuffer keeps its own.
            std::uint32_t framebuffer = 0;
            bool known = FindBound(GL_FRAMEBUFFER_EXT, 0, framebuffer);
            Value value = ValueOf(call, 0);
            return SetUnder(Slot{kSetting, Id(entry), framebuffer, 0}, value, known);
        }
        case E::MatrixMode: {
            Verdict verdict = setting(0, 0);
            mMatrixMode = call[0];
            return verdict;
        }
        case E::ActiveTexture: {
            Verdict verdict = setting(0, 0);
            // Kept as the enum GL_TEXTURE0 + n, the form Clear starts with, so keys agree.
            mActiveUnit = call[0];
            return verdict;
        }
        case E::ClientActiveTexture: {
            Verdict verdict = setting(0, 0);
            mClientUnit = call[0];
            return verdict;
        }
        case E::Fogi:
        case E::Fogf:
        case E::Fogfv:
        case E::LightModeli:
        case E::LightModelfv: {
            bool fog = entry == E::Fogi || entry == E::Fogf || entry == E::Fogfv;
            bool integer = entry == E::Fogi || entry == E::LightModeli;
            Value value;
            // Integer forms are stored as floats so that 10 and 10.0f compare equal. The cast
            // through a signed integer restores negatives: -1 arrives as 4294967295.
            if (integer) {
                float number = float(std::int32_t(call[1]));
                value.mCount = 1;
                std::memcpy(&value.mWords[0], &number, sizeof(number));
            } else {
                for (unsigned i = 1; i < call.mCount; ++i) value.mWords[value.mCount++] = call.mWords[i];
            }
            return Set(Slot{fog ? kFog : kLightModel, call[0], 0, 0}, value);
        }
        case E::Lightf:
        case E::Lightfv:
            return ObserveLight(call);
        case E::Materialf:
        case E::Materialfv:
            // The parameter name must stay the second key word, because ForgetTrackedMaterial
            // looks for it there.
            return SetFromWords(Slot{kMaterial, call[0], call[1], 0}, call, 2);
        case E::LoadMatrixf:
        case E::LoadIdentity:
        case E::MultMatrixf:
        case E::PushMatrix:
        case E::PopMatrix:
            return ObserveMatrix(call);
        case E::Color3ub:
        case E::Color4ub:
        case E::Color4f:
        case E::Color4fv:
            return ObserveColor(call);
        case E::Begin:
            mInsideBegin = true;
            // Vertices may take their colours from an array here as well, so the same forgetting
            // applies as for the array draws.
            ObserveDraw();
            return Verdict::NotState;
        case E::End:
            mInsideBegin = false;
            return Verdict::NotState;
        case E::DrawArrays:
        case E::DrawElements:
            ObserveDraw();
            return Verdict::NotState;
        case E::VertexPointer:
        case E::NormalPointer:
        case E::ColorPointer:
            return ObserveArray(call, 0);
        case E::TexCoordPointer:
            return ObserveArray(call, mClientUnit);
        case E::VertexAttribPointer:
            // Generic attributes have no unit; their index takes its place in the key.
            return ObserveArray(call, call[0]);
        case E::PixelStorei:
            return SetFromWords(Slot{kPixelStore, call[0], 0, 0}, call, 1);
        case E::TexParameteri:
        case E::TexParameterf:
        case E::TexParameterfv: {
            Value value;
            if (entry == E::TexParameteri) {
                float number = float(std::int32_t(call[2]));
                value.mCount = 1;
                std::memcpy(&value.mWords[0], &number, sizeof(number));
            } else {
                for (unsigned i = 2; i < call.mCount; ++i) value.mWords[value.mCount++] = call.mWords[i];
            }
            std::uint32_t texture = 0;
            // Parameters belong to the texture object, not to the unit, so the key uses the bound
            // texture's name and they stay known while another is bound.
            bool known = FindBound(call[0], mActiveUnit, texture);
            return SetUnder(Slot{kTexParameter, texture, call[1], 0}, value, known);
        }
        case E::TexEnvi:
            return SetFromWords(Slot{kTexEnv, mActiveUnit, call[0], call[1]}, call, 2);
        case E::Uniform1f:
        case E::Uniform2f:
        case E::Uniform3f:
        case E::Uniform4f:
        case E::Uniform1i:
        case E::Uniform2i:
        case E::Uniform3i:
        case E::Uniform4i:
        case E::UniformMatrix3fv:
        case E::UniformMatrix4fv: {
            std::uint32_t program = 0;
            bool known = FindBound(0, 0, program);
            // Uniforms stay with their program: setting the same value again after switching away
            // and back is still redundant. For matrices the value includes the count and the
            // transpose flag.
            return SetUnder(Slot{kUniform, program, call[0], Id(entry)}, ValueOf(call, 1), known);
        }
        case E::LinkProgram:
            // Linking sets every uniform of the program back to zero.
            Forget(kUniform, call[0]);
            return Verdict::NotState;
        case E::BindTexture:
        case E::BindBuffer:
        case E::BindFramebuffer:
        case E::BindRenderbuffer:
        case E::UseProgramObject:
            return ObserveBinding(call);
        case E::DeleteTextures:
        case E::DeleteBuffers:
        case E::DeleteFramebuffers:
        case E::DeleteRenderbuffers:
        case E::DeleteObject:
            // Deletions only update what is known; they are not judged as changed or redundant.
            ObserveDeletion(call);
            return Verdict::NotState;
        // Calls not listed leave the record as it is.
        default:
            return Verdict::NotState;
    }
}

}  // namespace Qx::OpenGL
