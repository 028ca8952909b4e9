/*
 * Builds audio fixture files entirely in memory. flacBytes passes 16-bit samples to libFLAC, whose
 * write callback appends each encoded chunk to a vector. mp3Bytes runs LAME into a buffer sized
 * before encoding and trims it to the bytes written. midiBytes assembles a one-track Standard MIDI
 * File by hand from big-endian header fields and variable-length delta times.
 */
#include "support/music_writer.h"

#include <FLAC/stream_encoder.h>
#include <lame/lame.h>

namespace qeli::testing {

namespace {

// libFLAC's write callback: `out` is the client-data pointer given at init, the vector being
// filled, and every chunk is reported as written.
FLAC__StreamEncoderWriteStatus appendBytes(const FLAC__StreamEncoder*, const FLAC__byte buffer[], size_t bytes,
                                           uint32_t, uint32_t, void* out) {
    auto& file = *static_cast<std::vector<uint8_t>*>(out);
    file.insert(file.end(), buffer, buffer + bytes);
    return FLAC__STREAM_ENCODER_WRITE_STATUS_OK;
}

// Most significant byte first, as MIDI header fields are stored; only the low `bytes` bytes of
// `value` are written.
void putBigEndian(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(uint8_t(value >> (8 * i)));
}

// A MIDI variable-length number: 7 bits a byte, with the high bit set on every byte but the last.
// For example 480 (0x1E0) splits into 0x60 then 0x03 and is emitted as 0x83 0x60. The limit of
// four groups keeps only the low 28 bits.
void putVarLen(std::vector<uint8_t>& out, uint32_t value) {
    uint8_t groups[4];
    int count = 0;
    do {
        groups[count++] = uint8_t(value & 0x7F);
        value >>= 7;
    } while (value && count < 4);
    while (count-- > 0) out.push_back(uint8_t(groups[count] | (count > 0 ? 0x80 : 0)));
}

}  // namespace

std::vector<uint8_t> flacBytes(int channels, int rate, const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    FLAC__stream_encoder_set_channels(encoder, uint32_t(channels));
    FLAC__stream_encoder_set_bits_per_sample(encoder, 16);
    FLAC__stream_encoder_set_sample_rate(encoder, uint32_t(rate));
    FLAC__stream_encoder_init_stream(encoder, appendBytes, nullptr, nullptr, nullptr, &out);
    // libFLAC takes 32-bit samples, so each 16-bit sample is widened into its own copy.
    std::vector<FLAC__int32> wide(samples.begin(), samples.end());
    // The count is of frames, not samples: 2000 interleaved stereo samples make 1000 frames.
    FLAC__stream_encoder_process_interleaved(encoder, wide.data(), uint32_t(samples.size() / size_t(channels)));
    FLAC__stream_encoder_finish(encoder);
    FLAC__stream_encoder_delete(encoder);
    return out;
}

std::vector<uint8_t> mp3Bytes(int rate, const std::vector<int16_t>& samples) {
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, rate);
    lame_set_out_samplerate(lame, rate);
    lame_set_num_channels(lame, 2);
    lame_set_brate(lame, 128);
    lame_set_bWriteVbrTag(lame, 0);
    lame_init_params(lame);
    // LAME's worst-case output for the samples (1.25 x samples + 7200), plus another 7200 bytes
    // for what the flush adds.
    std::vector<uint8_t> out(samples.size() * 5 / 4 + 7200 + 7200);
    // The encoder takes a non-const pointer, so it gets a copy rather than the caller's samples.
    std::vector<int16_t> copy(samples);
    int frames = int(samples.size() / 2);
    int written = lame_encode_buffer_interleaved(lame, copy.data(), frames, out.data(), int(out.size()));
    // The flush writes its final frames into the space left after the bytes already encoded.
    written += lame_encode_flush(lame, out.data() + written, int(out.size()) - written);
    lame_close(lame);
    out.resize(size_t(written));
    return out;
}

std::vector<uint8_t> midiBytes(int note, int ms) {
    std::vector<uint8_t> track;
    // At 480 ticks a quarter and 500 ms a quarter (120 beats a minute), 1000 ms becomes 960 ticks.
    uint32_t ticks = uint32_t(ms) * 480 / 500;
    if (note >= 0) {
        // At delta 0: a program change to program 0 on channel 0, then a note-on at velocity 100.
        track.insert(track.end(), {0x00, 0xC0, 0x00, 0x00, 0x90, uint8_t(note), 100});
        putVarLen(track, ticks);
        track.insert(track.end(), {0x80, uint8_t(note), 0});
        // After a note the end of track follows the note-off at once; for silence the whole length
        // is the end-of-track's delta time.
        ticks = 0;
    }
    putVarLen(track, ticks);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});
    std::vector<uint8_t> out{'M', 'T', 'h', 'd'};
    // Header chunk: length 6, format 0, one track, 480 ticks a quarter.
    putBigEndian(out, 6, 4);
    putBigEndian(out, 0, 2);
    putBigEndian(out, 1, 2);
    putBigEndian(out, 480, 2);
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    putBigEndian(out, uint32_t(track.size()), 4);
    out.insert(out.end(), track.begin(), track.end());
    return out;
}

}  // namespace qeli::testing
