#include "platform/scripted_input.h"

#include "platform/backend.h"

namespace qeli::platform {

ScriptedInputPlayer::ScriptedInputPlayer(InputScript script, std::function<void(const std::string&)> onShot)
    : m_events(std::move(script.events)), m_onShot(std::move(onShot)) {
    for (BoxAnswer answer : script.answers) queueMessageBoxAnswer(answer);
    scheduleNext();
}

ScriptedInputPlayer::~ScriptedInputPlayer() { m_timer.reset(); }

// One timer at a time, for the next event's instant; it is replaced from its own callback.
void ScriptedInputPlayer::scheduleNext() {
    std::unique_ptr<TickerHandle> next;
    if (m_next < m_events.size())
        next = backend().scheduler().startTimer(TickOrder::Input, m_events[m_next].timeMs, [this] { playDue(); });
    m_timer.swap(next);
}

void ScriptedInputPlayer::playDue() {
    const uint64_t time = m_events[m_next].timeMs;
    for (; m_next < m_events.size() && m_events[m_next].timeMs == time; ++m_next) {
        const InputEvent& event = m_events[m_next];
        if (event.kind == InputKind::Shot) {
            if (m_onShot) m_onShot(event.text);
        } else {
            backend().presenter().injectInput(event);
        }
    }
    scheduleNext();
}

}  // namespace qeli::platform
