#pragma once

namespace Qx {

// Shows a modal notice with the caption "Information". The text goes to a
// replaceable handler: the window layer installs a real message box, tests
// record the text, and until then it is written to standard error.
void ShowMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));

using MessageHandler = void (*)(const char* text);
// Installs a handler (null restores the standard-error one); returns the old one.
MessageHandler SetMessageHandler(MessageHandler handler);

}  // namespace Qx
