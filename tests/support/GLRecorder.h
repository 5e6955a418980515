#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "gl/GLApi.h"

namespace Qx::Test {

// Stands in for the OpenGL device: every entry point appends one text line
// with its name and arguments ("Enable(GL_DEPTH_TEST)", "DepthMask(0)") and
// answers queries from values the test sets. Enumerations print by their GL
// name, floats with %g, pointers as 0 or hex, float arrays as {a, b, ...}.
//
// Only one recorder may exist at a time: the recording functions are plain
// C functions sharing one state. Construction resets that state, the buffer
// binding record and the device detection (a new device), and installs the
// recording table, core and extension entry points alike; destruction empties
// the table.
class GLRecorder {
public:
    GLRecorder();
    ~GLRecorder();
    GLRecorder(const GLRecorder&) = delete;
    GLRecorder& operator=(const GLRecorder&) = delete;

    // The look-up the recorder offers the engine: the recording function for
    // a GL name ("glEnable", "wglSwapIntervalEXT"), null for hidden names.
    static void* Lookup(const char* name);
    // Makes Lookup answer null for the name, as a driver lacking it would.
    // Takes effect at the next load of the table.
    void Hide(const std::string& name);
    // Loads the table again through Lookup (core and extensions).
    void Reinstall();

    const std::vector<std::string>& Calls() const;
    // Returns the calls recorded so far and forgets them.
    std::vector<std::string> TakeCalls();
    void ClearCalls();

    // Answers of the query functions. GetString of an unset name gives null;
    // unset integers and floats read as 0.
    void SetString(GLenum name, const std::string& value);
    // Announces a device at feature level 2.0 (version 2.1, shading language
    // 1.20) with every extension the engine looks for, two texture units and
    // two lights.
    void OfferFeatureLevelTwo();
    void SetInteger(GLenum name, GLint value);
    void SetFloat(GLenum name, GLfloat value);
    // Errors GetError returns one by one before answering GL_NO_ERROR.
    void PushError(GLenum error);
    void SetFramebufferStatus(GLenum status);
    void SetQueryResult(GLuint samples);
    // The clock timestamp queries read from now on, and whether query
    // results report themselves ready (they do unless told otherwise).
    void SetDeviceTime(GLuint64 nanoseconds);
    void SetQueriesReady(bool ready);
    void SetObjectParameter(GLenum pname, GLint value);
    void SetUniformLocation(const std::string& name, GLint location);
    void SetAttribLocation(const std::string& name, GLint location);
    // Bytes ReadPixels and GetTexImage copy into the caller's memory.
    // Makes the Gen* functions hand out 0, as a device out of names would.
    void RefuseNames(bool refuse);
    void SetPixels(const std::vector<unsigned char>& bytes);
    // Contents of a buffer object as last given to BufferData or written
    // through a mapping.
    std::vector<unsigned char> GetBufferContents(GLuint buffer) const;
};


}  // namespace Qx::Test
