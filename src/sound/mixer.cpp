#include "sound/mixer.h"

#include <soxr.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>

#include "sound/volume.h"

namespace qeli::sound {

namespace {

// Source frames converted per step: small enough for the stack of buffers, large enough to be cheap.
constexpr size_t kStepFrames = 1024;

// A source sample as the mixer sums it, in [-1, 1).
template <int Bits>
float sampleAt(const uint8_t* p) {
    if constexpr (Bits == 16) return float(int16_t(uint16_t(p[0] | p[1] << 8))) * (1.0f / 32768.0f);
    else return float(int(p[0]) - 128) * (1.0f / 128.0f);
}

void toFloats(const uint8_t* bytes, int bits, std::vector<float>& out) {
    if (bits == 16) {
        for (size_t i = 0; i < out.size(); ++i) out[i] = sampleAt<16>(bytes + 2 * i);
    } else {
        for (size_t i = 0; i < out.size(); ++i) out[i] = sampleAt<8>(bytes + i);
    }
}

// Adds converted frames to the stereo sum; a mono channel sounds on both sides.
void addFloats(const float* samples, size_t frames, size_t channels, float gain, float* sum) {
    for (size_t f = 0; f < frames; ++f) {
        float left = samples[f * channels] * gain;
        float right = channels == 2 ? samples[f * channels + 1] * gain : left;
        sum[f * 2] += left;
        sum[f * 2 + 1] += right;
    }
}

// Adds PCM frames at the output rate straight from their bytes, one loop per layout so that the
// compiler can keep each simple; the same arithmetic as converting to floats first.
template <int Bits, int Channels>
void addFramesOf(const uint8_t* bytes, size_t frames, float gain, float* sum) {
    constexpr size_t kWidth = Bits / 8;
    for (size_t f = 0; f < frames; ++f) {
        const uint8_t* frame = bytes + f * kWidth * Channels;
        float left = sampleAt<Bits>(frame) * gain;
        float right = Channels == 2 ? sampleAt<Bits>(frame + kWidth) * gain : left;
        sum[f * 2] += left;
        sum[f * 2 + 1] += right;
    }
}

void addFrames(const uint8_t* bytes, size_t frames, const PcmFormat& format, float gain, float* sum) {
    const bool stereo = format.channels == 2;
    if (format.bitsPerSample == 16) {
        stereo ? addFramesOf<16, 2>(bytes, frames, gain, sum) : addFramesOf<16, 1>(bytes, frames, gain, sum);
    } else {
        stereo ? addFramesOf<8, 2>(bytes, frames, gain, sum) : addFramesOf<8, 1>(bytes, frames, gain, sum);
    }
}

}  // namespace

struct ChannelState {
    // Left unfilled when made: the part no write reached (from `clean` on, before the first wrap) is
    // made silent as the mixer reaches it, so a short stream in a long ring writes little silence.
    std::unique_ptr<uint8_t[]> bytes;
    size_t clean = 0;
    uint8_t silence = 0;
    uint64_t played = 0;
    bool playing = false;
    bool loop = false;
    float gain = 0.0f;
    MixerLine line = MixerLine::Wave;
    soxr_t resampler = nullptr;
    ~ChannelState() { soxr_delete(resampler); }
};

MixerChannel::MixerChannel(Mixer& mixer, const PcmFormat& format, size_t size, MixerLine line)
    : m_mixer(mixer), m_format(format), m_size(size), m_state(std::make_unique<ChannelState>()) {
    m_state->bytes = std::make_unique_for_overwrite<uint8_t[]>(size);
    m_state->line = line;
    m_state->silence = format.bitsPerSample == 8 ? 0x80 : 0;
    if (format.sampleRate != kOutputRate) {
        soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
        soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        m_state->resampler = soxr_create(format.sampleRate, kOutputRate, unsigned(format.channels), nullptr, &io,
                                         &quality, nullptr);
    }
    std::lock_guard lock(m_mixer.m_lock);
    m_mixer.m_channels.push_back(this);
}

MixerChannel::~MixerChannel() {
    std::lock_guard lock(m_mixer.m_lock);
    std::erase(m_mixer.m_channels, this);
}

void MixerChannel::write(size_t offset, std::span<const uint8_t> bytes) {
    std::lock_guard lock(m_mixer.m_lock);
    ChannelState& state = *m_state;
    for (size_t done = 0; done < bytes.size();) {
        size_t at = (offset + done) % m_size;
        size_t part = std::min(bytes.size() - done, m_size - at);
        if (at > state.clean) std::fill(state.bytes.get() + state.clean, state.bytes.get() + at, state.silence);
        std::copy_n(bytes.data() + done, part, state.bytes.get() + at);
        state.clean = std::max(state.clean, at + part);
        done += part;
    }
}

void MixerChannel::fillBeforeStart(const std::function<size_t(std::span<uint8_t>)>& fill) {
    assert(!playing() && playedBytes() == 0);
    size_t filled = std::min(fill({m_state->bytes.get(), m_size}), m_size);
    std::lock_guard lock(m_mixer.m_lock);
    m_state->clean = filled;
}

void MixerChannel::start(bool loop) {
    std::lock_guard lock(m_mixer.m_lock);
    m_state->loop = loop;
    m_state->playing = loop || m_state->played < m_size;
}

void MixerChannel::stop() {
    std::lock_guard lock(m_mixer.m_lock);
    m_state->playing = false;
}

void MixerChannel::setCentibels(int32_t centibels) {
    std::lock_guard lock(m_mixer.m_lock);
    m_state->gain = gainOf(centibels);
}

bool MixerChannel::playing() const {
    std::lock_guard lock(m_mixer.m_lock);
    return m_state->playing;
}

uint64_t MixerChannel::playedBytes() const {
    std::lock_guard lock(m_mixer.m_lock);
    return m_state->played;
}

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

std::shared_ptr<MixerChannel> Mixer::createChannel(const PcmFormat& format, size_t size, MixerLine line) {
    if (!format.playable() || size < size_t(format.blockAlign())) return nullptr;
    size -= size % size_t(format.blockAlign());
    auto channel = std::make_shared<MixerChannel>(*this, format, size, line);
    if (format.sampleRate != kOutputRate && !channel->m_state->resampler) return nullptr;
    return channel;
}

void Mixer::setLineVolume(MixerLine line, int32_t perMille) {
    std::lock_guard lock(m_lock);
    m_lineVolumes[size_t(line)] = std::clamp(perMille, 0, 1000);
}

int32_t Mixer::lineVolume(MixerLine line) const {
    std::lock_guard lock(m_lock);
    return m_lineVolumes[size_t(line)];
}

void Mixer::mix(std::span<int16_t> out) {
    std::lock_guard lock(m_lock);
    size_t frames = out.size() / 2;
    m_sum.assign(frames * 2, 0.0f);
    for (MixerChannel* channel : m_channels)
        if (channel->m_state->playing) mixChannel(*channel->m_state, *channel, frames);
    for (size_t i = 0; i < frames * 2; ++i) out[i] = outputSample(m_sum[i]);
    std::fill(out.begin() + ptrdiff_t(frames * 2), out.end(), int16_t(0));
}

// Reads source frames from the play position and adds them to the sum with the channel's gain and
// its line's volume; frames of another rate go through the converter first (as floats). Positions
// advance by what the converter really took, so the played count stays exact.
void Mixer::mixChannel(ChannelState& state, const MixerChannel& channel, size_t frames) {
    const PcmFormat& format = channel.format();
    const size_t block = size_t(format.blockAlign());
    const size_t channels = size_t(format.channels);
    const float gain = state.gain * float(m_lineVolumes[size_t(state.line)]) / 1000.0f;
    size_t produced = 0;
    while (produced < frames && state.playing) {
        size_t position = size_t(state.played % channel.size());
        size_t available = (channel.size() - position) / block;
        size_t wanted = frames - produced;
        if (state.resampler) wanted = size_t(std::ceil(double(wanted) * format.sampleRate / kOutputRate));
        size_t count = std::clamp<size_t>(wanted, 1, std::min(available, kStepFrames));
        if (size_t end = position + count * block; end > state.clean) {
            std::fill(state.bytes.get() + state.clean, state.bytes.get() + end, state.silence);
            state.clean = end;
        }
        const uint8_t* bytes = state.bytes.get() + position;
        // What a ring holds was written seconds before: asking for all the piece's cache lines at
        // once lets their misses overlap.
        for (size_t at = 0; at < count * block; at += 64) __builtin_prefetch(bytes + at);
        float* sum = m_sum.data() + produced * 2;
        size_t taken = count, made = count;
        if (state.resampler) {
            m_source.resize(count * channels);
            toFloats(bytes, format.bitsPerSample, m_source);
            m_converted.resize((frames - produced) * channels);
            soxr_process(state.resampler, m_source.data(), count, &taken, m_converted.data(), frames - produced, &made);
            made = std::min(made, frames - produced);
            addFloats(m_converted.data(), made, channels, gain, sum);
        } else {
            addFrames(bytes, count, format, gain, sum);
        }
        produced += made;
        state.played += taken * block;
        if (!state.loop && state.played >= channel.size()) state.playing = false;
        if (taken == 0 && made == 0) break;
    }
}

}  // namespace qeli::sound
