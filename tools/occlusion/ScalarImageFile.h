#pragma once

#include <string>

#include "tools/occlusion/ScalarImage.h"

namespace Qx::Occlusion {

// The raw form of a measured image, for programs that compare against it:
// the bytes "QXAO", width and height as 32-bit integers, then one 32-bit
// float per pixel, bottom row first, NaN where no surface was covered.
// Numbers are in the machine's byte order.
bool SaveScalarImage(const std::string& path, const ScalarImage& image);
// False when the file cannot be read or is not of this form.
bool LoadScalarImage(const std::string& path, ScalarImage& image);

// The same image as a 16-bit grey PNG (0 black to 65535 white), uncovered
// pixels white like the engine's open light maps.
bool SaveGreyPicture(const std::string& path, const ScalarImage& image);

}  // namespace Qx::Occlusion
