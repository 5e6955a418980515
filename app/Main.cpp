// The demonstration program's entry point.

#include "app/TestApp.h"
#include "foundation/File.h"
#include "platform/MessageBox.h"

int main() {
    Qx::System::InstallMessageBox();
    // A desktop launch may start anywhere: move next to the executable first,
    // then to the resources, which sit three folders above it.
    Qx::SetWorkingDirectory(Qx::GetExecutableDirectory().GetBuffer());
    Qx::SetWorkingDirectory("../../../Resources/");
    Qx::TestApp application;
    application.Run();
    return 0;
}
