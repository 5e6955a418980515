#pragma once

#include "foundation/String.h"

namespace Qx {

// True when the file can be opened for reading.
bool FileExists(const char* path);
// Changes the process's working directory; false when it cannot.
bool SetWorkingDirectory(const char* path);
// The text after the last '/' or '\'; the whole path when there is none.
String GetFilename(const String& path);
// The text after the last '.' anywhere in the path; empty when there is none.
String GetExtension(const String& path);

}  // namespace Qx
