/*
 * Forwards the clock, the display queries and ticker creation to the installed backend's scheduler
 * and presenter, looking the backend up at every call, so each one follows whichever backend is
 * current, real or headless.
 */
#include "platform/clock.h"

#include "platform/backend.h"
#include "platform/display.h"

namespace qeli::platform {

uint32_t nowMs() { return backend().scheduler().nowMs(); }
uint64_t elapsedMs() { return backend().scheduler().elapsedMs(); }
void sleepMs(uint32_t ms) { backend().scheduler().sleepMs(ms); }

std::vector<DisplayMode> displayModes() { return backend().presenter().displayModes(); }
DisplayMode desktopMode() { return backend().presenter().desktopMode(); }
WindowMetrics windowMetrics() { return backend().presenter().windowMetrics(); }

// The scheduler's handle is the Ticker's only state; the defaulted destructor releases it.
Ticker::Ticker(TickOrder order, uint32_t periodMs, std::function<void()> tick)
    : m_handle(backend().scheduler().startTicker(order, periodMs, std::move(tick))) {}
Ticker::~Ticker() = default;

}  // namespace qeli::platform
