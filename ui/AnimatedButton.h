#pragma once

#include "ui/AnimatedStates.h"
#include "ui/Button.h"

namespace Qx::UI {

// The button documents create ("Button"): its faces cross-fade.
class AnimatedButton : public AnimatedStates<Button> {};

}  // namespace Qx::UI
