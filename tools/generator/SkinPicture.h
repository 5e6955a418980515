#pragma once

#include "tools/generator/Picture.h"

namespace Qx {

// The demonstration's UI skin: every face of the skin layout painted into
// one 256 x 128 RGBA picture, transparent between the faces.
Picture MakeSkin();

}  // namespace Qx
