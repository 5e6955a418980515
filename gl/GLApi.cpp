/*
 * Fills the process-wide table of OpenGL functions by asking a look-up for each name, one set of
 * groups at a time. LoadGLApi comes first: it stores the look-up that the two later loaders reuse
 * to add their groups to the live table.
 */
#include "gl/GLApi.h"

#include <initializer_list>

namespace Qx::OpenGL {

namespace Detail {
GLApi gCurrentApi{};
}

namespace {

ProcLookup gLookup = nullptr;

// Fetches the entry points of some groups of the list by name into the
// table, in the list's order, noting which ones are missing.
class EntryPointLoader {
public:
    EntryPointLoader(ProcLookup lookup, MissingEntryPoint onMissing)
        : mLookup(lookup), mOnMissing(onMissing) {}

    void Load(GLApi& table, std::initializer_list<GLGroup> groups) {
// Expands to one test and fetch per list entry, so the order inside groups has no effect.
#define QX_GL_ENTRY_POINT(group, kind, result, name, driverName, parameters) \
    if (Includes(groups, GLGroup::group)) Fetch(table.name, driverName, GLGroup::group);
#include "gl/GLEntryPoints.h"
#undef QX_GL_ENTRY_POINT
    }

    bool IsComplete() const { return mComplete; }

private:
    static bool Includes(std::initializer_list<GLGroup> groups, GLGroup group) {
        for (GLGroup included : groups)
            if (included == group) return true;
        return false;
    }

    template <typename Function>
    void Fetch(Function& slot, const char* name, GLGroup group) {
        slot = reinterpret_cast<Function>(mLookup ? mLookup(name) : nullptr);
        if (slot) return;
        if (mOnMissing) mOnMissing(name);
        // A missing optional or diagnostic entry stays null without failing the load.
        if (group == GLGroup::Core || group == GLGroup::Extension) mComplete = false;
    }

    ProcLookup mLookup;
    MissingEntryPoint mOnMissing;
    bool mComplete = true;
};

}  // namespace

bool LoadGLApi(ProcLookup lookup, MissingEntryPoint onMissing) {
    gLookup = lookup;
    // Starting from nulls drops extension and diagnostic pointers from an earlier load, so their
    // loaders must run again.
    GLApi table{};
    EntryPointLoader loader(lookup, onMissing);
    loader.Load(table, {GLGroup::Core});
    Detail::gCurrentApi = table;
    return loader.IsComplete();
}

bool LoadExtensionEntryPoints(MissingEntryPoint onMissing) {
    EntryPointLoader loader(gLookup, onMissing);
    loader.Load(Detail::gCurrentApi, {GLGroup::Extension, GLGroup::OptionalExtension});
    return loader.IsComplete();
}

void LoadDiagnosticEntryPoints() {
    EntryPointLoader loader(gLookup, nullptr);
    loader.Load(Detail::gCurrentApi, {GLGroup::Diagnostic});
}

// Leaves gLookup alone, so a later extension load still overwrites its slots in the installed
// table.
void SetGLApi(const GLApi& api) { Detail::gCurrentApi = api; }

}  // namespace Qx::OpenGL
