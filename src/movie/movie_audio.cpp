#include "movie/movie_audio.h"

#include <algorithm>
#include <span>

namespace qeli::movie {

namespace {

// Counts are of samples, two to a stereo frame, so they stay even.
constexpr size_t kRate = sound::kOutputRate;
constexpr size_t kRingSamples = kRate * 2;        // one second of stereo
constexpr size_t kLeadSamples = kRate * 2 * 3 / 10;  // written ahead of the play position
constexpr size_t kGuardSamples = kRate * 2 * 3 / 10; // silence after that, should the writer be late
// A stamp this far after the sound written so far is a gap in the sound, filled with silence.
constexpr int64_t kGapMs = 40;

size_t samplesOfMs(int64_t ms) { return size_t(ms) * kRate / 1000 * 2; }

}  // namespace

std::unique_ptr<MovieAudio> MovieAudio::create(sound::Mixer& mixer) {
    const sound::PcmFormat format{2, int(kRate), 16};
    auto channel = mixer.createChannel(format, kRingSamples * 2);
    if (!channel) return nullptr;
    return std::make_unique<MovieAudio>(std::move(channel));
}

MovieAudio::~MovieAudio() { m_channel->stop(); }

uint64_t MovieAudio::playedSamples() const { return m_channel->playedBytes() / 2; }

int64_t MovieAudio::playedMs() const { return int64_t(playedSamples() / 2 * 1000 / kRate); }

size_t MovieAudio::samplesWanted() const {
    const uint64_t target = playedSamples() + kLeadSamples;
    const uint64_t ready = m_written + m_silence + (m_held.size() - m_heldOffset);
    return target > ready ? size_t(target - ready) : 0;
}

void MovieAudio::write(const int16_t* samples, size_t count) {
    const size_t at = size_t(m_written % kRingSamples) * 2;
    m_channel->write(at, {reinterpret_cast<const uint8_t*>(samples), count * 2});
    m_written += count;
}

void MovieAudio::writeSilence(size_t count) {
    m_zeros.assign(count, 0);
    write(m_zeros.data(), count);
}

// The device played `count` samples it had not been given: as many are dropped from what comes.
void MovieAudio::skip(MovieStream& stream, size_t count) {
    m_written += count;
    const size_t silence = std::min(count, m_silence);
    m_silence -= silence;
    count -= silence;
    const size_t held = std::min(count, m_held.size() - m_heldOffset);
    m_heldOffset += held;
    count -= held;
    std::optional<int64_t> blockTime;
    while (count > 0) {
        const size_t dropped = stream.takeSamples(count, blockTime).size();
        if (dropped == 0) break;
        count -= dropped;
    }
}

void MovieAudio::feed(MovieStream& stream) {
    const uint64_t played = playedSamples();
    if (played > m_written) skip(stream, size_t(played - m_written));
    const uint64_t target = played + kLeadSamples;
    while (m_written < target) {
        const size_t room = size_t(target - m_written);
        if (m_silence > 0) {
            const size_t count = std::min(room, m_silence);
            writeSilence(count);
            m_silence -= count;
        } else if (m_heldOffset < m_held.size()) {
            const size_t count = std::min(room, m_held.size() - m_heldOffset);
            write(m_held.data() + m_heldOffset, count);
            m_heldOffset += count;
        } else {
            std::optional<int64_t> blockTime;
            m_held = stream.takeSamples(room, blockTime);
            m_heldOffset = 0;
            if (m_held.empty()) break;
            const int64_t writtenMs = int64_t(m_written / 2 * 1000 / kRate);
            if (blockTime && *blockTime > writtenMs + kGapMs)
                m_silence = samplesOfMs(std::min(*blockTime - writtenMs, kLongestGapMs));
        }
    }
    // Silence after the written sound, so that a late writer lets the device play nothing rather
    // than what the ring held a second ago.
    const size_t at = size_t(m_written % kRingSamples) * 2;
    m_zeros.assign(kGuardSamples, 0);
    m_channel->write(at, {reinterpret_cast<const uint8_t*>(m_zeros.data()), kGuardSamples * 2});
}

bool MovieAudio::drained(MovieStream& stream) const {
    return m_silence == 0 && m_heldOffset == m_held.size() && stream.finished() && playedSamples() >= m_written;
}

}  // namespace qeli::movie
