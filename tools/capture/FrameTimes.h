#pragma once

#include <cstddef>
#include <vector>

namespace Qx {

// The durations of the frames a capture rendered, in milliseconds, and the
// figures the tool reports from them.
class FrameTimes {
public:
    void Add(double milliseconds) { mTimes.push_back(milliseconds); }
    std::size_t GetCount() const { return mTimes.size(); }
    // 0 when no frame was added.
    double GetMinimum() const;
    double GetMaximum() const;
    // The middle time; with an even count, the mean of the two middle ones.
    double GetMedian() const;

private:
    std::vector<double> mTimes;
};

}  // namespace Qx
