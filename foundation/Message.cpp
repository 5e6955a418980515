/*
 * Formats a message and passes it to a replaceable handler, which writes to standard error by
 * default.
 */
#include "foundation/Message.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

#include "foundation/String.h"

namespace Qx {
namespace {

void WriteToStandardError(const char* text) { std::fprintf(stderr, "Information: %s\n", text); }

std::atomic<MessageHandler> gHandler{WriteToStandardError};

}  // namespace

MessageHandler SetMessageHandler(MessageHandler handler) {
    // Null selects the default, so gHandler is never null and ShowMessage can call it unchecked.
    // The previous handler is returned so it can be restored.
    return gHandler.exchange(handler ? handler : WriteToStandardError);
}

void ShowMessage(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    String text;
    text.SetArguments(format, arguments);
    va_end(arguments);
    // The text belongs to this call; a handler that needs it later must copy it.
    gHandler.load()(text.GetBuffer());
}

}  // namespace Qx
