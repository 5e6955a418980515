/*
 * Passes dropped paths between threads through one shared array, which also serves as the lock.
 */
#include "platform/DroppedFiles.h"

#include "foundation/Array.h"
#include "foundation/ScopedLock.h"

namespace Qx::System {
namespace {

Array<String>& GetDropped() {
    static Array<String> dropped;
    return dropped;
}

}  // namespace

void AddDroppedFile(const String& path) {
    Array<String>& dropped = GetDropped();
    Thread::ScopedLock hold(dropped);
    dropped.Add(path);
}

bool TakeDroppedFile(String& path) {
    Array<String>& dropped = GetDropped();
    Thread::ScopedLock hold(dropped);
    // Tested under the same lock as the removal, so no other thread can take the entry in between.
    if (dropped.GetCount() == 0) return false;
    path = dropped[0];
    dropped.RemoveAt(0);
    return true;
}

}  // namespace Qx::System
