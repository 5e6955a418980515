#pragma once

#include <string>

#include "gl/GLApi.h"

namespace Qx::Test {

// The GL name of an enumeration value the renderer uses ("GL_DEPTH_TEST",
// "GL_TEXTURE3", "GL_LIGHT1"), or its hexadecimal form ("0x1234") when the
// value is not one of them.
std::string EnumName(GLenum value);

// True when EnumName knows a name for the value.
bool HasEnumName(GLenum value);

}  // namespace Qx::Test
