/*
 * Each client array setter runs through two filters before it costs a pointer call. PrepareArray,
 * or its counterpart inside SetTexCoordArray, switches the array on or off, drops a repeated
 * buffer and pointer, and binds the buffer; Respecify then compares the full source with what the
 * device's pointer was last given. The draw calls turn a vertex or index count into primitives,
 * skip the device when that gives zero or the shader failed, and add each draw to a fingerprint.
 * Arrays must be set before the draw that reads them, since drawing uses whatever is switched on.
 */
#include <cstdint>
#include <cstring>

#include "gl/BufferBindings.h"
#include "gl/Controller.h"
#include "gl/GLApi.h"
#include "render/ITexture.h"

// Buffer bindings, client arrays and the draw calls. An array is specified
// again only when its buffer or pointer changes; stride and component count
// are not compared, because a caller never changes them for the same data.

namespace Qx::OpenGL {

namespace {

// Primitive count is (count - mShortfall) / mDivisor, so a strip of 5 vertices gives (5 - 2) / 1 =
// 3 triangles and 8 quad vertices give 8 / 2 = 4.
struct PrimitiveInfo {
    GLenum mMode;
    // Vertices a primitive takes from the count, and how many the primitive
    // count lacks against the vertex count (strips and fans).
    uint mDivisor;
    uint mShortfall;
};

// Indexed by Primitive. Quads count as two triangles each: n / 4 * 2 = n / 2.
constexpr PrimitiveInfo kPrimitives[] = {
    {GL_LINES, 2, 0},          {GL_LINE_STRIP, 1, 1},   {GL_TRIANGLES, 3, 0},
    {GL_TRIANGLE_STRIP, 1, 2}, {GL_TRIANGLE_FAN, 1, 2}, {GL_QUADS, 2, 0},
    {GL_QUAD_STRIP, 1, 2},     {GL_POINTS, 1, 0},
};
// This checks the number of rows only. Their order has to follow the enum by hand, as
// GetPrimitiveMode and CountPrimitives index the table with the enum value.
static_assert(sizeof(kPrimitives) / sizeof(kPrimitives[0]) == uint(Primitive::Points) + 1,
              "one entry per primitive");

constexpr uint kPrimitiveCount = sizeof(kPrimitives) / sizeof(kPrimitives[0]);

// Tangents travel in generic attribute 1, which shaders read as Qx_tangent.
// The attribute index stands in for the client-state name of the other arrays.
constexpr GLuint kTangentAttribute = 1;

// The value 1 can stand for the tangent attribute because the GL client-state names are all far
// larger numbers, so the comparison cannot catch another array by mistake.
void SwitchArray(GLenum deviceArray, bool on) {
    if (deviceArray == kTangentAttribute) {
        if (on)
            GL().EnableVertexAttribArray(kTangentAttribute);
        else
            GL().DisableVertexAttribArray(kTangentAttribute);
    } else if (on) {
        GL().EnableClientState(deviceArray);
    } else {
        GL().DisableClientState(deviceArray);
    }
}

// While a buffer is bound, GL reads the pointer argument as a byte offset into it. Offset 0 turns
// into a null pointer, which is why the setters look at the buffer too before they take null to
// mean "no array".
const void* AsPointer(uint offset) {
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset));
}

}  // namespace

GLenum Controller::GetPrimitiveMode(Primitive primitive) {
    uint index = uint(primitive);
    return index < kPrimitiveCount ? kPrimitives[index].mMode : GL_POINTS;
}

uint Controller::CountPrimitives(Primitive primitive, uint count) {
    uint index = uint(primitive);
    // A value outside the table counts as zero primitives, so the draw calls return before they
    // would ask for its mode.
    if (index >= kPrimitiveCount) return 0;
    const PrimitiveInfo& info = kPrimitives[index];
    // The counts are unsigned: without this test a strip of 1 vertex would compute 1 - 2 and wrap
    // to a huge number. With exactly 2 vertices the division below gives 0.
    if (count < info.mShortfall) return 0;
    return (count - info.mShortfall) / info.mDivisor;
}

// A buffer's own type overrides the argument, which therefore matters only for null, where it
// selects the binding point to clear.
void Controller::SetActiveVBO(const IVBO* buffer, IVBO::BufferType type) {
    if (buffer) type = buffer->GetType();
    GLuint name = buffer ? buffer->GetID() : 0;
    if (type == IVBO::BufferType::Vertex)
        BindBuffer(GL_ARRAY_BUFFER, name);
    else if (type == IVBO::BufferType::Index)
        BindBuffer(GL_ELEMENT_ARRAY_BUFFER, name);
}

// The device name is compared besides the address, so a buffer object whose name has changed
// counts as a new source even at the same address.
bool Controller::ArraySource::operator==(const ArraySource& other) const {
    return mBuffer == other.mBuffer && mBufferName == other.mBufferName &&
           mPointer == other.mPointer && mStride == other.mStride && mComponents == other.mComponents;
}

Controller::ArraySource Controller::SourceOf(const IVBO* buffer, const void* pointer, uint stride,
                                             uint components) {
    ArraySource source;
    source.mBuffer = buffer;
    source.mBufferName = buffer ? buffer->GetID() : 0;
    source.mPointer = pointer;
    source.mStride = stride;
    source.mComponents = components;
    return source;
}

// The new source is recorded before the device has it, so a caller that gets true must make the
// pointer call at once, or the record and the device part ways.
bool Controller::Respecify(ArraySource& specified, const ArraySource& source) {
    if (specified == source) return false;
    specified = source;
    return true;
}

bool Controller::PrepareArray(ArrayState& array, uint deviceArray, const IVBO* buffer,
                              const void* pointer) {
    // A null pointer is a real setting when a valid buffer stands behind it, namely offset 0. Only
    // without such a buffer does it switch the array off.
    if (!pointer && (!buffer || !buffer->IsValid())) {
        if (array.mEnabled) {
            SwitchArray(deviceArray, false);
            // Buffer, pointer and mSpecified keep their values here. Switching the same source on
            // again then costs the enable call but no pointer call.
            array.mEnabled = false;
        }
        return false;
    }
    // An array that was off always continues past this test, even with the remembered buffer and
    // pointer, because its enabled flag and binding still have to be set.
    if (!array.mEnabled)
        SwitchArray(deviceArray, true);
    else if (array.mBuffer == buffer && array.mPointer == pointer)
        return false;
    array.mEnabled = true;
    array.mBuffer = buffer;
    // GL ties an array to the buffer bound at the moment of the pointer call, so the binding has
    // to happen before the caller specifies the pointer. A null buffer unbinds, which makes the
    // pointer a plain memory address.
    SetActiveVBO(buffer, IVBO::BufferType::Vertex);
    array.mPointer = pointer;
    return true;
}

void Controller::SetVertexArray(const IVBO* buffer, const void* pointer, uint stride,
                                uint components) {
    if (!PrepareArray(mVertexArray, GL_VERTEX_ARRAY, buffer, pointer)) return;
    if (Respecify(mVertexArray.mSpecified, SourceOf(buffer, pointer, stride, components)))
        GL().VertexPointer(GLint(components), GL_FLOAT, GLsizei(stride), pointer);
}

void Controller::SetNormalArray(const IVBO* buffer, const void* pointer, uint stride) {
    if (!PrepareArray(mNormalArray, GL_NORMAL_ARRAY, buffer, pointer)) return;
    if (Respecify(mNormalArray.mSpecified, SourceOf(buffer, pointer, stride, 3)))
        GL().NormalPointer(GL_FLOAT, GLsizei(stride), pointer);
}

void Controller::SetColorArray(const IVBO* buffer, const void* pointer, uint stride) {
    if (!PrepareArray(mColorArray, GL_COLOR_ARRAY, buffer, pointer)) return;
    // Per-vertex colours reach the lighting only through the colour material.
    SetColorMaterial(true);
    if (Respecify(mColorArray.mSpecified, SourceOf(buffer, pointer, stride, 4)))
        GL().ColorPointer(4, GL_UNSIGNED_BYTE, GLsizei(stride), pointer);
}

void Controller::SetTangentArray(const IVBO* buffer, const void* pointer, uint stride) {
    if (!PrepareArray(mTangentArray, kTangentAttribute, buffer, pointer)) return;
    if (Respecify(mTangentArray.mSpecified, SourceOf(buffer, pointer, stride, 3)))
        GL().VertexAttribPointer(kTangentAttribute, 3, GL_FLOAT, GL_FALSE, GLsizei(stride), pointer);
}

void Controller::SetTexCoordArray(const IVBO* buffer, const void* pointer, uint stride,
                                  uint components, uint unitIndex) {
    // The enable, disable and pointer calls for texture coordinates act on the selected client
    // unit, so the unit is activated first. If that fails, nothing is changed.
    if (!ActivateTextureUnit(unitIndex)) return;
    TextureUnit& unit = mTextureUnits[unitIndex];
    // The same steps as PrepareArray, written out because the state lives in the texture unit and
    // the array has one device switch per unit.
    if (!pointer && (!buffer || !buffer->IsValid())) {
        if (unit.mTexCoordEnabled) {
            GL().DisableClientState(GL_TEXTURE_COORD_ARRAY);
            unit.mTexCoordEnabled = false;
            unit.mBuffer = nullptr;
            unit.mPointer = nullptr;
        }
        return;
    }
    if (!unit.mTexCoordEnabled)
        GL().EnableClientState(GL_TEXTURE_COORD_ARRAY);
    else if (unit.mBuffer == buffer && unit.mPointer == pointer)
        return;
    unit.mTexCoordEnabled = true;
    unit.mBuffer = buffer;
    SetActiveVBO(buffer, IVBO::BufferType::Vertex);
    unit.mPointer = pointer;
    // mSpecified outlives switching off, unlike mBuffer and mPointer, so a unit switched on again
    // with its old source skips the pointer call.
    if (Respecify(unit.mSpecified, SourceOf(buffer, pointer, stride, components)))
        GL().TexCoordPointer(GLint(components), GL_FLOAT, GLsizei(stride), pointer);
}

void Controller::SetActiveVertexArray(const Vector3f* pointer, uint stride) {
    SetVertexArray(nullptr, pointer, stride, 3);
}

void Controller::SetActiveVertexArray(const Vector2f* pointer, uint stride) {
    SetVertexArray(nullptr, pointer, stride, 2);
}

void Controller::SetActiveVertexArray(const IVBO* buffer, uint offset, uint stride,
                                      uint components) {
    SetVertexArray(buffer, AsPointer(offset), stride, components);
}

void Controller::SetActiveNormalArray(const Vector3f* pointer, uint stride) {
    SetNormalArray(nullptr, pointer, stride);
}

void Controller::SetActiveNormalArray(const IVBO* buffer, uint offset, uint stride) {
    SetNormalArray(buffer, AsPointer(offset), stride);
}

void Controller::SetActiveColorArray(const Color4ub* pointer, uint stride) {
    SetColorArray(nullptr, pointer, stride);
}

void Controller::SetActiveColorArray(const IVBO* buffer, uint offset, uint stride) {
    SetColorArray(buffer, AsPointer(offset), stride);
}

void Controller::SetActiveTexCoordArray(const Vector3f* pointer, uint stride, uint unit) {
    SetTexCoordArray(nullptr, pointer, stride, 3, unit);
}

void Controller::SetActiveTexCoordArray(const Vector2f* pointer, uint stride, uint unit) {
    SetTexCoordArray(nullptr, pointer, stride, 2, unit);
}

void Controller::SetActiveTexCoordArray(const IVBO* buffer, uint offset, uint stride,
                                        uint components, uint unit) {
    SetTexCoordArray(buffer, AsPointer(offset), stride, components, unit);
}

void Controller::SetActiveTangentArray(const Vector3f* pointer, uint stride) {
    SetTangentArray(nullptr, pointer, stride);
}

void Controller::SetActiveTangentArray(const IVBO* buffer, uint offset, uint stride) {
    SetTangentArray(buffer, AsPointer(offset), stride);
}

uint Controller::DrawVertices(Primitive primitive, uint count) {
    // A failed shader is treated as zero primitives, which skips the device and the fingerprint
    // alike and reports 0 to the caller.
    uint primitives = mShaderFailed ? 0 : CountPrimitives(primitive, count);
    if (!primitives) return 0;
    NoteDraw(nullptr, primitive, count);
    GL().DrawArrays(GetPrimitiveMode(primitive), 0, GLsizei(count));
    return primitives;
}

uint Controller::DrawIndices(const ushort* indices, Primitive primitive, uint count) {
    return DrawElements(nullptr, indices, primitive, count);
}

uint Controller::DrawIndices(const IVBO* indices, Primitive primitive, uint count) {
    return DrawElements(indices, nullptr, primitive, count);
}

// One of buffer and indices is null, depending on the overload. With a buffer, the null indices
// mean offset 0 in it; without one, indices is the address of the caller's own 16-bit values.
uint Controller::DrawElements(const IVBO* buffer, const void* indices, Primitive primitive,
                              uint count) {
    uint primitives = mShaderFailed ? 0 : CountPrimitives(primitive, count);
    if (!primitives) return 0;
    // Also needed for a null buffer: an index buffer left bound would make GL read the caller's
    // address as an offset.
    SetActiveVBO(buffer, IVBO::BufferType::Index);
    // The indices argument is null for every buffer draw, so the buffer object's address is noted
    // instead to tell such draws apart.
    NoteDraw(buffer ? static_cast<const void*>(buffer) : indices, primitive, count);
    GL().DrawElements(GetPrimitiveMode(primitive), GLsizei(count), GL_UNSIGNED_SHORT, indices);
    return primitives;
}

// FNV-1a over the draw's whole words: cheap, and a change in any word
// changes the hash. The draws' hashes are added, so the fingerprint does not
// depend on their order: a pass sorted front to back draws the same scene in
// another order as the camera turns, and that must not pass for a new scene.
void Controller::NoteDraw(const void* indices, Primitive primitive, uint count) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    auto add = [&hash](std::uint64_t word) { hash = (hash ^ word) * 0x100000001b3ull; };
    auto addPointer = [&add](const void* pointer) { add(std::uint64_t(std::uintptr_t(pointer))); };
    add(std::uint64_t(primitive));
    add(count);
    // Pointers enter as addresses only; the data behind them is not read.
    addPointer(indices);
    addPointer(mVertexArray.mSpecified.mBuffer);
    addPointer(mVertexArray.mSpecified.mPointer);
    addPointer(mActiveMaterial);
    addPointer(mActiveShader);
    // A texture still loading is drawn as none: the same draw with it
    // loaded draws something else.
    for (uint i = 0; i < mTextureUnits.GetCount(); ++i) {
        const TextureUnit& unit = mTextureUnits[i];
        // An empty unit still adds a zero word, so the same texture on unit 0 and on unit 1 gives
        // different hashes.
        addPointer(unit.mTexture);
        if (!unit.mTexture) continue;
        add(unit.mTexture->IsValid());
        add(unit.mTexture->GetTextureID());
        // Width goes into the upper 32 bits and height into the lower, so 256 x 128 and 128 x 256
        // are different words.
        add(std::uint64_t(unit.mTexture->GetSize().x) << 32 | std::uint32_t(unit.mTexture->GetSize().y));
    }
    // The floats are hashed by their bit patterns, copied out with memcpy because reading a float
    // through an integer pointer is undefined behaviour.
    for (float element : mModel.m) {
        std::uint32_t bits = 0;
        std::memcpy(&bits, &element, sizeof bits);
        add(bits);
    }
    // Unsigned addition wraps without harm, and a draw issued twice counts twice, where combining
    // with exclusive or would cancel the pair.
    mDrawFingerprint += hash;
}

}  // namespace Qx::OpenGL
