/*
 * Keeps a per-thread count of open document reads, which construction raises and destruction
 * lowers, refusing entry once kMaxDepth levels are held.
 */
#include "scene/DocumentDepth.h"

#include "foundation/Log.h"

namespace Qx {
namespace {

thread_local uint tDepth = 0;
// Where this thread's count began: the outermost document ends here.
thread_local uint tStart = 0;
thread_local bool tReported = false;

}  // namespace

DocumentDepth::DocumentDepth(const String& name) : mEntered(tDepth < kMaxDepth) {
    if (mEntered) {
        ++tDepth;
        return;
    }
    if (tReported) return;
    tReported = true;
    Log("[WARNING] %s", String("Documents are nested more than %u deep; '%s' is not read", kMaxDepth,
                               name.GetBuffer()).GetBuffer());
}

DocumentDepth::~DocumentDepth() {
    // A refused guard raised nothing, so lowering the count here would free a level that an outer
    // read still holds.
    if (!mEntered) return;
    --tDepth;
    if (tDepth == tStart) tReported = false;
}

uint DocumentDepth::GetCurrent() { return tDepth; }

void DocumentDepth::SetStart(uint depth) {
    tDepth = depth;
    tStart = depth;
    tReported = false;
}

}  // namespace Qx
