#pragma once

#include <string>

namespace Qx::Test {

// Writes a PNG of one solid RGB colour, for tests that load textures from
// files. False when the file cannot be written.
bool WriteSolidPng(const std::string& path, int width, int height, unsigned char red,
                   unsigned char green, unsigned char blue);

}  // namespace Qx::Test
