/*
 * Gets or creates fonts by name and, under the registry's lock, destroys them all or writes them
 * out, skipping empty slots when writing; deleting a null font does nothing.
 */
#include "render/Engine.h"

namespace Qx::OpenGL {

IFont* Engine::GetFont(const String& name) {
    return mFonts.FindOrAdd(name, [&name] { return new GLFont(name); });
}

void Engine::DeleteFont(IFont* font) {
    if (font) font->Release();
}

void Engine::DestroyFonts() {
    mFonts.Lock();
    mFonts.DeleteAll();
    mFonts.Unlock();
}

void Engine::SerializeFontsTo(TreeNode& graphics) {
    mFonts.Lock();
    for (uint i = 0; i < mFonts.GetCount(); ++i) {
        if (mFonts[i]) mFonts[i]->SerializeTo(graphics);
    }
    mFonts.Unlock();
}

}  // namespace Qx::OpenGL
