#pragma once

#include "foundation/String.h"
#include "foundation/Types.h"

namespace Qx {

// How deeply documents are being read inside one another on this thread. A
// model file may name itself through its own scene section, and a script may
// start itself, so without a bound such a document would be read again and
// again without end. Each nested read holds one level for as long as it
// lasts; a script thread continues the count of the document that started it.
class DocumentDepth {
public:
    // The deepest nesting read; the read that would go one deeper is refused.
    static constexpr uint kMaxDepth = 16;

    // Enters one level for the document `name`. Past kMaxDepth the level is
    // not entered and a warning is logged, once for each outermost document:
    // further refusals below the same outermost document stay silent.
    explicit DocumentDepth(const String& name);
    ~DocumentDepth();
    DocumentDepth(const DocumentDepth&) = delete;
    DocumentDepth& operator=(const DocumentDepth&) = delete;

    bool IsAllowed() const { return mEntered; }

    // The levels held on this thread, including the ones it was started with.
    static uint GetCurrent();
    // Starts a new thread's count where the document that started it stood.
    static void SetStart(uint depth);

private:
    bool mEntered;
};

}  // namespace Qx
