// Decoding and presenting movies as MoviePlay does (demuxing and decoding, scaling to the game's
// size, the sound converted for the mixer, each picture copied into the frame), beside decoding the
// same file with libavcodec alone as `ffmpeg -f null` would. "core%" is the share of one core that
// playing in real time takes.
#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>

#include "graphics/surface.h"
#include "movie/movie_decoder.h"
#include "support/movie_writer.h"

namespace {

// The length of each generated movie, and the duration reportCore measures against. At 30 frames
// per second it gives 120 frames.
constexpr int kSeconds = 4;

// Holds the whole encoded file in memory, together with the size the decoder is asked to scale its
// pictures to.
struct BenchMovie {
    std::vector<uint8_t> bytes;
    int32_t gameWidth;
    int32_t gameHeight;
};

// Writes the movie to a temporary file, aborting if that fails, then reads it back into memory and
// deletes the file. The benchmarks then never touch the disk.
BenchMovie makeMovie(qeli::testing::MovieRecipe recipe, int32_t gameWidth, int32_t gameHeight) {
    recipe.busy = true;
    recipe.frames = recipe.framesPerSecond * kSeconds;
    recipe.bitRate = 4'000'000;
    const auto path = std::filesystem::temp_directory_path() / "qeli-bench-movie";
    if (!qeli::testing::writeMovie(recipe, path.string())) std::abort();
    std::ifstream in(path, std::ios::binary);
    BenchMovie movie{{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}, gameWidth, gameHeight};
    std::filesystem::remove(path);
    return movie;
}

// Built on first use and kept for the process, so the play and reference runs decode the very same
// bytes.
const BenchMovie& mpeg2() {
    static const BenchMovie movie = [] {
        qeli::testing::MovieRecipe recipe;
        recipe.container = "vob";
        recipe.video = "mpeg2video";
        recipe.width = 640;
        recipe.height = 480;
        recipe.framesPerSecond = 30;
        return makeMovie(recipe, 640, 480);
    }();
    return movie;
}

const BenchMovie& h264() {
    static const BenchMovie movie = [] {
        qeli::testing::MovieRecipe recipe;
        recipe.container = "mp4";
        recipe.video = "libx264";
        recipe.audio = "aac";
        recipe.width = 1280;
        recipe.height = 720;
        recipe.framesPerSecond = 30;
        return makeMovie(recipe, 1280, 720);
    }();
    return movie;
}

// An inverted rate gives elapsed time divided by iterations × kSeconds / 100, which is the
// percentage of the movie's length spent on it. For example, 10 iterations of a 4 s movie in 8 s
// gives 100 × 8 / 40 = 20%.
void reportCore(benchmark::State& state) {
    state.counters["core%"] =
        benchmark::Counter(double(state.iterations()) * kSeconds / 100, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The decoder is opened anew in every iteration, so opening and probing are timed along with
// decoding. The frame surface is reused across iterations.
void playMovie(benchmark::State& state, const BenchMovie& movie) {
    qeli::graphics::Surface frame;
    frame.create(movie.gameWidth, movie.gameHeight);
    for (auto _ : state) {
        auto decoder = qeli::movie::MovieDecoder::open(qeli::movie::memorySource(movie.bytes), movie.gameWidth,
                                                       movie.gameHeight, true);
        for (;;) {
            auto item = (*decoder)->next();
            // Every item is pulled until EndOfMovie. Items that are not pictures, such as sound,
            // are decoded and dropped.
            if (std::holds_alternative<qeli::movie::EndOfMovie>(item)) break;
            if (auto* picture = std::get_if<qeli::movie::VideoPicture>(&item)) {
                // Picture row y goes into frame row height − 1 − y, so the frame's rows run
                // bottom-up. Each copy takes width pixels from a packed picture, which relies on
                // the decoder having scaled to gameWidth.
                for (int32_t y = 0; y < frame.height(); ++y)
                    std::copy_n(picture->pixels.data() + size_t(y) * size_t(frame.width()), frame.width(),
                                frame.colourRow(frame.height() - 1 - y));
            }
        }
        benchmark::DoNotOptimize(frame.colourRow(0));
    }
    reportCore(state);
}

// Borrows the movie's bytes by reference. position is the offset of the next unread byte, shared
// by the read and seek callbacks.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t position = 0;
};

// The AVIO read callback copies at most size bytes and returns AVERROR_EOF once nothing is left.
// For example, with 100 bytes remaining and size 32768 it returns 100.
int readBytes(void* opaque, uint8_t* buffer, int size) {
    auto& reader = *static_cast<Reader*>(opaque);
    const size_t count = std::min(size_t(size), reader.bytes.size() - reader.position);
    if (count == 0) return AVERROR_EOF;
    std::copy_n(reader.bytes.data() + reader.position, count, buffer);
    reader.position += count;
    return int(count);
}

// MP4 keeps its index at the end: the reader seeks as the engine's does.
int64_t seekBytes(void* opaque, int64_t offset, int whence) {
    // AVSEEK_FORCE is cleared before whence is examined. AVSEEK_SIZE reports the length without
    // moving. A target outside 0..size returns EINVAL and leaves position as it was. For example,
    // SEEK_END with offset −8 on 1000 bytes moves to 992.
    auto& reader = *static_cast<Reader*>(opaque);
    const auto size = int64_t(reader.bytes.size());
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE) return size;
    const int64_t base = whence == SEEK_CUR ? int64_t(reader.position) : whence == SEEK_END ? size : 0;
    if (base + offset < 0 || base + offset > size) return AVERROR(EINVAL);
    reader.position = size_t(base + offset);
    return base + offset;
}

// Every stream decoded, nothing converted: what `ffmpeg -i FILE -f null -` does.
void decodeOnly(benchmark::State& state, const BenchMovie& movie) {
    for (auto _ : state) {
        Reader reader{movie.bytes};
        auto* buffer = static_cast<uint8_t*>(av_malloc(32768));
        // A 32 KiB read-only context (write flag 0, no write callback) over the in-memory reader,
        // attached to the format context before it opens.
        AVIOContext* io = avio_alloc_context(buffer, 32768, 0, &reader, readBytes, nullptr, seekBytes);
        AVFormatContext* format = avformat_alloc_context();
        format->pb = io;
        avformat_open_input(&format, nullptr, nullptr, nullptr);
        avformat_find_stream_info(format, nullptr);
        std::vector<AVCodecContext*> codecs(format->nb_streams, nullptr);
        for (unsigned i = 0; i < format->nb_streams; ++i) {
            const AVCodec* codec = avcodec_find_decoder(format->streams[i]->codecpar->codec_id);
            codecs[i] = avcodec_alloc_context3(codec);
            avcodec_parameters_to_context(codecs[i], format->streams[i]->codecpar);
            // One thread per decoder, so the time measured is single-core work, which is what the
            // core% counter expresses.
            codecs[i]->thread_count = 1;
            avcodec_open2(codecs[i], codec, nullptr);
        }
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        // Takes every frame the decoder has ready and discards it, so no conversion or copying is
        // timed.
        auto drain = [&](AVCodecContext* codec) {
            while (avcodec_receive_frame(codec, frame) >= 0) av_frame_unref(frame);
        };
        while (av_read_frame(format, packet) >= 0) {
            avcodec_send_packet(codecs[size_t(packet->stream_index)], packet);
            drain(codecs[size_t(packet->stream_index)]);
            av_packet_unref(packet);
        }
        for (AVCodecContext* codec : codecs) {
            // A null packet puts each decoder into draining mode, so frames it was holding back
            // are still received before it is freed.
            avcodec_send_packet(codec, nullptr);
            drain(codec);
            avcodec_free_context(&codec);
        }
        av_frame_free(&frame);
        av_packet_free(&packet);
        avformat_close_input(&format);
        // The buffer is freed through io->buffer rather than the local pointer, because avio may
        // have replaced the buffer it was given.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
    reportCore(state);
}

// Each format has a play run and a decode-only reference, both reading the same cached movie.
void BM_Mpeg2Play(benchmark::State& state) { playMovie(state, mpeg2()); }
void BM_Mpeg2Decode(benchmark::State& state) { decodeOnly(state, mpeg2()); }
void BM_H264Play(benchmark::State& state) { playMovie(state, h264()); }
void BM_H264Decode(benchmark::State& state) { decodeOnly(state, h264()); }

BENCHMARK(BM_Mpeg2Play)->Name("MovieMpeg2_640x480:play")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mpeg2Decode)->Name("MovieMpeg2_640x480:reference")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_H264Play)->Name("MovieH264_1280x720:play")->Unit(benchmark::kMillisecond);
BENCHMARK(BM_H264Decode)->Name("MovieH264_1280x720:reference")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
