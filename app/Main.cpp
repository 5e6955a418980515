// The demonstration program's entry point.

#include <cstdio>

#include "app/TestApp.h"
#include "foundation/File.h"
#include "import/AssimpModelLoader.h"
#include "platform/Display.h"
#include "platform/MessageBox.h"

namespace {

// Without a display the window could only be an invisible one that nobody
// can close, so the program says so and stops before loading anything.
void ReportNoDisplay() {
    std::fprintf(stderr,
                 "qx_demo: there is no display to open the window on (neither DISPLAY nor "
                 "WAYLAND_DISPLAY is set).\n"
                 "Run scripts/run.sh, which starts a virtual display (Xvfb) when there is "
                 "none, or set DISPLAY to a running X server.\n");
}

}  // namespace

// Exits with 0 once the window has been closed, and with 1 when the program
// could not start; the reason is on standard error.
int main() {
    Qx::System::InstallMessageBox();
    if (!Qx::System::CanOpenWindows()) {
        ReportNoDisplay();
        return 1;
    }
    // A desktop launch may start anywhere: move next to the executable first,
    // then to the resources, which sit three folders above it.
    Qx::SetWorkingDirectory(Qx::GetExecutableDirectory().GetBuffer());
    Qx::SetWorkingDirectory("../../../Resources/");
    // Model files of other formats load through Assimp, like the engine's own.
    Qx::Import::RegisterImportedModelLoader();
    Qx::TestApp application;
    return application.Run() ? 0 : 1;
}
