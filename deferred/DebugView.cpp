/*
 * Translates debug views to names and back through one table, where a view's value is its index.
 */
#include "deferred/DebugView.h"

#include <cstring>

namespace Qx {
namespace {

// Must keep the order of DebugView's enumerators: the assertion below checks only the count.
constexpr const char* kNames[] = {
    "final",         "normals",     "linear-depth",   "material-diffuse", "material-specular",
    "raw-occlusion", "occlusion",   "light-diffuse",  "light-specular",   "stencil",
};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == kDebugViewCount, "one name per view");

}  // namespace

const char* GetDebugViewName(DebugView view) {
    return uint(view) < kDebugViewCount ? kNames[uint(view)] : "";
}

// The match is exact, case included; on false `view` keeps its earlier value.
bool FindDebugView(const char* name, DebugView& view) {
    for (uint i = 0; i < kDebugViewCount; ++i) {
        if (std::strcmp(name, kNames[i]) == 0) {
            view = DebugView(i);
            return true;
        }
    }
    return false;
}

}  // namespace Qx
