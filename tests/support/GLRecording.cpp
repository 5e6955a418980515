/*
 * Holds the recorder's state, turns GL arguments into text and appends finished call lines. A
 * recording function formats its arguments with the helper that fits their meaning and passes the
 * strings to Record, which joins them. The table by driver name is generated from the same list
 * that declares the functions, so the two cannot drift apart.
 */
#include "tests/support/GLRecording.h"

#include <cstdio>

#include "tests/support/GLEnumNames.h"

namespace Qx::Test::Recording {

// Built on first use. A reset assigns over this same object, so references to the state itself
// stay valid.
State& GetState() {
    static State state;
    return state;
}

std::string Int(long long value) { return std::to_string(value); }

// %g keeps six significant digits and drops trailing zeros: 1.0 gives "1" and 0.5 gives "0.5".
std::string Float(double value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g", value);
    return text;
}

std::string Enum(GLenum value) { return EnumName(value); }

// Values below 0x100, negatives included, stay numbers, since a count such as 4 must not turn into
// a name. Larger values without a known name also print in decimal, not in hex.
std::string EnumOrInt(GLint value) {
    return value >= 0x100 && HasEnumName(GLenum(value)) ? EnumName(GLenum(value)) : Int(value);
}

std::string Factor(GLenum value) {
    if (value == GL_ZERO) return "GL_ZERO";
    if (value == GL_ONE) return "GL_ONE";
    return EnumName(value);
}

// Indexed by value, so the order must follow GL's numbering: mode 4 gives "GL_TRIANGLES".
std::string Mode(GLenum mode) {
    static const char* const modes[] = {"GL_POINTS",       "GL_LINES",         "GL_LINE_LOOP",
                                        "GL_LINE_STRIP",   "GL_TRIANGLES",     "GL_TRIANGLE_STRIP",
                                        "GL_TRIANGLE_FAN", "GL_QUADS",         "GL_QUAD_STRIP",
                                        "GL_POLYGON"};
    return mode < 10 ? modes[mode] : EnumName(mode);
}

std::string Pointer(const void* pointer) {
    if (!pointer) return "0";
    char text[32];
    std::snprintf(text, sizeof(text), "0x%zx", reinterpret_cast<size_t>(pointer));
    return text;
}

// A null array prints as 0 and a count of 0 as {}. Exactly count values are read.
std::string Floats(const GLfloat* values, int count) {
    if (!values) return "0";
    std::string text = "{";
    for (int i = 0; i < count; ++i) text += (i ? ", " : "") + Float(values[i]);
    return text + "}";
}

std::string Ints(const GLint* values, int count) {
    if (!values) return "0";
    std::string text = "{";
    for (int i = 0; i < count; ++i) text += (i ? ", " : "") + Int(values[i]);
    return text + "}";
}

std::string Names(GLsizei n, const GLuint* names) {
    if (!names) return "0";
    std::string text = "{";
    for (GLsizei i = 0; i < n; ++i) text += (i ? ", " : "") + Int(names[i]);
    return text + "}";
}

// The order is fixed by the table, not the caller: depth combined with colour prints
// "GL_COLOR_BUFFER_BIT|GL_DEPTH_BUFFER_BIT".
std::string ClearBits(GLbitfield mask) {
    const std::pair<GLbitfield, const char*> bits[] = {
        {GL_COLOR_BUFFER_BIT, "GL_COLOR_BUFFER_BIT"},
        {GL_DEPTH_BUFFER_BIT, "GL_DEPTH_BUFFER_BIT"},
        {GL_STENCIL_BUFFER_BIT, "GL_STENCIL_BUFFER_BIT"}};
    std::string text;
    for (const auto& bit : bits)
        if (mask & bit.first) text += (text.empty() ? "" : "|") + std::string(bit.second);
    return text.empty() ? "0" : text;
}

// The parentheses are written even without arguments, as in "End()".
void Record(const char* name, std::initializer_list<std::string> arguments) {
    std::string line = std::string(name) + "(";
    bool first = true;
    for (const std::string& argument : arguments) {
        line += (first ? "" : ", ") + argument;
        first = false;
    }
    GetState().mCalls.push_back(line + ")");
}

// Counts up from 1, because 0 means no object in GL, and does not reuse a number until the state
// is reset.
GLuint NewName() { return GetState().mNextName++; }

// Fills the names before recording, so the line shows the result: two textures on a fresh state
// give "GenTextures(2, {1, 2})". Refused names use up no numbers.
void GenerateNames(const char* call, GLsizei n, GLuint* names) {
    for (GLsizei i = 0; i < n; ++i) names[i] = GetState().mNamesRefused ? 0 : NewName();
    Record(call, {Int(n), Names(n, names)});
}

// Each entry of the list expands to one pair of driver name and function address.
const EntryPoints& RecordingEntryPoints() {
    static const EntryPoints entries = {
#define QX_GL_ENTRY_POINT(group, kind, result, name, driverName, parameters) \
    {driverName, reinterpret_cast<void*>(&Device::name)},
#include "gl/GLEntryPoints.h"
#undef QX_GL_ENTRY_POINT
    };
    return entries;
}

}  // namespace Qx::Test::Recording
