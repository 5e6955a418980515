#pragma once

#include <vector>

#include "diagnostics/DeviceCallCounter.h"
#include "gl/GLApi.h"

namespace Qx::Test {

using Words = std::vector<GLuint>;
using Floats = std::vector<float>;

// What the device holds as far as the calls counted by the device call
// counter tell (OpenGL::DeviceCallCounter must be installed over the
// device). Each answer is empty while the piece is unknown: never set since
// the counter was installed.
namespace DeviceState {

// A float as the device call counter keeps it among the words of a call.
GLuint Bits(float value);

// Whether a switch is on (on the active texture unit for a texture target).
bool IsEnabled(GLenum capability);
// The arguments the setting was last given, after the ones naming it:
// Setting(BlendFunc) is {source, destination}; Setting(PolygonMode,
// GL_FRONT_AND_BACK) is {mode}. Floats come as their bits; use SettingFloats.
Words Setting(OpenGL::GLEntryPoint setter, GLuint key = 0);
Floats SettingFloats(OpenGL::GLEntryPoint setter, GLuint key = 0);
Floats Fog(GLenum pname);
Floats LightModel(GLenum pname);
// A light's parameter; a position or direction is followed by the
// model-view matrix it was given under.
Floats Light(GLenum light, GLenum pname);
Floats Material(GLenum pname);
// The matrix last loaded into a matrix stack.
Floats Matrix(GLenum mode);
Floats CurrentColor();

}  // namespace DeviceState

}  // namespace Qx::Test
