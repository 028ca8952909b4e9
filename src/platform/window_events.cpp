/*
 * Keeps the window message handler in the backend. A message delivered before a handler is set is
 * dropped.
 */
#include "platform/window_events.h"

#include "platform/backend.h"

namespace qeli::platform {

namespace {
WindowMessageHandler& handler() { return backend().windowMessageHandler(); }
}  // namespace

void setWindowMessageHandler(WindowMessageHandler h) { handler() = std::move(h); }

void deliverWindowMessage(const WindowMessage& message) {
    if (handler()) handler()(message);
}

}  // namespace qeli::platform
