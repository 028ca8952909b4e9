/*
 * Shows one movie over the game: the constructor saves the current frame and installs a producer
 * that composes nothing, leaving the frame to the movie; start and advance feed the stream's
 * samples to the audio and copy the latest due picture into the frame; the destructor stops stream
 * and sound, restores the saved picture and returns the frame to the layers.
 */
#include "movie/movie_showing.h"

#include <algorithm>

#include "platform/clock.h"

namespace qeli::movie {

namespace {

// How far the engine's clock may carry the sound clock on between two steps of the device.
constexpr int64_t kLongestSoundStepMs = 100;
// Caps msUntilNext, so the wait loop comes back at least every 50 ms even with no picture queued.
constexpr uint32_t kLongestWaitMs = 50;

// Picture row y goes to frame row height-1-y: with height 480, row 0 lands in row 479.
void copyPixels(const std::vector<uint32_t>& topDown, graphics::Surface& frame) {
    const int32_t width = frame.width();
    const int32_t height = frame.height();
    for (int32_t y = 0; y < height; ++y)
        std::copy_n(topDown.data() + size_t(y) * size_t(width), width, frame.colourRow(height - 1 - y));
}

void copySurface(const graphics::Surface& from, graphics::Surface& to) {
    for (int32_t row = 0; row < to.height(); ++row) std::copy_n(from.colourRow(row), to.width(), to.colourRow(row));
}

}  // namespace

MovieShowing::MovieShowing(graphics::Renderer& renderer, std::unique_ptr<MovieStream> stream,
                           std::unique_ptr<MovieAudio> audio)
    : m_renderer(renderer), m_stream(std::move(stream)), m_audio(std::move(audio)) {
    graphics::LayerLock lock(renderer.lock());
    // Headless, frames are composed only when asked for: the picture shown is brought up to date first.
    m_before = renderer.currentFrame();
    renderer.setProducer(&m_held);
}

// Audio and stream are destroyed first, joining the decoding thread, before the frame is touched;
// the saved picture goes back only if the frame size is unchanged.
MovieShowing::~MovieShowing() {
    m_audio.reset();
    m_stream.reset();
    const graphics::Rect whole{0, 0, m_before.width(), m_before.height()};
    {
        graphics::LayerLock lock(m_renderer.lock());
        graphics::Surface& frame = m_renderer.frameSurface();
        if (frame.width() == m_before.width() && frame.height() == m_before.height()) copySurface(m_before, frame);
        m_renderer.setProducer(nullptr);
        if (graphics::LayerSet* layers = m_renderer.layers()) layers->invalidateAll();
    }
    m_renderer.present(whole);
    m_renderer.drawNow();
}

void MovieShowing::start() {
    m_startMs = platform::nowMs();
    if (m_audio) {
        m_stream->waitFor(m_audio->samplesWanted(), false);
        m_audio->feed(*m_stream);
        m_audio->start();
    }
    advance();
}

void MovieShowing::advance() {
    if (m_audio) {
        m_stream->waitFor(m_audio->samplesWanted(), false);
        m_audio->feed(*m_stream);
    }
    const int64_t now = clockMs();
    std::optional<VideoPicture> latest;
    // Every due picture is taken but only the last is drawn, so a late call skips pictures instead
    // of falling behind.
    for (;;) {
        m_stream->waitFor(0, true);
        const auto time = m_stream->nextPictureTime();
        if (!time || *time > now) break;
        latest = m_stream->takePicture();
    }
    if (latest) show(*latest);
}

void MovieShowing::show(const VideoPicture& picture) {
    graphics::LayerLock lock(m_renderer.lock());
    graphics::Surface& frame = m_renderer.frameSurface();
    if (picture.pixels.size() != size_t(frame.width()) * size_t(frame.height())) return;
    copyPixels(picture.pixels, frame);
    m_renderer.present({0, 0, frame.width(), frame.height()});
}

bool MovieShowing::over() { return m_stream->finished() && (!m_audio || m_audio->drained(*m_stream)); }

uint32_t MovieShowing::msUntilNext() {
    const auto next = m_stream->nextPictureTime();
    // A picture already late gives a negative wait, clamped up to 1 ms.
    const int64_t wait = next ? *next - clockMs() : int64_t(kLongestWaitMs);
    return uint32_t(std::clamp<int64_t>(wait, 1, kLongestWaitMs));
}

void MovieShowing::setCentibels(int32_t centibels) {
    if (m_audio) m_audio->setCentibels(centibels);
}

void MovieShowing::stopSound() {
    if (m_audio) m_audio->stop();
}

int64_t MovieShowing::clockMs() {
    const uint32_t now = platform::nowMs();
    if (!m_audio) return int64_t(uint32_t(now - m_startMs));
    const int64_t sound = m_audio->playedMs();
    // Example: sound reported at 2000 ms and unchanged for 30 ms gives 2030; after 150 ms
    // unchanged it stays at 2100.
    if (sound != m_soundMs) {
        m_soundMs = sound;
        m_soundSeenAtMs = now;
    }
    return sound + std::min<int64_t>(uint32_t(now - m_soundSeenAtMs), kLongestSoundStepMs);
}

}  // namespace qeli::movie
