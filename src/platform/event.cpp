/*
 * A signal flag with auto or manual reset. Its waits go through the backend scheduler, so headless
 * runs use virtual time. set notifies after releasing the lock.
 */
#include "platform/event.h"

#include "platform/backend.h"

namespace qeli::platform {

Event::Event(bool manualReset, bool initiallySet) : m_set(initiallySet), m_manualReset(manualReset) {}

void Event::set() {
    {
        std::lock_guard lock(m_mutex);
        m_set = true;
    }
    m_changed.notify_all();
}

void Event::reset() {
    std::lock_guard lock(m_mutex);
    m_set = false;
}

bool Event::waitForSignal(std::optional<uint32_t> timeoutMs) {
    std::unique_lock lock(m_mutex);
    bool signalled = backend().scheduler().waitUntil(lock, m_changed, [this] { return m_set.load(); }, timeoutMs);
    // With auto reset, the flag is cleared while the lock is still held, so the wait consumes the
    // signal.
    if (signalled && !m_manualReset) m_set = false;
    return signalled;
}

}  // namespace qeli::platform
