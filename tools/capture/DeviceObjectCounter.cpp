/*
 * Keeps a set of live names for each kind of device object and reads the counts off the set sizes.
 * Install copies the engine's entry-point table into gDevice, then hands the engine a table with
 * the counting functions in it. A create call then runs the device's function first and records
 * the names it gave, while a delete call forgets the names first and then runs the device's
 * function. These functions and Get share the sets under one mutex.
 */
#include "tools/capture/DeviceObjectCounter.h"

#include <mutex>
#include <set>

#include "gl/GLApi.h"

namespace Qx {
namespace {

using OpenGL::GLApi;

// The device's own entry points, called by the counting ones.
GLApi gDevice{};
// Held only while the sets are read or changed, not during a device call.
std::mutex gMutex;
std::set<GLuint> gTextures, gBuffers, gFramebuffers, gRenderbuffers, gQueries, gShaders, gPrograms;

// Zero is skipped because a failed shader or program creation returns it. A negative count, which
// the device rejects, runs the loop zero times.
void Add(std::set<GLuint>& names, GLsizei count, const GLuint* made) {
    std::lock_guard<std::mutex> guard(gMutex);
    for (GLsizei i = 0; i < count; ++i)
        if (made[i]) names.insert(made[i]);
}

void Remove(std::set<GLuint>& names, GLsizei count, const GLuint* deleted) {
    std::lock_guard<std::mutex> guard(gMutex);
    for (GLsizei i = 0; i < count; ++i) names.erase(deleted[i]);
}

void APIENTRY GenTextures(GLsizei n, GLuint* names) {
    gDevice.GenTextures(n, names);
    Add(gTextures, n, names);
}
void APIENTRY DeleteTextures(GLsizei n, const GLuint* names) {
    // Forgotten before the device frees them: a freed name can be given out again, and a late
    // Remove would then drop the new object another thread had just added.
    Remove(gTextures, n, names);
    gDevice.DeleteTextures(n, names);
}
void APIENTRY GenBuffers(GLsizei n, GLuint* names) {
    gDevice.GenBuffers(n, names);
    Add(gBuffers, n, names);
}
void APIENTRY DeleteBuffers(GLsizei n, const GLuint* names) {
    Remove(gBuffers, n, names);
    gDevice.DeleteBuffers(n, names);
}
void APIENTRY GenFramebuffers(GLsizei n, GLuint* names) {
    gDevice.GenFramebuffers(n, names);
    Add(gFramebuffers, n, names);
}
void APIENTRY DeleteFramebuffers(GLsizei n, const GLuint* names) {
    Remove(gFramebuffers, n, names);
    gDevice.DeleteFramebuffers(n, names);
}
void APIENTRY GenRenderbuffers(GLsizei n, GLuint* names) {
    gDevice.GenRenderbuffers(n, names);
    Add(gRenderbuffers, n, names);
}
void APIENTRY DeleteRenderbuffers(GLsizei n, const GLuint* names) {
    Remove(gRenderbuffers, n, names);
    gDevice.DeleteRenderbuffers(n, names);
}
void APIENTRY GenQueries(GLsizei n, GLuint* names) {
    gDevice.GenQueries(n, names);
    Add(gQueries, n, names);
}
void APIENTRY DeleteQueries(GLsizei n, const GLuint* names) {
    Remove(gQueries, n, names);
    gDevice.DeleteQueries(n, names);
}
GLhandleARB APIENTRY CreateShaderObject(GLenum type) {
    GLhandleARB handle = gDevice.CreateShaderObject(type);
    Add(gShaders, 1, &handle);
    return handle;
}
GLhandleARB APIENTRY CreateProgramObject() {
    GLhandleARB handle = gDevice.CreateProgramObject();
    Add(gPrograms, 1, &handle);
    return handle;
}
// The handle does not tell a shader from a program, so both sets are tried. OpenGL draws both
// kinds from one range of names, so at most one set holds it.
void APIENTRY DeleteObject(GLhandleARB handle) {
    Remove(gShaders, 1, &handle);
    Remove(gPrograms, 1, &handle);
    gDevice.DeleteObject(handle);
}

// Replaces one pair of entry points when the device has them.
template <typename Make, typename Delete>
void Wrap(Make& make, Delete& remove, Make countingMake, Delete countingDelete) {
    // A pair is replaced whole or not at all, since counting creations without deletions would
    // only ever raise the count.
    if (!make || !remove || make == countingMake) return;
    make = countingMake;
    remove = countingDelete;
}

}  // namespace

bool DeviceObjectCounter::Counts::operator==(const Counts& other) const {
    return mTextures == other.mTextures && mBuffers == other.mBuffers &&
           mFramebuffers == other.mFramebuffers && mRenderbuffers == other.mRenderbuffers &&
           mQueries == other.mQueries && mShaders == other.mShaders && mPrograms == other.mPrograms;
}

std::string DeviceObjectCounter::Counts::Describe() const {
    return "textures " + std::to_string(mTextures) + ", buffers " + std::to_string(mBuffers) +
           ", framebuffers " + std::to_string(mFramebuffers) + ", renderbuffers " +
           std::to_string(mRenderbuffers) + ", queries " + std::to_string(mQueries) +
           ", shaders " + std::to_string(mShaders) + ", programs " + std::to_string(mPrograms);
}

void DeviceObjectCounter::Install() {
    GLApi table = OpenGL::GL();
    // Copying a table that already holds the counting functions into gDevice would make them call
    // themselves without end.
    if (table.GenTextures == &GenTextures) return;
    // Filled before SetGLApi, as the counting functions call through it once the new table is in
    // use.
    gDevice = table;
    Wrap(table.GenTextures, table.DeleteTextures, &GenTextures, &DeleteTextures);
    Wrap(table.GenBuffers, table.DeleteBuffers, &GenBuffers, &DeleteBuffers);
    Wrap(table.GenFramebuffers, table.DeleteFramebuffers, &GenFramebuffers, &DeleteFramebuffers);
    Wrap(table.GenRenderbuffers, table.DeleteRenderbuffers, &GenRenderbuffers,
         &DeleteRenderbuffers);
    Wrap(table.GenQueries, table.DeleteQueries, &GenQueries, &DeleteQueries);
    // Replaced as a group, because the one DeleteObject serves both kinds.
    if (table.CreateShaderObject && table.CreateProgramObject && table.DeleteObject) {
        table.CreateShaderObject = &CreateShaderObject;
        table.CreateProgramObject = &CreateProgramObject;
        table.DeleteObject = &DeleteObject;
    }
    OpenGL::SetGLApi(table);
}

DeviceObjectCounter::Counts DeviceObjectCounter::Get() {
    // One lock spans all seven sizes, so no set changes while they are read.
    std::lock_guard<std::mutex> guard(gMutex);
    Counts counts;
    counts.mTextures = uint(gTextures.size());
    counts.mBuffers = uint(gBuffers.size());
    counts.mFramebuffers = uint(gFramebuffers.size());
    counts.mRenderbuffers = uint(gRenderbuffers.size());
    counts.mQueries = uint(gQueries.size());
    counts.mShaders = uint(gShaders.size());
    counts.mPrograms = uint(gPrograms.size());
    return counts;
}

}  // namespace Qx
