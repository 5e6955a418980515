#include "gl/TextureAnisotropy.h"

#include <atomic>

namespace Qx::OpenGL {

namespace {
// Textures may be loaded on other threads; the level is read atomically.
std::atomic<uint> gDefaultAnisotropy{0};
}  // namespace

uint GetDefaultAnisotropy() {
    return gDefaultAnisotropy.load();
}

void SetDefaultAnisotropy(uint level) {
    gDefaultAnisotropy.store(level);
}

}  // namespace Qx::OpenGL
