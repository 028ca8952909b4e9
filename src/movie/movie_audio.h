// A movie's sound on its way to the mixer: a ring channel of 44.1 kHz 16-bit stereo that the game
// thread keeps filled a little ahead of what the device has played. What has played is the movie's
// clock. Silence fills a late start and gaps in the stamps; when the device played past what was
// written, the samples it missed are dropped, so that sound and clock stay together.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "movie/movie_stream.h"
#include "sound/mixer.h"

namespace qeli::movie {

class MovieAudio {
public:
    // Null when the mixer cannot make the channel.
    static std::unique_ptr<MovieAudio> create(sound::Mixer& mixer);
    explicit MovieAudio(std::shared_ptr<sound::MixerChannel> channel) : m_channel(std::move(channel)) {}
    ~MovieAudio();

    void start() { m_channel->start(true); }
    void stop() { m_channel->stop(); }
    void setCentibels(int32_t centibels) { m_channel->setCentibels(centibels); }
    // The samples the next `feed` wants from the stream.
    size_t samplesWanted() const;
    // Writes the ring up to the lead ahead of the play position, and silence after it.
    void feed(MovieStream& stream);
    // Milliseconds of sound played since the start.
    int64_t playedMs() const;
    // Everything written has played and nothing is left to write.
    bool drained(MovieStream& stream) const;

private:
    void write(const int16_t* samples, size_t count);
    void writeSilence(size_t count);
    void skip(MovieStream& stream, size_t count);
    uint64_t playedSamples() const;

    std::shared_ptr<sound::MixerChannel> m_channel;
    uint64_t m_written = 0;  // samples
    size_t m_silence = 0;    // samples of silence still to write
    std::vector<int16_t> m_held;
    size_t m_heldOffset = 0;
    std::vector<int16_t> m_zeros;
};

}  // namespace qeli::movie
