#include "sound/mixer.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>

#include "sound/volume.h"

namespace qeli::sound {

namespace {

// Source frames converted per step: small enough for the stack of buffers, large enough to be cheap.
constexpr size_t kStepFrames = 1024;

}  // namespace

struct ChannelState {
    std::vector<uint8_t> bytes;
    uint64_t played = 0;
    bool playing = false;
    bool loop = false;
    float gain = 0.0f;
    soxr_t resampler = nullptr;
    ~ChannelState() { soxr_delete(resampler); }
};

MixerChannel::MixerChannel(Mixer& mixer, const PcmFormat& format, size_t size)
    : m_mixer(mixer), m_format(format), m_size(size), m_state(std::make_unique<ChannelState>()) {
    m_state->bytes.assign(size, format.bitsPerSample == 8 ? 0x80 : 0);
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
    auto& buffer = m_state->bytes;
    for (size_t done = 0; done < bytes.size();) {
        size_t at = (offset + done) % m_size;
        size_t part = std::min(bytes.size() - done, m_size - at);
        std::copy_n(bytes.data() + done, part, buffer.data() + at);
        done += part;
    }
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

std::shared_ptr<MixerChannel> Mixer::createChannel(const PcmFormat& format, size_t size) {
    if (!format.playable() || size < size_t(format.blockAlign())) return nullptr;
    size -= size % size_t(format.blockAlign());
    auto channel = std::make_shared<MixerChannel>(*this, format, size);
    if (format.sampleRate != kOutputRate && !channel->m_state->resampler) return nullptr;
    return channel;
}

void Mixer::mix(std::span<int16_t> out) {
    std::lock_guard lock(m_lock);
    size_t frames = out.size() / 2;
    m_sum.assign(frames * 2, 0.0f);
    for (MixerChannel* channel : m_channels)
        if (channel->m_state->playing) mixChannel(*channel->m_state, *channel, frames);
    for (size_t i = 0; i < frames * 2; ++i)
        out[i] = int16_t(std::clamp(std::lround(m_sum[i] * 32768.0f), -32768L, 32767L));
    std::fill(out.begin() + ptrdiff_t(frames * 2), out.end(), int16_t(0));
}

// Reads source frames from the play position into m_source (as floats), converts them to the output
// rate when needed, and adds them to the sum with the channel's gain. Positions advance by what the
// converter really took, so the played count stays exact.
void Mixer::mixChannel(ChannelState& state, const MixerChannel& channel, size_t frames) {
    const PcmFormat& format = channel.format();
    const size_t block = size_t(format.blockAlign());
    const size_t channels = size_t(format.channels);
    const int bits = format.bitsPerSample;
    size_t produced = 0;
    while (produced < frames && state.playing) {
        size_t position = size_t(state.played % channel.size());
        size_t available = (channel.size() - position) / block;
        size_t wanted = frames - produced;
        if (state.resampler) wanted = size_t(std::ceil(double(wanted) * format.sampleRate / kOutputRate));
        size_t count = std::clamp<size_t>(wanted, 1, std::min(available, kStepFrames));
        m_source.resize(count * channels);
        const uint8_t* bytes = state.bytes.data() + position;
        if (bits == 16) {
            for (size_t i = 0; i < count * channels; ++i)
                m_source[i] = float(int16_t(uint16_t(bytes[2 * i] | bytes[2 * i + 1] << 8))) * (1.0f / 32768.0f);
        } else {
            for (size_t i = 0; i < count * channels; ++i) m_source[i] = float(int(bytes[i]) - 128) * (1.0f / 128.0f);
        }
        size_t taken = count, made = count;
        const float* samples = m_source.data();
        if (state.resampler) {
            m_converted.resize((frames - produced) * channels);
            soxr_process(state.resampler, m_source.data(), count, &taken, m_converted.data(), frames - produced, &made);
            samples = m_converted.data();
        }
        made = std::min(made, frames - produced);
        for (size_t f = 0; f < made; ++f) {
            float left = samples[f * channels] * state.gain;
            float right = channels == 2 ? samples[f * channels + 1] * state.gain : left;
            m_sum[(produced + f) * 2] += left;
            m_sum[(produced + f) * 2 + 1] += right;
        }
        produced += made;
        state.played += taken * block;
        if (!state.loop && state.played >= channel.size()) state.playing = false;
        if (taken == 0 && made == 0) break;
    }
}

}  // namespace qeli::sound
