// qx_view FILE: shows a model file on the viewer's stage with the
// demonstration's pipeline. The engine's resources are found from the
// program's own location, so it runs from any folder on a file anywhere.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "import/ImportSandbox.h"
#include "platform/Display.h"
#include "platform/MessageBox.h"
#include "viewer/ModelStage.h"
#include "viewer/ViewerApp.h"

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(argc == 2 ? stdout : stderr,
                     "Usage: qx_view FILE\n"
                     "Shows a model file (any format Assimp reads) under the engine's occlusion.\n"
                     "S cycles the occlusion modes, F toggles the floor, F5 full screen, F6 a\n"
                     "900x600 window, Escape quits; drop another file on the window to load it.\n");
        return argc == 2 ? 0 : 2;
    }
    // The importer's helper begins as a copy of the program: started now,
    // before the window and the heap grow, it stays small.
    std::string helperError;
    if (!Qx::Import::StartImportHelper(helperError))
        std::fprintf(stderr, "qx_view: the importer's helper did not start (%s); trying again at the file\n",
                     helperError.c_str());
    Qx::System::InstallMessageBox();
    if (!Qx::System::CanOpenWindows()) {
        std::fprintf(stderr, "qx_view: there is no display to open the window on (set DISPLAY, or use "
                             "qx_capture --model FILE for a picture without one)\n");
        return 1;
    }
    const std::string resources = Qx::Viewer::FindEngineResources();
    if (resources.empty()) {
        std::fprintf(stderr, "qx_view: cannot find the engine's resources from the program's location\n");
        return 1;
    }
    char resolved[4096];
    std::string path = realpath(argv[1], resolved) ? std::string(resolved) : std::string(argv[1]);
    Qx::Viewer::ViewerApp application;
    std::string error;
    if (!application.Open(resources, path, error)) {
        std::fprintf(stderr, "qx_view: %s\n", error.c_str());
        return 1;
    }
    return application.Run();
}
