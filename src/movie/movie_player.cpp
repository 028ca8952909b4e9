#include "movie/movie_player.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

#include "files/engine_settings.h"
#include "files/loose_file_name.h"
#include "graphics/renderer.h"
#include "movie/movie_showing.h"
#include "movie/movie_volume.h"
#include "movie/movie_window.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/terminal_text.h"
#include "platform/text_encoding.h"
#include "platform/window_messages.h"
#include "script/script_context.h"
#include "sound/sound_manager.h"

namespace qeli::movie {

namespace {

// Pictures waiting to be shown take about this much memory (at least two are queued), four times as
// much while the sound comes far behind them in the file.
constexpr size_t kPictureQueueBytes = size_t{24} << 20;
constexpr size_t kSamplesQueued = size_t(sound::kOutputRate) * 2 * 2;  // two seconds of stereo

size_t picturesQueued(int32_t width, int32_t height) {
    return std::max<size_t>(kPictureQueueBytes / (size_t(width) * size_t(height) * 4), 2);
}

// The reason goes to standard error; the player sees the original's box, once.
void reportUnplayable(const std::string& name, const std::string& reason) {
    std::fprintf(stderr, "qeli: %s: %s\n", platform::escapeForTerminal(platform::cp932ToUtf8(name)).c_str(),
                 reason.c_str());
    platform::showMessageBox("Error", "DirectShow VideoDecoderError", platform::BoxButtons::Ok,
                             platform::BoxIcon::Warning);
}

files::Result<std::unique_ptr<MovieDecoder>> openDecoder(const std::string& name, int32_t width, int32_t height,
                                                        bool withAudio) {
    const auto path = files::findLooseFile(name);
    if (!path) return files::refuse("movie: no such file");
    auto source = openFileSource(*path);
    if (!source) return files::refuse("movie: the file cannot be read");
    return MovieDecoder::open(std::move(source), width, height, withAudio);
}

// Null (after the box) when the file cannot be played.
std::unique_ptr<MovieShowing> openShowing(script::ScriptContext& context, const std::string& name) {
    graphics::Renderer& renderer = *context.services.renderer;
    int32_t width = 0, height = 0;
    {
        graphics::LayerLock lock(renderer.lock());
        width = renderer.frameSurface().width();
        height = renderer.frameSurface().height();
    }
    sound::Mixer* mixer = context.services.sound ? context.services.sound->mixer() : nullptr;
    auto decoder = openDecoder(name, width, height, mixer != nullptr);
    if (!decoder) {
        reportUnplayable(name, decoder.reason());
        return nullptr;
    }
    auto audio = (*decoder)->hasAudio() ? MovieAudio::create(*mixer) : nullptr;
    auto stream = std::make_unique<MovieStream>(std::move(*decoder), picturesQueued(width, height), kSamplesQueued);
    return std::make_unique<MovieShowing>(renderer, std::move(stream), std::move(audio));
}

// Shows the movie for `ms`, or until it is over when `ms` is absent (then `done` or an interruption
// ends it early). Once the game is quitting (or loading, restarting) the picture stays as it is, so
// that nothing more is decoded while the engine shuts down.
script::WaitEnd showFor(script::ScriptContext& context, MovieShowing& showing, std::optional<uint32_t> ms,
                        const std::function<bool()>& done) {
    const uint32_t start = platform::nowMs();
    for (;;) {
        uint32_t wait = context.run.interrupted() ? kFadeStepMs : showing.msUntilNext();
        if (ms) {
            const uint32_t elapsed = platform::nowMs() - start;
            if (elapsed >= *ms) return script::WaitEnd::Elapsed;
            wait = std::min(wait, *ms - elapsed);
        } else if (showing.over()) {
            return script::WaitEnd::Done;
        }
        script::WaitRule rule = script::WaitRule::forTime(platform::nowMs(), wait);
        rule.done = done;
        rule.endOnSkipping = false;
        rule.endOnInterruption = !ms;
        const script::WaitEnd end = script::waitFor(context, rule);
        if (end == script::WaitEnd::Done || end == script::WaitEnd::Interrupted) return end;
        if (!context.run.interrupted()) showing.advance();
    }
}

}  // namespace

bool MoviePlayer::play(script::ScriptContext& context, const std::string& name, bool skippable) {
    if (!context.services.renderer) return false;
    auto showing = openShowing(context, name);
    if (!showing) return false;
    const bool fullScreen = m_window && m_window->fullScreen();
    m_skippable = skippable;
    m_wake = &context.wake;
    m_playing = true;
    const bool hooked = m_window && m_window->addHook(*this);
    if (m_window && !fullScreen) m_window->showCursor(false);

    showing->setCentibels(movieCentibels(m_volume, context.settings.soundVolumeType));
    showing->start();
    showFor(context, *showing, std::nullopt, [this] { return stopRequested(); });
    // The sound fades out over half a second while the pictures go on.
    for (int32_t n = kFadeSteps; n >= 1; --n) {
        showing->setCentibels(fadeCentibels(m_volume, n));
        showFor(context, *showing, kFadeStepMs, {});
    }
    showing->setCentibels(fadeCentibels(m_volume, 0));
    showing->stopSound();

    m_playing = false;
    if (hooked) m_window->removeHook(*this);
    if (m_window) m_window->showCursor(!fullScreen);
    showing.reset();
    // The click or key that ended the movie is not also the next wait's.
    if (context.services.reading) context.services.reading->resynchroniseInput(context);
    return true;
}

void MoviePlayer::onMessage(uint32_t message) {
    namespace wm = platform::wm;
    const bool skip = (message == wm::KeyDown || message == wm::LButtonDown) && m_skippable;
    if (!(skip || message == wm::Destroy) || !m_playing) return;
    m_playing = false;
    if (script::WakeSignal* wake = m_wake.load()) wake->wake();
}

MoviePlayer& moviesOf(script::ScriptContext& context) { return *context.services.movies; }

}  // namespace qeli::movie
