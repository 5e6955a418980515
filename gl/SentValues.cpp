/*
 * Keeps the floats last sent for each numbered piece, so a repeated send can be skipped. Changes
 * compares and records in one step, so a caller that gets true has to send the values; after
 * either Forget call the next Changes reports a change again.
 */
#include "gl/SentValues.h"

#include <cstring>

namespace Qx::OpenGL {

bool SentValues::Changes(uint piece, const float* values, uint count, const float* dependsOn,
                         uint dependsOnCount) {
    if (count + dependsOnCount > kMaxFloats) return true;
    while (mRecords.GetCount() <= piece) mRecords.Add(Record());
    Record& record = mRecords[piece];
    // The state sits right behind the values: 4 values with a 16-float matrix make 20, which just
    // fills a record.
    const uint total = count + dependsOnCount;
    // Compared by their bits: the device was given exactly these.
    bool same = record.mKnown && record.mCount == total &&
                std::memcmp(record.mValues, values, count * sizeof(float)) == 0 &&
                (dependsOnCount == 0 ||
                 std::memcmp(record.mValues + count, dependsOn, dependsOnCount * sizeof(float)) == 0);
    if (same) return false;
    std::memcpy(record.mValues, values, count * sizeof(float));
    if (dependsOnCount) std::memcpy(record.mValues + count, dependsOn, dependsOnCount * sizeof(float));
    record.mCount = total;
    record.mKnown = true;
    return true;
}

const float* SentValues::Find(uint piece) const {
    if (piece >= mRecords.GetCount() || !mRecords[piece].mKnown) return nullptr;
    return mRecords[piece].mValues;
}

void SentValues::Forget(uint piece) {
    // The floats stay, only the flag drops; a piece without a record is unknown already.
    if (piece < mRecords.GetCount()) mRecords[piece].mKnown = false;
}

void SentValues::ForgetAll() {
    for (uint i = 0; i < mRecords.GetCount(); ++i) mRecords[i].mKnown = false;
}

}  // namespace Qx::OpenGL
