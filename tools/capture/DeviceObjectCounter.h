#pragma once

#include <string>

#include "foundation/Types.h"

namespace Qx {

// Counts the objects alive on the device: textures, buffers, framebuffers,
// renderbuffers, queries, shader objects and programs. Install puts counting
// create and delete entry points into the engine's table of entry points,
// each calling the device's own. Names are kept per kind, so a name deleted
// twice, or never made, counts nothing, as the device ignores it too.
// Objects made before Install are not counted.
class DeviceObjectCounter {
public:
    struct Counts {
        uint mTextures = 0;
        uint mBuffers = 0;
        uint mFramebuffers = 0;
        uint mRenderbuffers = 0;
        uint mQueries = 0;
        uint mShaders = 0;
        uint mPrograms = 0;

        bool operator==(const Counts& other) const;
        bool operator!=(const Counts& other) const { return !(*this == other); }
        // "textures 12, buffers 30, ..."
        std::string Describe() const;
    };

    // Call once the device's entry points are loaded (the window is open).
    static void Install();
    static Counts Get();
};

}  // namespace Qx
