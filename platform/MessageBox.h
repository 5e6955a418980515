#pragma once

namespace Qx::System {

// Makes ShowMessage open a modal box captioned "Information". Without a
// display, or when the box cannot be opened, the text goes to standard error.
// The program's entry point calls this once; tests keep their own handler.
void InstallMessageBox();

// The handler InstallMessageBox installs.
void ShowMessageBox(const char* text);

}  // namespace Qx::System
