#include "render/Engine.h"

namespace Qx::OpenGL {

// Loading happens inside the registry's lock, so two threads asking for one
// name get one font.
IFont* Engine::GetFont(const String& name) {
    mFonts.Lock();
    GLFont* font = mFonts.Find(name);
    if (!font) {
        font = new GLFont(name);
        mFonts.Add(font);
    }
    mFonts.Unlock();
    return font;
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
