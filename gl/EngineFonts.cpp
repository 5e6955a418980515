/*
 * Finds or creates fonts by name, and holds the registry's lock while all of them are written out
 * or destroyed.
 */
#include "gl/Engine.h"

#include "foundation/ScopedLock.h"

namespace Qx::OpenGL {

IFont* Engine::GetFont(const String& name) {
    return mFonts.FindOrAdd(name, [&name] { return new GLFont(name); });
}

void Engine::DeleteFont(IFont* font) {
    if (font) font->Release();
}

void Engine::DestroyFonts() {
    Thread::ScopedLock hold(mFonts);
    mFonts.DeleteAll();
}

void Engine::SerializeFontsTo(TreeNode& graphics) {
    Thread::ScopedLock hold(mFonts);
    // A slot can be null, so each is tested.
    for (uint i = 0; i < mFonts.GetCount(); ++i) {
        if (mFonts[i]) mFonts[i]->SerializeTo(graphics);
    }
}

}  // namespace Qx::OpenGL
