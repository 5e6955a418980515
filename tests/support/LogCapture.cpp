/*
 * Collects message box texts in one process-wide list and reads log.txt back from the working
 * folder, so two captures must not overlap.
 */
#include "tests/support/LogCapture.h"

#include <sstream>

#include "foundation/Log.h"
#include "foundation/Message.h"

namespace Qx::Test {

namespace {

std::vector<std::string> gMessages;

void RecordMessage(const char* text) { gMessages.push_back(text); }

// Every log line starts with "[%9d]: ".
const size_t kStampLength = 13;

}  // namespace

LogCapture::LogCapture() {
    // mFolder is built before this body runs, so the fresh folder is already current when the log
    // is reset.
    ResetLogForNewRun();
    gMessages.clear();
    SetMessageHandler(&RecordMessage);
}

LogCapture::~LogCapture() {
    SetMessageHandler(nullptr);
    ResetLogForNewRun();
}

std::vector<std::string> LogCapture::Lines() const {
    std::vector<std::string> lines;
    std::string content = Qx::Test::ReadFile("log.txt");
    if (content == "<missing>") return lines;
    std::istringstream stream(content);
    std::string line;
    // A line under 13 characters can't hold a whole stamp and is kept as it is.
    while (std::getline(stream, line))
        lines.push_back(line.size() >= kStampLength ? line.substr(kStampLength) : line);
    return lines;
}

const std::vector<std::string>& LogCapture::Messages() const { return gMessages; }

}  // namespace Qx::Test
