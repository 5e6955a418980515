/*
 * Takes the counter's figures piece by piece, adding the redundant calls of each piece to running
 * totals, so that they survive whichever method looks first.
 */
#include "tests/render/CallCounting.h"

namespace Qx::Test {

unsigned CallCounting::Count() {
    OpenGL::DeviceCallCounter::Counts counts = OpenGL::DeviceCallCounter::Take();
    mRedundant += counts.mRedundantState + counts.mRedundantBinds;
    for (unsigned i = 0; i < OpenGL::kGLEntryPointCount; ++i)
        if (counts.mRedundantByEntryPoint[i])
            mRedundantNames += std::string(" ") + OpenGL::kGLEntryPoints[i].mDriverName;
    return counts.GetTotal();
}

// Counting first saves the redundant calls seen so far before the counter is installed afresh.
void CallCounting::StartAgain() {
    Count();
    OpenGL::DeviceCallCounter::Install();
}

unsigned CallCounting::GetRedundant() {
    Count();
    return mRedundant;
}

}  // namespace Qx::Test
