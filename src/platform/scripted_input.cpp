#include "platform/scripted_input.h"

#include "platform/backend.h"

namespace qeli::platform {

ScriptedInputPlayer::ScriptedInputPlayer(InputScript script, std::function<void(const std::string&)> onShot)
    : m_events(std::move(script.events)), m_onShot(std::move(onShot)) {
    for (BoxAnswer answer : script.answers) queueMessageBoxAnswer(answer);
    scheduleNext();
}

// The timer may be firing on a thread of its own (real time) meanwhile: it is taken out under the
// lock and ended outside it, once the firing has seen that the player stopped.
ScriptedInputPlayer::~ScriptedInputPlayer() {
    std::unique_ptr<TickerHandle> timer;
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
        timer = std::move(m_timer);
    }
}

// One timer at a time, for the next event's instant; it is replaced from its own callback.
void ScriptedInputPlayer::scheduleNext() {
    std::unique_ptr<TickerHandle> next;
    std::lock_guard lock(m_mutex);
    if (m_stopped) return;
    if (m_next < m_events.size())
        next = backend().scheduler().startTimer(TickOrder::Input, m_events[m_next].timeMs, [this] { playDue(); });
    m_timer.swap(next);
}

void ScriptedInputPlayer::playDue() {
    std::vector<InputEvent> due;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopped) return;
        const uint64_t time = m_events[m_next].timeMs;
        for (; m_next < m_events.size() && m_events[m_next].timeMs == time; ++m_next) due.push_back(m_events[m_next]);
    }
    for (const InputEvent& event : due) {
        if (event.kind == InputKind::Shot) {
            if (m_onShot) m_onShot(event.text);
        } else {
            backend().presenter().injectInput(event);
        }
    }
    scheduleNext();
}

}  // namespace qeli::platform
