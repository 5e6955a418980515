/*
 * Probes a file by opening it, changes the working directory, and cuts file names and extensions
 * out of paths with one shared backward search.
 */
#include "foundation/File.h"

#include <unistd.h>

#include <cstdio>

namespace Qx {

bool FileExists(const char* path) {
    if (!path) return false;
    FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

bool SetWorkingDirectory(const char* path) { return path && chdir(path) == 0; }

namespace {

// Bytes of `path` after the last occurrence of any of the given separators.
String TextAfterLast(const String& path, const char* separators, bool wholeWhenNone) {
    const char* text = path.GetBuffer();
    uint length = path.GetLength();
    // `i` stays one past the byte tested, so the unsigned count ends at 0 without wrapping, and a
    // match already gives the start of the text: in "a/b.txt" the slash at index 1 matches at i =
    // 2.
    for (uint i = length; i > 0; --i) {
        for (const char* s = separators; *s; ++s) {
            if (text[i - 1] == *s) {
                String out;
                path.GetSubstring(out, i, length);
                return out;
            }
        }
    }
    return wholeWhenNone ? path : String();
}

}  // namespace

String GetFilename(const String& path) { return TextAfterLast(path, "/\\", true); }

// Slashes do not stop the search, so "dir.d/file" gives "d/file".
String GetExtension(const String& path) { return TextAfterLast(path, ".", false); }

}  // namespace Qx
