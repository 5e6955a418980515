#pragma once

#include <cstddef>

namespace Qx::Test {

// Measures how much memory a piece of code touches: the growth of the
// process's peak resident size from the moment the measure was made. Pages
// that are only reserved (a large allocation never written) do not count;
// pages written do. Linux only: elsewhere IsAvailable is false.
class PeakMemory {
public:
    PeakMemory();
    bool IsAvailable() const { return mAvailable; }
    // Bytes by which the peak resident size grew since construction.
    std::size_t Growth() const;

private:
    bool mAvailable = false;
    std::size_t mStart = 0;
};

}  // namespace Qx::Test
