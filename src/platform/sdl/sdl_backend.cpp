// The SDL backend: real threads and real time, a window, an audio device. Its parts:
//   [X] clock and scheduler: real_scheduler.h
//   [X] window and presenter: sdl_presenter.h (the game window, its overlay, cursors, input)
//   [X] audio sink: sdl_audio_sink.h (SDL's default device)
//   [X] dialogs: sdl_dialogs.h (boxes drawn by the engine)
//   [X] main thread: waits for SDL events, queued calls and cursor steps, then draws
//   [X] SIGINT and SIGTERM left to the engine (termination_signals.h), not made a window close
#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "platform/backend.h"
#include "platform/main_thread_internal.h"
#include "platform/sdl/real_scheduler.h"
#include "platform/sdl/sdl_audio_sink.h"
#include "platform/sdl/sdl_dialogs.h"
#include "platform/sdl/sdl_presenter.h"

namespace qeli::platform {

namespace {

class SdlBackend final : public Backend {
public:
    // Three event types: wake-up, window timers, scripted input.
    SdlBackend()
        : m_wakeEvent(SDL_RegisterEvents(3)),
          m_presenter(std::make_unique<SdlPresenter>(m_wakeEvent)),
          m_dialogs(*m_presenter, m_wakeEvent) {}
    ~SdlBackend() override {
        m_audioSink.stop();
        m_presenter.reset();
        SDL_Quit();
    }

    bool isHeadless() const override { return false; }
    Scheduler& scheduler() override { return m_scheduler; }
    Presenter& presenter() override { return *m_presenter; }
    AudioSink& audioSink() override { return m_audioSink; }
    Dialogs& dialogs() override { return m_dialogs; }

    void waitForMainThreadEvents() override {
        SDL_Event event;
        std::optional<uint32_t> timeout = m_presenter->msUntilNextDraw(SDL_GetTicks());
        bool gotEvent = timeout ? SDL_WaitEventTimeout(&event, static_cast<int>(*timeout)) != 0
                                : SDL_WaitEvent(&event) != 0;
        if (gotEvent) {
            do m_presenter->handleEvent(event);
            while (!mainThreadHasWork() && SDL_PollEvent(&event));
        }
        m_presenter->drawIfNeeded(SDL_GetTicks());
    }

    void wakeMainThread() override {
        SDL_Event event{};
        event.type = m_wakeEvent;
        SDL_PushEvent(&event);
    }

private:
    uint32_t m_wakeEvent;
    RealScheduler m_scheduler;
    std::unique_ptr<SdlPresenter> m_presenter;
    SdlAudioSink m_audioSink;
    SdlDialogs m_dialogs;
};

// SDL falls back to drivers that show nothing when no display can be opened; a window no one can
// see would wait for the player for ever. They are used only when asked for by name.
bool showsNothing(const char* driver) {
    std::string_view name = driver ? driver : "";
    return (name == "offscreen" || name == "dummy") && !std::getenv("SDL_VIDEODRIVER");
}

}  // namespace

std::unique_ptr<Backend> makeSdlBackend() {
    // Termination signals are the engine's (termination_signals.h), not turned into a window's close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return nullptr;
    if (showsNothing(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        return nullptr;
    }
    return std::make_unique<SdlBackend>();
}

}  // namespace qeli::platform
