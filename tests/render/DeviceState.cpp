/*
 * Answers what the device holds from the shadow state kept by the installed call counter, without
 * asking the device. Each query picks a piece and its keys, Find looks it up, and the result is
 * copied into a vector that later calls don't change.
 */
#include "tests/render/DeviceState.h"

#include <cstring>

namespace Qx::Test {

namespace {

using OpenGL::DeviceCallCounter;
using Piece = OpenGL::DeviceStateShadow::Piece;

const OpenGL::DeviceStateShadow::Value* Find(Piece piece, GLuint a = 0, GLuint b = 0) {
    return DeviceCallCounter::GetShadow().Find(piece, a, b);
}

Words AsWords(const OpenGL::DeviceStateShadow::Value* value) {
    return value ? Words(value->mWords, value->mWords + value->mCount) : Words();
}

Floats AsFloats(const OpenGL::DeviceStateShadow::Value* value) {
    Floats floats;
    // The null check in the loop condition makes an unknown piece come out as an empty vector.
    for (unsigned i = 0; value && i < value->mCount; ++i) floats.push_back(value->Float(i));
    return floats;
}

}  // namespace

namespace DeviceState {

GLuint Bits(float value) {
    GLuint bits;
    // Copies the bit pattern without converting the number, so 1.0f gives 0x3F800000 and not 1.
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

bool IsEnabled(GLenum capability) { return DeviceCallCounter::GetShadow().IsEnabled(capability); }

Words Setting(OpenGL::GLEntryPoint setter, GLuint key) {
    return AsWords(Find(Piece::Setting, GLuint(setter), key));
}

Floats SettingFloats(OpenGL::GLEntryPoint setter, GLuint key) {
    return AsFloats(Find(Piece::Setting, GLuint(setter), key));
}

Floats Fog(GLenum pname) { return AsFloats(Find(Piece::Fog, pname)); }

Floats LightModel(GLenum pname) { return AsFloats(Find(Piece::LightModel, pname)); }

Floats Light(GLenum light, GLenum pname) { return AsFloats(Find(Piece::Light, light, pname)); }

// Looks under GL_FRONT_AND_BACK only.
Floats Material(GLenum pname) { return AsFloats(Find(Piece::Material, GL_FRONT_AND_BACK, pname)); }

Floats Matrix(GLenum mode) { return AsFloats(Find(Piece::Matrix, mode)); }

Floats CurrentColor() { return AsFloats(Find(Piece::CurrentColor)); }

}  // namespace DeviceState

}  // namespace Qx::Test
