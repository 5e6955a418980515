#pragma once

#include "foundation/Array.h"
#include "foundation/Types.h"

namespace Qx::OpenGL {

// The float values last sent to the device for numbered pieces of state
// (a matrix, a light's parameter, a material colour), so that sending the
// same values again can be skipped. A piece may depend on another state as
// well (a light's position is stored as the model-view matrix leaves it):
// that state is kept with the values and compared too. Nothing is known at
// first.
class SentValues {
public:
    static constexpr uint kMaxFloats = 20;

    // True when the values (with the state they depend on) differ from those
    // last sent for the piece, which then become the piece's.
    bool Changes(uint piece, const float* values, uint count, const float* dependsOn = nullptr,
                 uint dependsOnCount = 0);
    // The values last sent for a piece; null while unknown.
    const float* Find(uint piece) const;
    // The device changed the piece by itself (or may have).
    void Forget(uint piece);
    void ForgetAll();

private:
    struct Record {
        float mValues[kMaxFloats];
        uint mCount = 0;
        bool mKnown = false;
    };

    Array<Record> mRecords;
};

}  // namespace Qx::OpenGL
