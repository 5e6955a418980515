/*
 * Takes the place of the core GL calls: arguments become one recorded line, and nothing is drawn.
 * Settings made by one call are not remembered for another, so tests judge the order and arguments
 * of the lines and not a resulting GL state. Functions that return something answer from values
 * stored in the shared state, or with a fixed value where none can be set. The formatting helper
 * chosen for an argument decides whether it reads as a name, a number or an address.
 */
#include "tests/support/GLRecording.h"

#include <cstring>

// The OpenGL 1.1 entry points of the recorder.
namespace Qx::Test::Recording {

namespace {

// How many floats a light, material or fog parameter array holds.
int LightValueCount(GLenum pname) { return pname == GL_SPOT_DIRECTION ? 3 : 4; }
// Shininess is a single float, the material colours have four. Floats reads exactly this many, so
// a count too high would run past the caller's array.
int MaterialValueCount(GLenum pname) { return pname == GL_SHININESS ? 1 : 4; }
// Only the fog colour has four values; density, start and end are single floats.
int FogValueCount(GLenum pname) { return pname == GL_FOG_COLOR ? 4 : 1; }

}  // namespace

namespace Device {

void APIENTRY Enable(GLenum cap) { Record("Enable", {Enum(cap)}); }
void APIENTRY Disable(GLenum cap) { Record("Disable", {Enum(cap)}); }
// Stays false even after Enable of the same capability, so code that reads a switch back sees it
// as off.
GLboolean APIENTRY IsEnabled(GLenum cap) {
    Record("IsEnabled", {Enum(cap)});
    return GL_FALSE;
}
void APIENTRY EnableClientState(GLenum array) { Record("EnableClientState", {Enum(array)}); }
void APIENTRY DisableClientState(GLenum array) { Record("DisableClientState", {Enum(array)}); }
// Flags print as numbers, not names: GL_TRUE gives "DepthMask(1)".
void APIENTRY DepthMask(GLboolean flag) { Record("DepthMask", {Int(flag)}); }
void APIENTRY ColorMask(GLboolean r, GLboolean g, GLboolean b, GLboolean a) {
    Record("ColorMask", {Int(r), Int(g), Int(b), Int(a)});
}
void APIENTRY DepthFunc(GLenum func) { Record("DepthFunc", {Enum(func)}); }
// The mask is unsigned and prints in decimal: 0xFF reads 255, and all bits set reads 4294967295.
void APIENTRY StencilFunc(GLenum func, GLint ref, GLuint mask) {
    Record("StencilFunc", {Enum(func), Int(ref), Int(mask)});
}
// Needs Factor because GL_ZERO is a valid stencil operation; the others, such as GL_KEEP, fall
// through to their enumeration name.
void APIENTRY StencilOp(GLenum fail, GLenum zfail, GLenum zpass) {
    Record("StencilOp", {Factor(fail), Factor(zfail), Factor(zpass)});
}
void APIENTRY StencilMask(GLuint mask) { Record("StencilMask", {Int(mask)}); }
// The reference value prints as passed, without the clamping to 0..1 that a device applies.
void APIENTRY AlphaFunc(GLenum func, GLclampf ref) { Record("AlphaFunc", {Enum(func), Float(ref)}); }
// Factor settles the two smallest values, so an opaque blend reads "BlendFunc(GL_ONE, GL_ZERO)".
void APIENTRY BlendFunc(GLenum s, GLenum d) { Record("BlendFunc", {Factor(s), Factor(d)}); }
void APIENTRY CullFace(GLenum mode) { Record("CullFace", {Enum(mode)}); }
void APIENTRY FrontFace(GLenum mode) { Record("FrontFace", {Enum(mode)}); }
void APIENTRY PolygonMode(GLenum face, GLenum mode) { Record("PolygonMode", {Enum(face), Enum(mode)}); }
void APIENTRY PolygonOffset(GLfloat factor, GLfloat units) {
    Record("PolygonOffset", {Float(factor), Float(units)});
}
void APIENTRY Hint(GLenum target, GLenum mode) { Record("Hint", {Enum(target), Enum(mode)}); }
void APIENTRY ShadeModel(GLenum mode) { Record("ShadeModel", {Enum(mode)}); }
void APIENTRY Scissor(GLint x, GLint y, GLsizei w, GLsizei h) {
    Record("Scissor", {Int(x), Int(y), Int(w), Int(h)});
}

// The parameter may be a fog mode or a plain number, so EnumOrInt decides by its value. Fogf
// prints numbers only: GL_LINEAR passed there would read 9729.
void APIENTRY Fogi(GLenum pname, GLint param) { Record("Fogi", {Enum(pname), EnumOrInt(param)}); }
void APIENTRY Fogf(GLenum pname, GLfloat param) { Record("Fogf", {Enum(pname), Float(param)}); }
// The count follows pname, so a colour prints four values and a density one.
void APIENTRY Fogfv(GLenum pname, const GLfloat* params) {
    Record("Fogfv", {Enum(pname), Floats(params, FogValueCount(pname))});
}
void APIENTRY LightModeli(GLenum pname, GLint param) {
    Record("LightModeli", {Enum(pname), EnumOrInt(param)});
}
// Reads four floats whatever pname is, so the caller's array must hold four, as the one for
// GL_LIGHT_MODEL_AMBIENT does.
void APIENTRY LightModelfv(GLenum pname, const GLfloat* params) {
    Record("LightModelfv", {Enum(pname), Floats(params, 4)});
}
void APIENTRY Lightf(GLenum light, GLenum pname, GLfloat param) {
    Record("Lightf", {Enum(light), Enum(pname), Float(param)});
}
// A spot direction prints three values. For other names four are read, which is what GL_POSITION
// and the light colours hold.
void APIENTRY Lightfv(GLenum light, GLenum pname, const GLfloat* params) {
    Record("Lightfv", {Enum(light), Enum(pname), Floats(params, LightValueCount(pname))});
}
void APIENTRY Materialf(GLenum face, GLenum pname, GLfloat param) {
    Record("Materialf", {Enum(face), Enum(pname), Float(param)});
}
void APIENTRY Materialfv(GLenum face, GLenum pname, const GLfloat* params) {
    Record("Materialfv", {Enum(face), Enum(pname), Floats(params, MaterialValueCount(pname))});
}
void APIENTRY ColorMaterial(GLenum face, GLenum mode) {
    Record("ColorMaterial", {Enum(face), Enum(mode)});
}

void APIENTRY MatrixMode(GLenum mode) { Record("MatrixMode", {Enum(mode)}); }
// The 16 values print in memory order, which GL reads column by column, so a translation appears
// as the 13th to 15th value.
void APIENTRY LoadMatrixf(const GLfloat* m) { Record("LoadMatrixf", {Floats(m, 16)}); }
void APIENTRY LoadIdentity() { Record("LoadIdentity"); }
void APIENTRY MultMatrixf(const GLfloat* m) { Record("MultMatrixf", {Floats(m, 16)}); }
// No matrix stack is kept: an unbalanced push shows only as a line without its PopMatrix.
void APIENTRY PushMatrix() { Record("PushMatrix"); }
void APIENTRY PopMatrix() { Record("PopMatrix"); }

// Uses Mode because primitive values are small numbers: 4 must read GL_TRIANGLES.
void APIENTRY Begin(GLenum mode) { Record("Begin", {Mode(mode)}); }
void APIENTRY End() { Record("End"); }
void APIENTRY Vertex2f(GLfloat x, GLfloat y) { Record("Vertex2f", {Float(x), Float(y)}); }
void APIENTRY Vertex3f(GLfloat x, GLfloat y, GLfloat z) {
    Record("Vertex3f", {Float(x), Float(y), Float(z)});
}
// Vector forms print their values in braces, so "Vertex3fv({1, 2, 3})" and "Vertex3f(1, 2, 3)" are
// different lines although they mean the same vertex. A test must expect the form the renderer
// calls.
void APIENTRY Vertex3fv(const GLfloat* v) { Record("Vertex3fv", {Floats(v, 3)}); }
void APIENTRY Normal3f(GLfloat x, GLfloat y, GLfloat z) {
    Record("Normal3f", {Float(x), Float(y), Float(z)});
}
void APIENTRY TexCoord2f(GLfloat s, GLfloat t) { Record("TexCoord2f", {Float(s), Float(t)}); }
// Colour bytes keep their 0 to 255 range, so white reads "Color3ub(255, 255, 255)", while Color4f
// prints its floats unscaled.
void APIENTRY Color3ub(GLubyte r, GLubyte g, GLubyte b) { Record("Color3ub", {Int(r), Int(g), Int(b)}); }
void APIENTRY Color4ub(GLubyte r, GLubyte g, GLubyte b, GLubyte a) {
    Record("Color4ub", {Int(r), Int(g), Int(b), Int(a)});
}
void APIENTRY Color4f(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    Record("Color4f", {Float(r), Float(g), Float(b), Float(a)});
}
void APIENTRY Color4fv(const GLfloat* v) { Record("Color4fv", {Floats(v, 4)}); }

// The pointer is printed and never followed. With a vertex buffer bound, GL takes it as a byte
// offset: 12 reads 0xc, and offset 0 reads 0, the same as a null pointer.
void APIENTRY VertexPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    Record("VertexPointer", {Int(size), Enum(type), Int(stride), Pointer(pointer)});
}
void APIENTRY NormalPointer(GLenum type, GLsizei stride, const GLvoid* pointer) {
    Record("NormalPointer", {Enum(type), Int(stride), Pointer(pointer)});
}
void APIENTRY ColorPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    Record("ColorPointer", {Int(size), Enum(type), Int(stride), Pointer(pointer)});
}
void APIENTRY TexCoordPointer(GLint size, GLenum type, GLsizei stride, const GLvoid* pointer) {
    Record("TexCoordPointer", {Int(size), Enum(type), Int(stride), Pointer(pointer)});
}
void APIENTRY DrawArrays(GLenum mode, GLint first, GLsizei count) {
    Record("DrawArrays", {Mode(mode), Int(first), Int(count)});
}
// The indices are not read either; with an index buffer bound, the last argument is an offset into
// it.
void APIENTRY DrawElements(GLenum mode, GLsizei count, GLenum type, const GLvoid* indices) {
    Record("DrawElements", {Mode(mode), Int(count), Enum(type), Pointer(indices)});
}

void APIENTRY Clear(GLbitfield mask) { Record("Clear", {ClearBits(mask)}); }
void APIENTRY ClearColor(GLclampf r, GLclampf g, GLclampf b, GLclampf a) {
    Record("ClearColor", {Float(r), Float(g), Float(b), Float(a)});
}
void APIENTRY ClearDepth(GLclampd depth) { Record("ClearDepth", {Float(depth)}); }
void APIENTRY ClearStencil(GLint s) { Record("ClearStencil", {Int(s)}); }
void APIENTRY Viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    Record("Viewport", {Int(x), Int(y), Int(w), Int(h)});
}
void APIENTRY DrawBuffer(GLenum mode) { Record("DrawBuffer", {Enum(mode)}); }
void APIENTRY ReadBuffer(GLenum mode) { Record("ReadBuffer", {Enum(mode)}); }
void APIENTRY ReadPixels(GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type,
                         GLvoid* pixels) {
    // The destination address is left out of the line, so the text does not change from run to
    // run.
    Record("ReadPixels", {Int(x), Int(y), Int(w), Int(h), Enum(format), Enum(type)});
    // Copies all of mPixels, whatever the rectangle and format say, so the caller's memory must
    // hold at least as many bytes as the test set. With no bytes set, that memory is left as it
    // was.
    if (pixels && !GetState().mPixels.empty())
        std::memcpy(pixels, GetState().mPixels.data(), GetState().mPixels.size());
}
// Pixel store parameters are small numbers or flags, so Int is enough: an alignment of 4 reads 4.
void APIENTRY PixelStorei(GLenum pname, GLint param) { Record("PixelStorei", {Enum(pname), Int(param)}); }
void APIENTRY Finish() { Record("Finish"); }
void APIENTRY Flush() { Record("Flush"); }

// Writes a single integer, also for a name such as GL_VIEWPORT that yields four on a device.
void APIENTRY GetIntegerv(GLenum pname, GLint* params) {
    Record("GetIntegerv", {Enum(pname)});
    // Uses find, not the index operator, so asking for an unset name does not add an entry for it.
    auto found = GetState().mIntegers.find(pname);
    *params = found == GetState().mIntegers.end() ? 0 : found->second;
}
// Floats have their own map: a value given to SetInteger is not seen here and reads as 0.
void APIENTRY GetFloatv(GLenum pname, GLfloat* params) {
    Record("GetFloatv", {Enum(pname)});
    auto found = GetState().mFloats.find(pname);
    *params = found == GetState().mFloats.end() ? 0.0f : found->second;
}
// Has no settable answer: the result is false for any name.
void APIENTRY GetBooleanv(GLenum pname, GLboolean* params) {
    Record("GetBooleanv", {Enum(pname)});
    *params = GL_FALSE;
}
const GLubyte* APIENTRY GetString(GLenum name) {
    Record("GetString", {Enum(name)});
    auto found = GetState().mStrings.find(name);
    if (found == GetState().mStrings.end()) return nullptr;
    // Points into the stored string, so the result holds until that name is set again or the state
    // is reset.
    return reinterpret_cast<const GLubyte*>(found->second.c_str());
}
// The query is recorded as well. Draining two pushed errors until GL_NO_ERROR comes back leaves
// three GetError lines in the log.
GLenum APIENTRY GetError() {
    Record("GetError");
    if (GetState().mErrors.empty()) return GL_NO_ERROR;
    GLenum error = GetState().mErrors.front();
    GetState().mErrors.pop_front();
    return error;
}


// Texture names come from the counter shared with other objects, so a texture created after a
// buffer does not start at 1 again.
void APIENTRY GenTextures(GLsizei n, GLuint* textures) { GenerateNames("GenTextures", n, textures); }
// Only logs the names; they are not returned to the counter, so a later GenTextures gives new
// ones.
void APIENTRY DeleteTextures(GLsizei n, const GLuint* textures) {
    Record("DeleteTextures", {Int(n), Names(n, textures)});
}
void APIENTRY BindTexture(GLenum target, GLuint texture) {
    Record("BindTexture", {Enum(target), Int(texture)});
}
// The internal format goes through EnumOrInt because GL 1.1 also accepts a component count there:
// 4 stays 4, while larger values print by name where one is known.
void APIENTRY TexImage1D(GLenum target, GLint level, GLint internalformat, GLsizei width,
                         GLint border, GLenum format, GLenum type, const GLvoid* pixels) {
    Record("TexImage1D", {Enum(target), Int(level), EnumOrInt(internalformat), Int(width),
                          Int(border), Enum(format), Enum(type), Pointer(pixels)});
}
// The pixels are not read or kept, so GetTexImage does not return them. A null pointer, which only
// allocates storage, prints as 0.
void APIENTRY TexImage2D(GLenum target, GLint level, GLint internalformat, GLsizei width,
                         GLsizei height, GLint border, GLenum format, GLenum type,
                         const GLvoid* pixels) {
    Record("TexImage2D", {Enum(target), Int(level), EnumOrInt(internalformat), Int(width),
                          Int(height), Int(border), Enum(format), Enum(type), Pointer(pixels)});
}
void APIENTRY TexSubImage2D(GLenum target, GLint level, GLint x, GLint y, GLsizei width,
                            GLsizei height, GLenum format, GLenum type, const GLvoid* pixels) {
    Record("TexSubImage2D", {Enum(target), Int(level), Int(x), Int(y), Int(width), Int(height),
                             Enum(format), Enum(type), Pointer(pixels)});
}
// Source and destination are logged but no pixels move.
void APIENTRY CopyTexSubImage2D(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x,
                                GLint y, GLsizei width, GLsizei height) {
    Record("CopyTexSubImage2D", {Enum(target), Int(level), Int(xoffset), Int(yoffset), Int(x),
                                 Int(y), Int(width), Int(height)});
}
// Filters and wrap modes are large enumeration values and can print by name, while a small value
// such as a maximum level of 3 stays a number.
void APIENTRY TexParameteri(GLenum target, GLenum pname, GLint param) {
    Record("TexParameteri", {Enum(target), Enum(pname), EnumOrInt(param)});
}
void APIENTRY TexParameterf(GLenum target, GLenum pname, GLfloat param) {
    Record("TexParameterf", {Enum(target), Enum(pname), Float(param)});
}
// Reads four floats for any pname, which fits GL_TEXTURE_BORDER_COLOR; the array must hold that
// many.
void APIENTRY TexParameterfv(GLenum target, GLenum pname, const GLfloat* params) {
    Record("TexParameterfv", {Enum(target), Enum(pname), Floats(params, 4)});
}
void APIENTRY TexEnvi(GLenum target, GLenum pname, GLint param) {
    Record("TexEnvi", {Enum(target), Enum(pname), EnumOrInt(param)});
}
void APIENTRY GetTexImage(GLenum target, GLint level, GLenum format, GLenum type, GLvoid* pixels) {
    Record("GetTexImage", {Enum(target), Int(level), Enum(format), Enum(type)});
    // Serves the same bytes as ReadPixels, under the same size rule, for whichever target and
    // level are named.
    if (pixels && !GetState().mPixels.empty())
        std::memcpy(pixels, GetState().mPixels.data(), GetState().mPixels.size());
}
// The answer is 0 for any parameter, so a width asked for after TexImage2D does not reflect that
// call.
void APIENTRY GetTexLevelParameteriv(GLenum target, GLint level, GLenum pname, GLint* params) {
    Record("GetTexLevelParameteriv", {Enum(target), Int(level), Enum(pname)});
    *params = 0;
}

}  // namespace Device

}  // namespace Qx::Test::Recording
