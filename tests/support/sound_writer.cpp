/*
 * Builds sound fixtures and drives the mixer in tests. wavBytes and levelWav lay out RIFF WAVE
 * files by hand, and levelRuns reads 16-bit stereo PCM back as runs of equal left-channel values.
 * sineOgg streams a sine through libvorbisenc into Ogg pages. SoundRig appends mixer output to
 * `captured` in 10 ms pieces and ticks the sound manager every 100 ms of total elapsed time.
 */
#include "support/sound_writer.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>

namespace qeli::testing {

namespace {

void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

void putText(std::vector<uint8_t>& out, const char* text) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(text[i]));
}

void appendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> wavBytes(int channels, int rate, int bits, const std::vector<int16_t>& samples) {
    // Bytes per sample: 16 bits gives 2 and 8 bits gives 1. For 8-bit files only the low byte of
    // each given sample is stored.
    uint32_t bytesPerSample = uint32_t(bits / 8);
    uint32_t dataBytes = uint32_t(samples.size()) * bytesPerSample;
    std::vector<uint8_t> out;
    putText(out, "RIFF");
    // The RIFF size counts everything after its own field: 4 bytes of "WAVE", 24 of fmt chunk and
    // 8 of data header, plus the data.
    putLe(out, 36 + dataBytes, 4);
    putText(out, "WAVE");
    putText(out, "fmt ");
    putLe(out, 16, 4);
    // Format tag 1 is plain PCM, in a 16-byte fmt chunk.
    putLe(out, 1, 2);
    putLe(out, uint32_t(channels), 2);
    putLe(out, uint32_t(rate), 4);
    // Byte rate and then block align: 44100 Hz stereo 16-bit gives 176400 and 4.
    putLe(out, uint32_t(rate * channels) * bytesPerSample, 4);
    putLe(out, uint32_t(channels) * bytesPerSample, 2);
    putLe(out, uint32_t(bits), 2);
    putText(out, "data");
    putLe(out, dataBytes, 4);
    for (int16_t s : samples) putLe(out, uint32_t(uint16_t(s)), int(bytesPerSample));
    return out;
}

std::vector<std::pair<int16_t, int>> levelRuns(const std::vector<uint8_t>& pcm) {
    std::vector<std::pair<int16_t, int>> runs;
    // Each 16-bit stereo frame takes 4 bytes; only the left sample is read.
    const size_t frames = pcm.size() / 4;
    size_t start = 0;
    auto left = [&](size_t f) { return int16_t(pcm[f * 4] | pcm[f * 4 + 1] << 8); };
    // The pass at f == frames closes the last run. Durations are truncated: 441 frames give 10 ms
    // and 440 frames give 9.
    for (size_t f = 1; f <= frames; ++f) {
        if (f < frames && left(f) == left(start)) continue;
        runs.emplace_back(left(start), int((f - start) * 1000 / 44'100));
        start = f;
    }
    return runs;
}

std::vector<uint8_t> levelWav(int16_t level, int ms) {
    // Two samples a frame: 100 ms gives 4410 frames, which is 8820 samples.
    return wavBytes(2, 44'100, 16, std::vector<int16_t>(size_t(44'100 * ms / 1000) * 2, level));
}

std::vector<uint8_t> sineOgg(int rate, double hz, double amplitude, int ms) {
    vorbis_info info;
    vorbis_info_init(&info);
    // One channel, variable bit rate at quality 0.4.
    vorbis_encode_init_vbr(&info, 1, rate, 0.4f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    ogg_stream_packetin(&stream, &codeHeader);
    std::vector<uint8_t> out;
    ogg_page page;
    while (ogg_stream_flush(&stream, &page)) appendPage(out, page);
    int frames = rate * ms / 1000;
    // After the last chunk the loop runs once more with count 0. vorbis_analysis_wrote(0) marks
    // the end of the stream, and done then steps past frames.
    for (int done = 0; done <= frames;) {
        int count = std::min(1024, frames - done);
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i)
                buffer[0][i] = float(amplitude * std::sin(2 * M_PI * hz * (done + i) / rate));
        }
        vorbis_analysis_wrote(&dsp, count);
        done += count > 0 ? count : 1;
        // Finished blocks become packets and then full pages, each appended as soon as it is
        // complete.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page)) appendPage(out, page);
            }
        }
    }
    while (ogg_stream_flush(&stream, &page)) appendPage(out, page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// Whole 10 ms pieces, so a request of 25 ms mixes 30. Each piece appends kOutputRate / 100 stereo
// frames (2 samples each) and mixes into them. The 100 ms tick follows the total elapsed time, so
// it also lands correctly across several calls.
void SoundRig::run(uint32_t ms) {
    constexpr uint32_t kPieceMs = 10;
    for (uint32_t done = 0; done < ms; done += kPieceMs) {
        size_t at = captured.size();
        captured.resize(at + size_t(sound::kOutputRate / 100) * 2);
        mixer.mix(std::span(captured).subspan(at));
        m_elapsedMs += kPieceMs;
        if (m_elapsedMs % 100 == 0) manager.tick(100);
    }
}

double SoundRig::level(uint32_t fromMs, uint32_t toMs) const {
    // Milliseconds become frame indices, and left samples sit at even indices of `captured`; at()
    // throws when the range runs past what has been mixed.
    size_t from = size_t(fromMs) * sound::kOutputRate / 1000, to = size_t(toMs) * sound::kOutputRate / 1000;
    double sum = 0;
    for (size_t f = from; f < to; ++f) sum += captured.at(f * 2);
    return sum / double(to - from);
}

}  // namespace qeli::testing
