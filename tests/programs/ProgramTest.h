#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "tests/programs/ChildProcess.h"
#include "tests/support/TestFiles.h"

namespace Qx::Testing {

// The programs as built, and a small scene for the capture tool.
constexpr const char* kDemoProgram = QX_DEMO_PROGRAM;
constexpr const char* kCaptureProgram = QX_CAPTURE_PROGRAM;
constexpr const char* kCubeScene = QX_RENDERING_SCENES "/Cube.txt";

// How long a program may take to end once it should. On an idle machine
// the demonstration needs well under two seconds: at most one frame to
// finish and the teardown, or no time at all when it refuses to start. The
// limit leaves room for a machine busy with parallel builds and tests; a
// program that never ends fails however long the limit is.
constexpr std::chrono::seconds kEndLimit{15};
// Starting up to the first window, the document's textures and models
// included, on a busy machine.
constexpr std::chrono::seconds kStartLimit{60};

// Each test gets a folder of its own for the programs' output and files.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { mFolder = Fixture::MakeTempFolder(); }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    ChildProcess::Launch LaunchOf(std::vector<std::string> arguments) const {
        ChildProcess::Launch launch;
        launch.arguments = std::move(arguments);
        launch.outputFile = mFolder + "/output.txt";
        return launch;
    }

    static bool HasDisplay() {
        const char* display = std::getenv("DISPLAY");
        return display && *display;
    }

    std::string mFolder;
};

}  // namespace Qx::Testing
