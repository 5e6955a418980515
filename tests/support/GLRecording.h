#pragma once

// Shared by the recording functions behind GLRecorder: the state they read
// and write, the argument formatting and the tables of entry points by name.

#include <deque>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gl/GLApi.h"

namespace Qx::Test::Recording {

struct State {
    std::vector<std::string> mCalls;
    std::set<std::string> mHidden;
    std::map<GLenum, std::string> mStrings;
    std::map<GLenum, GLint> mIntegers;
    std::map<GLenum, GLfloat> mFloats;
    std::deque<GLenum> mErrors;
    GLenum mFramebufferStatus = GL_FRAMEBUFFER_COMPLETE_EXT;
    GLuint mQueryResult = 0;
    // The device's clock, which timestamp queries read, and whether their
    // results are ready.
    GLuint64 mDeviceTime = 0;
    bool mQueriesReady = true;
    std::map<GLuint, GLuint64> mTimestamps;
    std::map<GLenum, GLint> mObjectParameters;
    std::map<std::string, GLint> mUniformLocations;
    std::map<std::string, GLint> mAttribLocations;
    std::vector<unsigned char> mPixels;
    std::map<GLuint, std::vector<unsigned char>> mBufferContents;
    std::map<GLenum, GLuint> mBoundBuffers;
    GLuint mNextName = 1;
    bool mNamesRefused = false;
};

State& GetState();

// Argument formatting.
std::string Int(long long value);
std::string Float(double value);
std::string Enum(GLenum value);
// An integer parameter that may carry an enumeration (TexParameteri, Fogi...).
std::string EnumOrInt(GLint value);
// Blend factors and stencil operations, where 0 and 1 mean GL_ZERO and GL_ONE.
std::string Factor(GLenum value);
// Primitive modes, where 0 is GL_POINTS rather than GL_NONE.
std::string Mode(GLenum mode);
std::string Pointer(const void* pointer);
std::string Floats(const GLfloat* values, int count);
std::string Ints(const GLint* values, int count);
std::string Names(GLsizei n, const GLuint* names);
std::string ClearBits(GLbitfield mask);

void Record(const char* name, std::initializer_list<std::string> arguments = {});
// A fresh object name, shared by every kind of object.
GLuint NewName();
void GenerateNames(const char* call, GLsizei n, GLuint* names);

// The recording function of every entry point of the renderer's list,
// named as in its table (GLRecordingCore.cpp, GLRecordingExtensions.cpp).
namespace Device {
#define QX_GL_ENTRY_POINT(group, kind, result, name, driverName, parameters) \
    result APIENTRY name parameters;
#include "gl/GLEntryPoints.h"
#undef QX_GL_ENTRY_POINT
}  // namespace Device

// The recording functions by their driver name ("glEnable", "glBindBuffer").
using EntryPoints = std::map<std::string, void*>;
const EntryPoints& RecordingEntryPoints();

}  // namespace Qx::Test::Recording
