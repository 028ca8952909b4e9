// The platform backend, the one process-wide object of the engine, made of parts as a console's
// system is: the clock and scheduler (scheduler.h), the window and presenter (presenter.h), the audio
// sink (audio_sink.h) and the dialogs (dialogs.h), plus the main thread's event wait. platform/sdl
// runs them on real threads and time; platform/headless runs the engine in virtual time with no
// window and no device. Engine code uses the wrappers (clock.h, event.h, game_window.h, ...).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/audio_sink.h"
#include "platform/box_record.h"
#include "platform/dialogs.h"
#include "platform/presenter.h"
#include "platform/scheduler.h"
#include "platform/window_events.h"

namespace qeli::platform {

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool isHeadless() const = 0;

    virtual Scheduler& scheduler() = 0;
    virtual Presenter& presenter() = 0;
    virtual AudioSink& audioSink() = 0;
    virtual Dialogs& dialogs() = 0;

    // Main thread: waits until queued work or backend events arrive, and handles the backend's events.
    virtual void waitForMainThreadEvents() = 0;
    // Another thread queued work for the main thread.
    virtual void wakeMainThread() = 0;

    // What the platform keeps for the engine while this backend is installed: the boxes shown, and
    // where window messages go (the game window's procedure).
    BoxRecord& boxRecord() { return m_boxes; }
    WindowMessageHandler& windowMessageHandler() { return m_windowMessages; }

private:
    BoxRecord m_boxes;
    WindowMessageHandler m_windowMessages;
};

void installBackend(std::unique_ptr<Backend> backend);
Backend& backend();
bool hasBackend();
// Hands the installed backend back (destroying it ends it).
std::unique_ptr<Backend> uninstallBackend();

struct HeadlessOptions {
    uint64_t timeLimitMs = 3'600'000;
    // Runs once, on the thread whose wait reached the limit, when virtual time reaches the limit.
    std::function<void()> onTimeLimit;
    // When not empty, the audio sink writes everything it pulled, from virtual time 0, to this WAV.
    std::string audioCaptureFile;
};

std::unique_ptr<Backend> makeHeadlessBackend(HeadlessOptions options);
// Returns null when no display can be opened.
std::unique_ptr<Backend> makeSdlBackend();

}  // namespace qeli::platform
