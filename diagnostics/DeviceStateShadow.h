#pragma once

#include <cstdint>
#include <initializer_list>
#include <unordered_map>

#include "gl/GLApi.h"

namespace Qx::OpenGL {

// One call as the shadow sees it: the entry point and its arguments as
// 32-bit words (integers as they are, floats by their bits, pointers split
// into two words), followed by the values of the array it points to where
// the entry point reads one (a light's four floats, a matrix's sixteen).
struct DeviceCall {
    static constexpr unsigned kMaxWords = 40;

    GLEntryPoint mEntryPoint;
    unsigned mCount = 0;
    std::uint32_t mWords[kMaxWords];

    explicit DeviceCall(GLEntryPoint entryPoint) : mEntryPoint(entryPoint) {}
    void Add(std::uint32_t word) {
        if (mCount < kMaxWords) mWords[mCount++] = word;
    }
    void AddFloat(float value);
    void AddFloats(const float* values, unsigned count);
    std::uint32_t operator[](unsigned i) const { return i < mCount ? mWords[i] : 0; }
    float Float(unsigned i) const;
};

// What the device holds, as far as the calls it was sent tell: for every
// piece of state a call sets (a switch, a setting, a light's parameter, a
// uniform of a program, a binding), the value it was last set to. A call
// that sets a piece to the value it already holds is redundant. Nothing is
// known at first: the first setting of each piece is never redundant.
// Pieces that depend on others are kept apart by them: a texture unit's
// switches by the active unit, a texture's parameters by the bound texture,
// a uniform by the program in use, a light's position by the model-view
// matrix it was given under.
class DeviceStateShadow {
public:
    enum class Verdict { NotState, Changed, Redundant };

    // Kinds of state pieces; up to three numbers say which piece of the kind.
    enum class Piece : std::uint32_t {
        Capability = 1,  // capability, texture unit (GL_TEXTURE0 + i, 0 for others)
        ClientArray,     // array, client texture unit (0 but for texture coordinates)
        AttribArray,     // attribute index
        Setting,         // the entry point setting it (GLEntryPoint), its key (a face,
                         // a hint's target, the framebuffer of a draw buffer)
        Fog,             // pname
        LightModel,      // pname
        Light,           // light, pname
        Material,        // face, pname
        Matrix,          // matrix mode
        CurrentColor,
        TexParameter,    // texture name, pname
        TexEnv,          // texture unit, target, pname
        PixelStore,      // pname
        ArrayPointer,    // the entry point, client unit or attribute index
        Uniform,         // program, location, the entry point
        Binding,         // target (0 for the program in use), texture unit
    };

    // The value of a piece: the words of the call that set it last (after
    // the words naming the piece), floats by their bits; integer fog, light
    // model and texture parameters are kept as floats, colours in bytes as
    // floats from 0 to 1, positions with the model-view matrix they were
    // given under.
    struct Value {
        unsigned mCount = 0;
        std::uint32_t mWords[DeviceCall::kMaxWords];
        bool operator==(const Value& other) const;
        float Float(unsigned i) const;
    };

    // Takes one call before it reaches the device.
    Verdict Observe(const DeviceCall& call);
    // Forgets everything (a new device).
    void Clear();

    // What a piece holds; null while it is unknown (never set, or set in a
    // way the shadow does not follow).
    const Value* Find(Piece piece, std::uint32_t a = 0, std::uint32_t b = 0,
                      std::uint32_t c = 0) const;
    // Whether a capability is on (on the active texture unit for a texture
    // target); false while unknown.
    bool IsEnabled(GLenum capability) const;

private:
    // Which piece of state a call sets.
    struct Slot {
        std::uint32_t mFamily = 0;
        std::uint32_t mA = 0;
        std::uint32_t mB = 0;
        std::uint32_t mC = 0;
        bool operator==(const Slot& other) const {
            return mFamily == other.mFamily && mA == other.mA && mB == other.mB && mC == other.mC;
        }
    };
    struct SlotHash {
        std::size_t operator()(const Slot& slot) const;
    };
    Verdict Set(const Slot& slot, const Value& value);
    Verdict SetFromWords(const Slot& slot, const DeviceCall& call, unsigned first);
    Verdict ObserveSwitch(const DeviceCall& call, bool enabled);
    Verdict ObserveMatrix(const DeviceCall& call);
    Verdict ObserveColor(const DeviceCall& call);
    Verdict ObserveLight(const DeviceCall& call);
    Verdict ObserveBinding(const DeviceCall& call);
    Verdict ObserveArray(const DeviceCall& call, std::uint32_t unit);
    void ObserveDeletion(const DeviceCall& call);
    void Unbind(std::uint32_t name, std::initializer_list<std::uint32_t> targets);
    void ObserveDraw();
    void Forget(std::uint32_t family, std::uint32_t a);
    void ForgetTrackedMaterial();
    // The name bound to a target of a texture unit (0 for the others);
    // false while unknown.
    bool FindBound(std::uint32_t target, std::uint32_t unit, std::uint32_t& name) const;
    Verdict SetUnder(const Slot& slot, const Value& value, bool known);
    static Value ValueOf(const DeviceCall& call, unsigned first);
    bool ColorMaterialOn() const;

    std::unordered_map<Slot, Value, SlotHash> mSlots;
    std::uint32_t mActiveUnit = GL_TEXTURE0;
    std::uint32_t mClientUnit = GL_TEXTURE0;
    std::uint32_t mMatrixMode = GL_MODELVIEW;
    bool mInsideBegin = false;
};

}  // namespace Qx::OpenGL
