/*
 * Demuxes a movie from a ByteSource through FFmpeg and decodes its chosen video and audio streams
 * into pictures and stereo sample blocks stamped in milliseconds. open builds the custom I/O
 * context over the source, the format context and a codec context per stream, all owned by State,
 * whose destructor frees them. next pulls from the video decoder, then the audio one, and reads
 * one more packet through feed only when neither has output ready. After the demuxer ends, feed
 * sends the flush, and finished() holds once every opened decoder is drained. StampClock turns
 * each stream's stamps into milliseconds from the start and stands in for missing or far-jumping
 * ones.
 */
#include "movie/movie_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>

namespace qeli::movie {

namespace {

// The buffer given to avio_alloc_context belongs to the I/O context from then on; FFmpeg may
// replace it, which is why ~State frees io->buffer rather than this allocation.
constexpr int kIoBufferBytes = 32 * 1024;
// The resampler's output rate, the 44.1 kHz that AudioSamples carries.
constexpr int kOutputRate = 44'100;
// Far above any movie such games shipped (and above 4K), far below what a damaged header could claim.
constexpr int64_t kMaxPixels = 4096 * 4096;
// Stamps beyond this are damage (about 30 years), kept away from overflowing arithmetic.
constexpr int64_t kLargestStampMs = int64_t{1} << 40;

// ---- byte sources ----

class FileSource final : public ByteSource {
public:
    // The size is measured once when the file is opened; seek and AVSEEK_SIZE rely on it.
    FileSource(std::ifstream in, uint64_t size) : m_in(std::move(in)), m_size(size) {}
    size_t read(std::span<uint8_t> out) override {
        m_in.read(reinterpret_cast<char*>(out.data()), std::streamsize(out.size()));
        const auto got = size_t(m_in.gcount());
        m_position += got;
        // clear() resets the end-of-file and fail flags after a short read, so later seeks and
        // reads still work; the short count itself tells the caller the end was reached.
        m_in.clear();
        return got;
    }
    bool seek(uint64_t position) override {
        if (position > m_size) return false;
        m_in.seekg(std::streamoff(position));
        m_position = position;
        return bool(m_in);
    }
    uint64_t size() const override { return m_size; }
    uint64_t position() const override { return m_position; }

private:
    std::ifstream m_in;
    uint64_t m_size;
    uint64_t m_position = 0;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    size_t read(std::span<uint8_t> out) override {
        // seek never places m_position past the span, so the subtraction cannot wrap; at the end
        // count is 0.
        const size_t count = std::min(out.size(), m_bytes.size() - m_position);
        std::copy_n(m_bytes.data() + m_position, count, out.data());
        m_position += count;
        return count;
    }
    bool seek(uint64_t position) override {
        // Seeking to exactly the size is allowed, and a read from there returns 0.
        if (position > m_bytes.size()) return false;
        m_position = size_t(position);
        return true;
    }
    uint64_t size() const override { return m_bytes.size(); }
    uint64_t position() const override { return m_position; }

private:
    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
};

int readBytes(void* opaque, uint8_t* buffer, int size) {
    auto& source = *static_cast<ByteSource*>(opaque);
    if (size <= 0) return 0;
    const size_t got = source.read({buffer, size_t(size)});
    // A read of 0 bytes is reported as AVERROR_EOF, which is how FFmpeg expects the end of input.
    return got == 0 ? AVERROR_EOF : int(got);
}

int64_t seekBytes(void* opaque, int64_t offset, int whence) {
    auto& source = *static_cast<ByteSource*>(opaque);
    // AVSEEK_FORCE is only a hint, so it is masked off before whence is compared.
    whence &= ~AVSEEK_FORCE;
    // AVSEEK_SIZE only asks for the size; the position does not change.
    if (whence == AVSEEK_SIZE) return int64_t(source.size());
    int64_t base = 0;
    if (whence == SEEK_CUR) base = int64_t(source.position());
    else if (whence == SEEK_END) base = int64_t(source.size());
    else if (whence != SEEK_SET) return AVERROR(EINVAL);
    // Both are far below the limits of int64_t for any real source; a damaged offset is refused.
    if (offset < -base || offset > int64_t(source.size()) - base) return AVERROR(EINVAL);
    // Example: SEEK_END with offset -100 on a 1000-byte source goes to 900, and an offset of +1
    // fails the range check.
    return source.seek(uint64_t(base + offset)) ? base + offset : AVERROR(EINVAL);
}

std::string errorText(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    // The buffer starts zeroed, so it is terminated even if av_strerror writes nothing.
    av_strerror(error, text, sizeof text);
    return text;
}

// Null when the stream cannot be decoded.
AVCodecContext* openCodec(const AVStream& stream, const AVCodec* codec) {
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context) return nullptr;
    if (avcodec_parameters_to_context(context, stream.codecpar) >= 0) {
        // The movie already decodes on a thread of its own.
        context->thread_count = 1;
        // The decoder refuses pictures larger than kMaxPixels.
        context->max_pixels = kMaxPixels;
        // With the stream's time base on the decoder, the frames' best_effort_timestamp comes out
        // in those same units.
        context->pkt_timebase = stream.time_base;
        if (avcodec_open2(context, codec, nullptr) >= 0) return context;
    }
    // Every failing path frees the context, so the caller gets either an opened codec or null.
    avcodec_free_context(&context);
    return nullptr;
}

}  // namespace

std::unique_ptr<ByteSource> openFileSource(const std::filesystem::path& path) {
    std::error_code error;
    const uint64_t size = std::filesystem::file_size(path, error);
    if (error) return nullptr;
    std::ifstream in(path, std::ios::binary);
    if (!in) return nullptr;
    return std::make_unique<FileSource>(std::move(in), size);
}

std::unique_ptr<ByteSource> memorySource(std::span<const uint8_t> bytes) {
    return std::make_unique<MemorySource>(bytes);
}

// ---- decoding state ----

// Gives stamps of one stream as milliseconds from the movie's start, each after the one before
// within the longest gap.
struct StampClock {
    // A negative value means no stamp yet, so a first frame without a stamp maps to 0.
    int64_t last = -1;
    // The step used when a stamp is missing or out of range; open sets it to one video frame.
    int64_t stepMs = 40;

    int64_t next(int64_t stamp, AVRational timeBase, int64_t originMs) {
        // Example with stepMs 40 and origin 0: a first frame with no stamp gives 0, a stamp of
        // 1000 ms gives 1000, and a following stamp of 9000 is more than 5000 past that, so it
        // gives 1040.
        int64_t ms = last < 0 ? 0 : last + stepMs;
        if (stamp != AV_NOPTS_VALUE) {
            const int64_t scaled = av_rescale_q(stamp, timeBase, AVRational{1, 1000});
            // Stamps outside plus or minus kLargestStampMs are ignored in favour of the step, and
            // those before the origin become 0.
            if (scaled > -kLargestStampMs && scaled < kLargestStampMs) ms = std::max<int64_t>(scaled - originMs, 0);
        }
        // Only forward jumps are capped; a stamp earlier than the last one is kept as it is.
        if (last >= 0 && ms > last + kLongestGapMs) ms = last + stepMs;
        last = ms;
        return ms;
    }
};

struct MovieDecoder::State {
    std::unique_ptr<ByteSource> source;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    // Both indices stay -1 until open finds the stream; audioIndex stays -1 when audio is not
    // wanted or not found.
    int videoIndex = -1;
    int audioIndex = -1;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    // The layout, rate and format the resampler was made for, so ensureResampler rebuilds it only
    // when a frame differs.
    AVChannelLayout resamplerLayout{};
    int resamplerRate = 0;
    int resamplerFormat = -1;
    // Allocated with the State; open refuses when either allocation gave null.
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    int32_t width = 0;
    int32_t height = 0;
    // The container's start time in ms, subtracted from every stamp.
    int64_t originMs = 0;
    StampClock videoStamps;
    StampClock audioStamps;
    // demuxEnded is set when av_read_frame fails, flushed when the null packets have been sent,
    // and each drained flag when its decoder reports its end.
    bool demuxEnded = false;
    bool flushed = false;
    bool videoDrained = false;
    bool audioDrained = false;

    ~State() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_channel_layout_uninit(&resamplerLayout);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
        // avio_context_free does not free the buffer, so it is freed first; the format is closed
        // before the I/O context it reads through.
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }

    // A stream that was not opened counts as drained, and nothing is finished before the flush.
    bool finished() const { return flushed && (!video || videoDrained) && (!audio || audioDrained); }
    std::optional<DecodedItem> receive(AVCodecContext* codec, bool& drained);
    std::optional<DecodedItem> picture();
    std::optional<DecodedItem> samples();
    bool ensureResampler();
    void feed();
};

std::optional<DecodedItem> MovieDecoder::State::receive(AVCodecContext* codec, bool& drained) {
    // EAGAIN means the decoder needs another packet; a frame that picture or samples rejects is
    // dropped and the next one is tried.
    while (codec && !drained) {
        const int result = avcodec_receive_frame(codec, frame);
        if (result == AVERROR(EAGAIN)) return std::nullopt;
        // The end of the flushed stream, or a decoder that cannot go on: the stream is over.
        if (result < 0) {
            // The flag is the caller's for this decoder, so the decoder is not asked again.
            drained = true;
            return std::nullopt;
        }
        auto item = codec == video ? picture() : samples();
        // picture and samples copy the data out, so the frame can be reused at once.
        av_frame_unref(frame);
        if (item) return item;
    }
    return std::nullopt;
}

std::optional<DecodedItem> MovieDecoder::State::picture() {
    if (frame->width <= 0 || frame->height <= 0 || frame->format < 0) return std::nullopt;
    // The cached context is reused while the input size and format stay the same, and every
    // picture is scaled to the width and height given to open.
    scaler = sws_getCachedContext(scaler, frame->width, frame->height, AVPixelFormat(frame->format), width, height,
                                  AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler) return std::nullopt;
    VideoPicture result;
    // The stamp is taken before scaling, so a picture that fails to scale still advances
    // videoStamps.
    result.timeMs = videoStamps.next(frame->best_effort_timestamp, format->streams[videoIndex]->time_base, originMs);
    result.pixels.assign(size_t(width) * size_t(height), 0);
    uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(result.pixels.data()), nullptr, nullptr, nullptr};
    // BGR0 writes 4 bytes a pixel, B, G, R, 0, which a little-endian machine reads as 0x00RRGGBB;
    // the stride is width * 4 with no padding.
    const int strides[4] = {width * 4, 0, 0, 0};
    if (sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, planes, strides) <= 0) return std::nullopt;
    return result;
}

bool MovieDecoder::State::ensureResampler() {
    const AVChannelLayout& layout = frame->ch_layout;
    if (resampler && resamplerRate == frame->sample_rate && resamplerFormat == frame->format &&
        av_channel_layout_compare(&resamplerLayout, &layout) == 0)
        return true;
    swr_free(&resampler);
    av_channel_layout_uninit(&resamplerLayout);
    // A frame without channels, rate or format gets no resampler, and its samples are dropped.
    if (layout.nb_channels <= 0 || frame->sample_rate <= 0 || frame->format < 0) return false;
    AVChannelLayout in{};
    // An unspecified or invalid layout is replaced by the default layout for its channel count.
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC || !av_channel_layout_check(&layout))
        av_channel_layout_default(&in, layout.nb_channels);
    else if (av_channel_layout_copy(&in, &layout) < 0)
        return false;
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    const bool made = swr_alloc_set_opts2(&resampler, &out, AV_SAMPLE_FMT_S16, kOutputRate, &in,
                                          AVSampleFormat(frame->format), frame->sample_rate, 0, nullptr) >= 0 &&
                      swr_init(resampler) >= 0;
    av_channel_layout_uninit(&in);
    // The frame's layout as given is remembered, not its substitute, so the comparison on the next
    // frame matches.
    if (!made || av_channel_layout_copy(&resamplerLayout, &layout) < 0) {
        swr_free(&resampler);
        return false;
    }
    resamplerRate = frame->sample_rate;
    resamplerFormat = frame->format;
    return true;
}

std::optional<DecodedItem> MovieDecoder::State::samples() {
    if (frame->nb_samples <= 0 || !ensureResampler()) return std::nullopt;
    // The count is an upper bound in stereo frames that includes what the resampler still holds,
    // so the buffer takes room * 2 interleaved samples.
    const int room = swr_get_out_samples(resampler, frame->nb_samples);
    if (room <= 0) return std::nullopt;
    AudioSamples result;
    result.timeMs = audioStamps.next(frame->best_effort_timestamp, format->streams[audioIndex]->time_base, originMs);
    result.samples.assign(size_t(room) * 2, 0);
    uint8_t* out[1] = {reinterpret_cast<uint8_t*>(result.samples.data())};
    const int made = swr_convert(resampler, out, room, const_cast<const uint8_t**>(frame->extended_data),
                                 frame->nb_samples);
    if (made <= 0) return std::nullopt;
    // Trimmed to the frames actually made; room 1200 and made 1102 leave 2204 samples.
    result.samples.resize(size_t(made) * 2);
    return result;
}

// One packet to its decoder; at the end of the file (or damage the demuxer cannot read past) the
// decoders are flushed once, so that they give up the pictures they still hold.
void MovieDecoder::State::feed() {
    // After the demuxer has ended, each call sends the null packet that starts draining and marks
    // the decoders flushed.
    if (demuxEnded) {
        if (video) avcodec_send_packet(video, nullptr);
        if (audio) avcodec_send_packet(audio, nullptr);
        flushed = true;
        return;
    }
    // Any read error ends the demux, not only the end of the file.
    if (av_read_frame(format, packet) < 0) {
        demuxEnded = true;
        return;
    }
    // A packet the decoder refuses is damage; the next one may decode again.
    if (packet->stream_index == videoIndex) avcodec_send_packet(video, packet);
    else if (audio && packet->stream_index == audioIndex) avcodec_send_packet(audio, packet);
    // Packets of other streams, and audio packets when no audio decoder was opened, are only
    // released.
    av_packet_unref(packet);
}

// ---- the decoder ----

MovieDecoder::MovieDecoder(std::unique_ptr<State> state) : m_state(std::move(state)) {}
MovieDecoder::~MovieDecoder() = default;

bool MovieDecoder::hasAudio() const { return m_state->audio != nullptr; }

files::Result<std::unique_ptr<MovieDecoder>> MovieDecoder::open(std::unique_ptr<ByteSource> source, int32_t width,
                                                               int32_t height, bool withAudio) {
    // A damaged movie would fill the terminal with FFmpeg's complaints; the reason of a refusal is ours.
    static std::once_flag quiet;
    // Only the first open sets FFmpeg's global log level, and it stays set for the whole process.
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_FATAL); });
    auto state = std::make_unique<State>();
    state->source = std::move(source);
    state->width = width;
    state->height = height;
    // A width or height of 0 or less is refused with the same message as a failed allocation.
    if (!state->packet || !state->frame || width <= 0 || height <= 0) return files::refuse("movie: out of memory");
    auto* buffer = static_cast<uint8_t*>(av_malloc(kIoBufferBytes));
    // The source is the opaque value handed back to readBytes and seekBytes, and write flag 0
    // makes the context read-only.
    state->io = buffer ? avio_alloc_context(buffer, kIoBufferBytes, 0, state->source.get(), readBytes, nullptr, seekBytes)
                       : nullptr;
    if (!state->io) {
        // The buffer is freed here only when no context was made; otherwise it belongs to io.
        av_free(buffer);
        return files::refuse("movie: out of memory");
    }
    state->format = avformat_alloc_context();
    // On each refusal the State destructor frees whatever was allocated so far.
    if (!state->format) return files::refuse("movie: out of memory");
    state->format->pb = state->io;
    // With CUSTOM_IO, avformat_close_input leaves pb alone, and ~State frees it.
    state->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    // On failure avformat_open_input frees the format context and sets the pointer to null, so
    // ~State does not close it twice.
    if (int error = avformat_open_input(&state->format, nullptr, nullptr, nullptr); error < 0)
        return files::refuse("movie: " + errorText(error));
    if (int error = avformat_find_stream_info(state->format, nullptr); error < 0)
        return files::refuse("movie: " + errorText(error));

    const AVCodec* codec = nullptr;
    state->videoIndex = av_find_best_stream(state->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (state->videoIndex == AVERROR_DECODER_NOT_FOUND) return files::refuse("movie: no decoder for its video");
    if (state->videoIndex < 0) return files::refuse("movie: no video stream");
    const AVStream& videoStream = *state->format->streams[state->videoIndex];
    state->video = openCodec(videoStream, codec);
    if (!state->video) {
        return files::refuse(std::string("movie: the ") + avcodec_get_name(videoStream.codecpar->codec_id) +
                             " video cannot be decoded");
    }
    const AVRational rate = videoStream.avg_frame_rate.num > 0 ? videoStream.avg_frame_rate : videoStream.r_frame_rate;
    // The step for missing stamps is one frame: 25 fps gives 1 * 1000 / 25 = 40 ms, and 30000/1001
    // gives 1001000 / 30000 = 33, clamped to 1 to 1000.
    if (rate.num > 0 && rate.den > 0) state->videoStamps.stepMs = std::clamp<int64_t>(int64_t(rate.den) * 1000 / rate.num, 1, 1000);
    if (withAudio) {
        // Passing the video index as the related stream prefers audio that belongs with the
        // picture; a failure at either step leaves audio null and the movie silent.
        state->audioIndex = av_find_best_stream(state->format, AVMEDIA_TYPE_AUDIO, -1, state->videoIndex, &codec, 0);
        if (state->audioIndex >= 0) state->audio = openCodec(*state->format->streams[state->audioIndex], codec);
    }
    const int64_t start = state->format->start_time;
    // start_time is in AV_TIME_BASE units of microseconds, so a start of 1400000 gives an origin
    // of 1400 ms.
    if (start != AV_NOPTS_VALUE && start > 0 && start / 1000 < kLargestStampMs) state->originMs = start / 1000;
    return std::unique_ptr<MovieDecoder>(new MovieDecoder(std::move(state)));
}

DecodedItem MovieDecoder::next() {
    State& s = *m_state;
    for (;;) {
        // Video is asked first in each pass, so when both decoders have output ready, pictures
        // come before samples.
        if (auto item = s.receive(s.video, s.videoDrained)) return std::move(*item);
        if (auto item = s.receive(s.audio, s.audioDrained)) return std::move(*item);
        // Once finished, every later call returns EndOfMovie again without reading.
        if (s.finished()) return EndOfMovie{};
        s.feed();
    }
}

}  // namespace qeli::movie
