// The SDL backend: real threads and real time, a window, an audio device. Its parts:
//   [X] clock and scheduler: real_scheduler.h
//   [X] window and presenter: sdl_presenter.h (the game window, its overlay, cursors, input)
//   [X] audio sink: sdl_audio_sink.h (SDL's default device)
//   [X] dialogs: sdl_dialogs.h (boxes drawn by the engine)
//   [X] main thread: waits for SDL events, queued calls and cursor steps, then draws
#include <SDL.h>

#include <cstdio>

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

}  // namespace

std::unique_ptr<Backend> makeSdlBackend() {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "qeli: cannot open a display (%s); use --headless to run without one\n", SDL_GetError());
        return nullptr;
    }
    return std::make_unique<SdlBackend>();
}

}  // namespace qeli::platform
