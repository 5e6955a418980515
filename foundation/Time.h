#pragma once

#include "foundation/Types.h"

// The engine's millisecond clock and frame-rate counter (process-wide).
namespace Qx::Time {

// Samples the clock. The first sample ever taken becomes time 0.
void Update();
// The time of the last sample; samples first when `update` is true.
uint GetMilliseconds(bool update = false);
// Counts one frame; the rate is refreshed every 250 ms as frames x 4.
void IncrementFPS();
uint GetFPS();

// Replaces the system millisecond source (null restores the steady clock) and
// starts the clock over, so tests can step time exactly.
using Source = uint (*)();
void SetSource(Source source);

}  // namespace Qx::Time
