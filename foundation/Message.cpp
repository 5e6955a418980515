#include "foundation/Message.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace Qx {
namespace {

void WriteToStandardError(const char* text) { std::fprintf(stderr, "Information: %s\n", text); }

std::atomic<MessageHandler> gHandler{WriteToStandardError};

}  // namespace

MessageHandler SetMessageHandler(MessageHandler handler) {
    return gHandler.exchange(handler ? handler : WriteToStandardError);
}

void ShowMessage(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length >= 0) {
        std::vector<char> text(size_t(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        gHandler.load()(text.data());
    }
    va_end(args);
}

}  // namespace Qx
