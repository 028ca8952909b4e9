// The headless backend: no window, no audio device, virtual time. Its parts:
//   [X] clock and scheduler: virtual_scheduler.h
//   [X] window and presenter: headless_presenter.h (sizes, frames kept, scripted input, menu)
//   [X] audio sink: null_audio_sink.h (pulls in virtual time, captures to a WAV on request)
//   [X] dialogs: headless_dialogs.h (policy answers, logged)
//   [X] main thread: waits for queued calls only, as there are no device events
#include "platform/backend.h"
#include "platform/headless/headless_dialogs.h"
#include "platform/headless/headless_presenter.h"
#include "platform/headless/null_audio_sink.h"
#include "platform/headless/virtual_scheduler.h"
#include "platform/main_thread_internal.h"

namespace qeli::platform {

namespace {

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(HeadlessOptions options)
        : m_scheduler(options), m_presenter(m_scheduler), m_audioSink(m_scheduler, options.audioCaptureFile) {}

    bool isHeadless() const override { return true; }
    Scheduler& scheduler() override { return m_scheduler; }
    Presenter& presenter() override { return m_presenter; }
    AudioSink& audioSink() override { return m_audioSink; }
    Dialogs& dialogs() override { return m_dialogs; }

    void waitForMainThreadEvents() override { waitForMainThreadWork(); }
    void wakeMainThread() override {}

private:
    VirtualScheduler m_scheduler;
    HeadlessPresenter m_presenter;
    NullAudioSink m_audioSink;
    HeadlessDialogs m_dialogs;
};

}  // namespace

std::unique_ptr<Backend> makeHeadlessBackend(HeadlessOptions options) {
    return std::make_unique<HeadlessBackend>(std::move(options));
}

}  // namespace qeli::platform
