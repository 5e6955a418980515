#include "tools/capture/BackBuffer.h"

#include "assets/PngCodec.h"
#include "gl/GLApi.h"

namespace Qx {

using OpenGL::GL;

bool BackBuffer::Read(const Vector2i& size) {
    mPixels.clear();
    mSize = Vector2i();
    if (size.x < 1 || size.y < 1) return false;
    // Errors left by earlier calls must not be taken for this read's.
    while (GL().GetError() != GL_NO_ERROR) {
    }
    GLint alignment = 4, readBuffer = GL_BACK, framebuffer = 0;
    GL().GetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    GL().GetIntegerv(GL_READ_BUFFER, &readBuffer);
    GL().GetIntegerv(GL_FRAMEBUFFER_BINDING_EXT, &framebuffer);
    if (framebuffer != 0) GL().BindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
    GL().PixelStorei(GL_PACK_ALIGNMENT, 1);
    // Switched, and back, only when needed: the tool's own calls are counted
    // with the frame's.
    const bool otherBuffer = readBuffer != GL_BACK;
    if (otherBuffer) GL().ReadBuffer(GL_BACK);
    std::vector<byte> pixels(size_t(size.x) * size_t(size.y) * 3);
    GL().ReadPixels(0, 0, size.x, size.y, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    bool read = GL().GetError() == GL_NO_ERROR;
    if (otherBuffer) GL().ReadBuffer(GLenum(readBuffer));
    GL().PixelStorei(GL_PACK_ALIGNMENT, alignment);
    if (framebuffer != 0) GL().BindFramebuffer(GL_FRAMEBUFFER_EXT, GLuint(framebuffer));
    if (!read) return false;
    mPixels.swap(pixels);
    mSize = size;
    return true;
}

bool BackBuffer::Save(const String& path) const {
    if (mPixels.empty()) return false;
    return Codec::SavePng(path, mPixels.data(), uint(mSize.x), uint(mSize.y), 3);
}

}  // namespace Qx
