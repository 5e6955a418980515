/*
 * Works out figures from the stored frame times on each call, caching nothing.
 */
#include "tools/capture/FrameTimes.h"

#include <algorithm>

namespace Qx {

double FrameTimes::GetMinimum() const {
    return mTimes.empty() ? 0.0 : *std::min_element(mTimes.begin(), mTimes.end());
}

double FrameTimes::GetMaximum() const {
    return mTimes.empty() ? 0.0 : *std::max_element(mTimes.begin(), mTimes.end());
}

double FrameTimes::GetMedian() const {
    if (mTimes.empty()) return 0.0;
    // Sorts a copy, so mTimes keeps its order. Times 40, 16, 20, 17 give (17 + 20) / 2 = 18.5.
    std::vector<double> sorted = mTimes;
    std::sort(sorted.begin(), sorted.end());
    size_t middle = sorted.size() / 2;
    if (sorted.size() % 2 != 0) return sorted[middle];
    return (sorted[middle - 1] + sorted[middle]) / 2.0;
}

}  // namespace Qx
