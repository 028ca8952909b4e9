// The mixer: one channel per sound buffer, each a block of PCM bytes played once or round and round
// (a stream's ring), mixed into 44.1 kHz 16-bit stereo for the platform's audio sink. Channels of
// other rates are converted by soxr. How far a channel has played is counted in its own bytes, which
// is what the sound engine's refills and end marks go by. Each channel belongs to one of the mixer's
// lines (wave output, CD audio, MIDI), whose volume the player sets in the volume dialog and which
// scales everything on the line after the game's own volumes.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

#include "sound/pcm.h"

namespace qeli::sound {

inline constexpr int kOutputRate = 44'100;

// A mixed sum as an output sample: times 32768, rounded half away from zero, saturated to 16 bits (the
// lowest for a NaN). Inline so that the mixer's last loop needs no call per sample.
inline int16_t outputSample(float sum) {
    const float v = sum * 32768.0f;
    if (!(v >= -32768.0f)) return -32768;
    if (v >= 32767.0f) return 32767;
    const int32_t whole = int32_t(v);
    // Exact: a float minus its whole part.
    const float rest = v - float(whole);
    return int16_t(whole + (rest >= 0.5f) - (rest <= -0.5f));
}

// In the order of the volume dialog's sliders.
enum class MixerLine : uint8_t { Wave = 0, Cd = 1, Midi = 2 };
inline constexpr size_t kMixerLines = 3;

class Mixer;
struct ChannelState;

// A sound buffer. Released (and silent) when the last owner lets go.
class MixerChannel {
public:
    MixerChannel(Mixer& mixer, const PcmFormat& format, size_t size, MixerLine line);
    ~MixerChannel();
    MixerChannel(const MixerChannel&) = delete;
    MixerChannel& operator=(const MixerChannel&) = delete;

    const PcmFormat& format() const { return m_format; }
    size_t size() const { return m_size; }

    // Copies `bytes` in at `offset`, wrapping at the end.
    void write(size_t offset, std::span<const uint8_t> bytes);
    // Fills a channel that has never started straight in, without the mixer's lock (the mixer does
    // not read it before it starts): `fill` writes the first bytes of the whole buffer and says how
    // many; the rest is silence.
    void fillBeforeStart(const std::function<size_t(std::span<uint8_t>)>& fill);
    // From the current position; a looping channel wraps at its end, another stops there.
    void start(bool loop);
    void stop();
    void setCentibels(int32_t centibels);
    bool playing() const;
    // Bytes played since the channel was made.
    uint64_t playedBytes() const;

private:
    friend class Mixer;
    Mixer& m_mixer;
    PcmFormat m_format;
    size_t m_size;
    std::unique_ptr<ChannelState> m_state;
};

class Mixer {
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Null for a format the mixer cannot play or an empty buffer.
    std::shared_ptr<MixerChannel> createChannel(const PcmFormat& format, size_t size, MixerLine line = MixerLine::Wave);
    // Per mille, clamped to 0..1000 (full at first); the gain is linear in it, as a mixer's fader.
    void setLineVolume(MixerLine line, int32_t perMille);
    int32_t lineVolume(MixerLine line) const;
    // Interleaved stereo, kOutputRate; what the audio sink pulls.
    void mix(std::span<int16_t> out);

private:
    friend class MixerChannel;
    void mixChannel(ChannelState& state, const MixerChannel& channel, size_t frames);

    mutable std::mutex m_lock;
    std::vector<MixerChannel*> m_channels;
    std::array<int32_t, kMixerLines> m_lineVolumes{1000, 1000, 1000};
    std::vector<float> m_sum;
    std::vector<float> m_source;
    std::vector<float> m_converted;
};

}  // namespace qeli::sound
