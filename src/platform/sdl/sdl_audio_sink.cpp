/*
 * Plays the mixer's output through SDL's default audio device: start stops any earlier device,
 * opens one for native 16-bit samples and unpauses it. SDL then calls fill on its audio thread,
 * which hands each buffer to the pull function.
 */
#include "platform/sdl/sdl_audio_sink.h"

#include <cstdio>

namespace qeli::platform {

bool SdlAudioSink::start(const AudioFormat& format, AudioPull pull) {
    stop();
    if (format.sampleRate <= 0 || format.channels <= 0 || !pull) return false;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "qeli: no audio device: %s\n", SDL_GetError());
        return false;
    }
    m_format = format;
    m_pull = std::move(pull);
    SDL_AudioSpec wanted{};
    wanted.freq = format.sampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(format.channels);
    wanted.samples = 1024;
    wanted.callback = fill;
    wanted.userdata = this;
    // With allowed changes 0, SDL converts from the wanted format itself.
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (m_device == 0) {
        std::fprintf(stderr, "qeli: cannot open the audio device: %s\n", SDL_GetError());
        // Undoes the SDL_InitSubSystem of this start.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_pull = nullptr;
        return false;
    }
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

// Closing the device waits for its callback to return.
void SdlAudioSink::stop() {
    if (m_device == 0) return;
    SDL_CloseAudioDevice(m_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_device = 0;
    m_pull = nullptr;
}

void SdlAudioSink::fill(void* self, Uint8* stream, int length) {
    auto* sink = static_cast<SdlAudioSink*>(self);
    // length counts bytes: a 4096-byte buffer gives 2048 interleaved samples.
    sink->m_pull(std::span<int16_t>(reinterpret_cast<int16_t*>(stream), static_cast<size_t>(length) / sizeof(int16_t)));
}

}  // namespace qeli::platform
