// The audio sink of the SDL backend: SDL's default audio device, opened on start, which pulls the
// mixer's samples from SDL's audio thread.
//   [X] 16-bit interleaved output at the mixer's rate and channel count (SDL converts if needed)
//   [ ] no choice of device; no recovery when the device is unplugged
#pragma once

#include <SDL.h>

#include "platform/backend.h"

namespace qeli::platform {

class SdlAudioSink final : public AudioSink {
public:
    ~SdlAudioSink() override { stop(); }
    bool start(const AudioFormat& format, AudioPull pull) override;
    void stop() override;

private:
    static void fill(void* self, Uint8* stream, int length);

    SDL_AudioDeviceID m_device = 0;
    AudioFormat m_format;
    AudioPull m_pull;
};

}  // namespace qeli::platform
