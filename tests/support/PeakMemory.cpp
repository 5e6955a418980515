#include "tests/support/PeakMemory.h"

#include <fstream>
#include <string>

namespace Qx::Test {
namespace {

// A "Vm...:  N kB" line of /proc/self/status, in bytes; 0 when absent.
std::size_t StatusBytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string name;
    while (status >> name) {
        std::size_t kilobytes = 0;
        if (name == key + ":" && status >> kilobytes) return kilobytes * 1024;
        status.ignore(256, '\n');
    }
    return 0;
}

}  // namespace

PeakMemory::PeakMemory() {
    // Writing 5 resets the peak resident size to the current one.
    std::ofstream reset("/proc/self/clear_refs");
    reset << "5";
    reset.flush();
    mAvailable = reset.good() && StatusBytes("VmHWM") != 0;
    mStart = StatusBytes("VmRSS");
}

std::size_t PeakMemory::Growth() const {
    std::size_t peak = StatusBytes("VmHWM");
    return peak > mStart ? peak - mStart : 0;
}

}  // namespace Qx::Test
