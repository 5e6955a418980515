#pragma once

#include "ui/AnimatedStates.h"
#include "ui/Checkbox.h"

namespace Qx::UI {

// The checkbox documents create ("Checkbox"): its faces cross-fade.
class AnimatedCheckbox : public AnimatedStates<Checkbox> {};

}  // namespace Qx::UI
