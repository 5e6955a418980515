#pragma once

#include "foundation/String.h"
#include "foundation/Types.h"

namespace Qx {

// A value for one shader uniform, filled by a callback. mCount says what the
// floats are: 1 to 4 a float vector, 9 a 3x3 matrix, 16 a 4x4 matrix; any
// other count uploads nothing.
struct Uniform {
    float mValues[16] = {};
    byte mCount = 0;

    // Takes the first `count` of `values` (at most 16).
    void Set(const float* values, byte count) {
        mCount = count < 16 ? count : 16;
        for (byte i = 0; i < mCount; ++i) mValues[i] = values[i];
    }
};

struct UniformEntry;

// An object plus a function called on it to fill a uniform. With both null
// the uniform is only looked up, never given a value.
struct UniformCallback {
    using Function = void (*)(void* object, const UniformEntry& entry, Uniform& uniform);

    void* mObject = nullptr;
    Function mFunction = nullptr;
};

// One registered uniform of a shader program. mLocation is -2 while not
// looked up yet and -1 when the program has no such uniform. mSent is the
// value the program was last given, so the same value is not sent again.
struct UniformEntry {
    String mName;
    UniformCallback mCallback;
    int mLocation = -2;
    Uniform mSent;
};

}  // namespace Qx
