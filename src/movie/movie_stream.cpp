/*
 * Runs the decoder on its own thread into a picture queue and a sample queue under one mutex, with
 * one condition variable notified on every change. The thread decodes while roomLeft allows; the
 * game thread waits with waitFor and takes with takePicture and takeSamples, each take waking the
 * decoder. The destructor sets m_stop and joins the thread.
 */
#include "movie/movie_stream.h"

#include <algorithm>
#include <variant>

namespace qeli::movie {

// A limit of zero is raised to 1; the thread starts last, after the members it reads are set.
MovieStream::MovieStream(std::unique_ptr<MovieDecoder> decoder, size_t picturesQueued, size_t audioSamplesQueued)
    : m_decoder(std::move(decoder)),
      m_picturesQueued(std::max<size_t>(picturesQueued, 1)),
      m_samplesQueued(audioSamplesQueued),
      m_thread([this] { decode(); }) {}

MovieStream::~MovieStream() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

namespace {

constexpr size_t kStarvedFactor = 4;

}  // namespace

bool MovieStream::roomLeft() const {
    const size_t pictures = m_pictures.size();
    // Example: with a limit of 8 pictures and the player waiting for samples not yet queued, the
    // decoder may go on until 32 pictures are queued.
    const bool starvedOfSound = m_samples < m_wantedSamples;
    const bool starvedOfPictures = m_wantsPicture && pictures == 0;
    const bool pictureRoom =
        pictures < m_picturesQueued || (starvedOfSound && pictures < m_picturesQueued * kStarvedFactor);
    const bool soundRoom =
        m_samples < m_samplesQueued || (starvedOfPictures && m_samples < m_samplesQueued * kStarvedFactor);
    return pictureRoom && soundRoom;
}

// The decoding thread: decodes outside the lock, queues under it, and rests while a queue is full
// (it looks before decoding, so once there is no room nothing more comes until the player takes or
// waits for something).
void MovieStream::decode() {
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stop || roomLeft(); });
            if (m_stop) return;
        }
        DecodedItem item = m_decoder->next();
        std::lock_guard lock(m_mutex);
        if (auto* picture = std::get_if<VideoPicture>(&item)) {
            m_pictures.push_back(std::move(*picture));
        } else if (auto* audio = std::get_if<AudioSamples>(&item)) {
            m_samples += audio->samples.size();
            m_audio.push_back(std::move(*audio));
        } else {
            // Anything other than a picture or samples marks the end, waking waitFor.
            m_ended = true;
            m_changed.notify_all();
            return;
        }
        m_changed.notify_all();
    }
}

void MovieStream::waitFor(size_t samples, bool picture) {
    std::unique_lock lock(m_mutex);
    m_wantedSamples = samples;
    m_wantsPicture = picture;
    m_changed.notify_all();
    // Also returns when no room is left, as the decoder then rests until something is taken.
    m_changed.wait(lock, [&] {
        return m_ended || !roomLeft() || ((!picture || !m_pictures.empty()) && m_samples >= samples);
    });
    // Clearing the wish drops roomLeft back to the normal limits.
    m_wantedSamples = 0;
    m_wantsPicture = false;
}

std::optional<int64_t> MovieStream::nextPictureTime() {
    std::lock_guard lock(m_mutex);
    if (m_pictures.empty()) return std::nullopt;
    return m_pictures.front().timeMs;
}

std::optional<VideoPicture> MovieStream::takePicture() {
    std::optional<VideoPicture> picture;
    {
        std::lock_guard lock(m_mutex);
        if (m_pictures.empty()) return std::nullopt;
        picture = std::move(m_pictures.front());
        m_pictures.pop_front();
    }
    // Notified outside the lock; a freed slot can wake the resting decoder.
    m_changed.notify_all();
    return picture;
}

std::vector<int16_t> MovieStream::takeSamples(size_t most, std::optional<int64_t>& blockTimeMs) {
    std::vector<int16_t> taken;
    {
        std::lock_guard lock(m_mutex);
        blockTimeMs.reset();
        if (m_audio.empty()) return taken;
        AudioSamples& block = m_audio.front();
        // A block's time is given only when taking starts at its first sample.
        if (m_firstBlockOffset == 0) blockTimeMs = block.timeMs;
        const size_t count = std::min(most, block.samples.size() - m_firstBlockOffset);
        const auto from = block.samples.begin() + ptrdiff_t(m_firstBlockOffset);
        taken.assign(from, from + ptrdiff_t(count));
        // Example: a 1000-sample block at offset 600, asked for 1024, gives 400 samples, pops the
        // block and resets the offset.
        m_firstBlockOffset += count;
        m_samples -= count;
        if (m_firstBlockOffset == block.samples.size()) {
            m_audio.pop_front();
            m_firstBlockOffset = 0;
        }
    }
    m_changed.notify_all();
    return taken;
}

bool MovieStream::finished() {
    std::lock_guard lock(m_mutex);
    return m_ended && m_pictures.empty() && m_audio.empty();
}

}  // namespace qeli::movie
