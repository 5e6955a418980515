#pragma once

namespace Qx::Occlusion {

// The engine clock of the occlusion programs advances a fixed 16 ms per
// frame, as the capture tool's does, so what a frame shows never depends on
// the machine's speed.
// Installs that clock and, without a display, asks for SDL's offscreen
// driver as the capture tool does. Call before any engine object exists.
void PrepareHeadlessEngine();
// One frame's step.
void AdvanceEngineClock();

}  // namespace Qx::Occlusion
