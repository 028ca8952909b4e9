/*
 * Encodes small synthetic movies with FFmpeg. writeMovie opens a container and one encoder per
 * requested stream. For each frame it encodes a picture, then enough sine-tone audio to reach that
 * frame's end time, interleaving the packets into the file. Output owns every FFmpeg object and
 * frees them on any return. Pictures are drawn as RGB24 and converted to the encoder's first pixel
 * format; audio is stereo at 44,100 Hz.
 */
#include "support/movie_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cmath>
#include <cstdio>
#include <memory>

namespace qeli::testing {

namespace {

constexpr int kSampleRate = 44'100;

// Holds all encoding state. Its destructor frees whatever was allocated, whether or not writing
// got far.
struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* picture = av_frame_alloc();
    AVFrame* sound = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    // Running audio sample count, also used as each audio frame's pts in units of 1/44,100 s.
    int64_t samplesWritten = 0;

    ~Output() {
        av_packet_free(&packet);
        av_frame_free(&sound);
        av_frame_free(&picture);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        // The file opened by avio_open is closed before the format context is freed.
        if (format && format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
    }
};

bool fail(const char* what) {
    std::fprintf(stderr, "movie writer: %s\n", what);
    return false;
}

// Returns null if the encoder name is unknown or opening fails; the stream is created only on
// success. Video uses 1/framesPerSecond as its time base and a keyframe every half second. Audio
// is stereo at 44,100 Hz in the codec's first sample format.
AVCodecContext* openEncoder(Output& out, const std::string& name, AVStream*& stream, const MovieRecipe& recipe) {
    const AVCodec* codec = avcodec_find_encoder_by_name(name.c_str());
    if (!codec) return nullptr;
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (codec->type == AVMEDIA_TYPE_VIDEO) {
        context->width = recipe.width;
        context->height = recipe.height;
        context->time_base = AVRational{1, recipe.framesPerSecond};
        context->framerate = AVRational{recipe.framesPerSecond, 1};
        context->pix_fmt = codec->pix_fmts[0];
        context->gop_size = recipe.framesPerSecond / 2;
        context->bit_rate = recipe.bitRate;
        // With no B-frames, packets come out in display order.
        context->max_b_frames = 0;
    } else {
        context->sample_rate = kSampleRate;
        context->sample_fmt = codec->sample_fmts[0];
        av_channel_layout_default(&context->ch_layout, 2);
        context->time_base = AVRational{1, kSampleRate};
        context->bit_rate = 128'000;
    }
    // Containers that need codec headers up front require this flag before avcodec_open2.
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(context, codec, nullptr) < 0) {
        avcodec_free_context(&context);
        return nullptr;
    }
    stream = avformat_new_stream(out.format, nullptr);
    avcodec_parameters_from_context(stream->codecpar, context);
    stream->time_base = context->time_base;
    return context;
}

// Sends one frame, or null to flush, then writes every packet the encoder has ready, rescaled from
// codec to stream time base. It returns false only on a send or write error.
bool drain(Output& out, AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
    if (avcodec_send_frame(codec, frame) < 0) return false;
    while (avcodec_receive_packet(codec, out.packet) >= 0) {
        av_packet_rescale_ts(out.packet, codec->time_base, stream->time_base);
        out.packet->stream_index = stream->index;
        if (av_interleaved_write_frame(out.format, out.packet) < 0) return false;
    }
    return true;
}

bool writePicture(Output& out, const MovieRecipe& recipe, int index) {
    // Colour follows frame position. With 3 frames and 2 colours, frames 0, 1, 2 get colour
    // indexes 0, 0, 1.
    const uint32_t colour = recipe.colours[size_t(index) * recipe.colours.size() / size_t(recipe.frames)];
    std::vector<uint8_t> rgb(size_t(recipe.width) * size_t(recipe.height) * 3);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        rgb[i] = uint8_t(colour >> 16);
        rgb[i + 1] = uint8_t(colour >> 8);
        rgb[i + 2] = uint8_t(colour);
        // busy replaces the flat colour with a pattern that varies per pixel and per frame.
        if (!recipe.busy) continue;
        const size_t x = i / 3 % size_t(recipe.width), y = i / 3 / size_t(recipe.width);
        rgb[i] = uint8_t(x * 3 + size_t(index) * 4);
        rgb[i + 1] = uint8_t(y * 5 + (x * y >> 6));
        rgb[i + 2] = uint8_t((x ^ y) + size_t(index) * 7);
    }
    AVFrame* frame = out.picture;
    // The encoder may still hold the buffer from the last picture, so a writable one is obtained
    // before scaling into it.
    if (av_frame_make_writable(frame) < 0) return false;
    // Source and target are the same size, so only the format is converted.
    SwsContext* scaler = sws_getContext(recipe.width, recipe.height, AV_PIX_FMT_RGB24, recipe.width, recipe.height,
                                        out.video->pix_fmt, SWS_POINT, nullptr, nullptr, nullptr);
    const uint8_t* planes[1] = {rgb.data()};
    const int strides[1] = {recipe.width * 3};
    sws_scale(scaler, planes, strides, 0, recipe.height, frame->data, frame->linesize);
    sws_freeContext(scaler);
    // pts counts frames, matching the 1/framesPerSecond time base.
    frame->pts = index;
    return drain(out, out.video, out.videoStream, frame);
}

// Sound up to `untilSamples`, in the encoder's frame size.
bool writeSound(Output& out, const MovieRecipe& recipe, int64_t untilSamples) {
    AVCodecContext* codec = out.audio;
    // Encoders that report no fixed frame size get 1024 samples per frame.
    const int frameSize = codec->frame_size > 0 ? codec->frame_size : 1024;
    while (out.samplesWritten < untilSamples) {
        AVFrame* frame = out.sound;
        frame->nb_samples = frameSize;
        frame->format = codec->sample_fmt;
        frame->sample_rate = kSampleRate;
        av_channel_layout_copy(&frame->ch_layout, &codec->ch_layout);
        // A fresh buffer each pass, released again by av_frame_unref below.
        if (av_frame_get_buffer(frame, 0) < 0) return false;
        for (int i = 0; i < frameSize; ++i) {
            const double t = double(out.samplesWritten + i) / kSampleRate;
            const double value = recipe.amplitude * std::sin(2 * M_PI * recipe.toneHz * t);
            for (int channel = 0; channel < 2; ++channel) {
                // S16 is interleaved in one plane at i × 2 + channel; any other format is written
                // as planar float, one plane per channel.
                if (codec->sample_fmt == AV_SAMPLE_FMT_S16)
                    reinterpret_cast<int16_t*>(frame->data[0])[i * 2 + channel] = int16_t(value * 32767);
                else
                    reinterpret_cast<float*>(frame->data[channel])[i] = float(value);
            }
        }
        // Audio may overshoot untilSamples by up to one frame; the next call continues from
        // samplesWritten.
        frame->pts = out.samplesWritten;
        out.samplesWritten += frameSize;
        const bool sent = drain(out, codec, out.audioStream, frame);
        av_frame_unref(frame);
        if (!sent) return false;
    }
    return true;
}

}  // namespace

// Prints a reason and returns false at the first failing step; Output frees whatever was made.
bool writeMovie(const MovieRecipe& recipe, const std::string& path) {
    Output out;
    if (avformat_alloc_output_context2(&out.format, nullptr, recipe.container.c_str(), path.c_str()) < 0)
        return fail("no such container");
    if (!recipe.video.empty()) {
        out.video = openEncoder(out, recipe.video, out.videoStream, recipe);
        if (!out.video) return fail("no such video encoder");
        out.picture->format = out.video->pix_fmt;
        out.picture->width = recipe.width;
        out.picture->height = recipe.height;
        if (av_frame_get_buffer(out.picture, 0) < 0) return fail("no picture buffer");
    }
    if (!recipe.audio.empty()) {
        out.audio = openEncoder(out, recipe.audio, out.audioStream, recipe);
        if (!out.audio) return fail("no such audio encoder");
    }
    if (avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) return fail("cannot write the file");
    if (avformat_write_header(out.format, nullptr) < 0) return fail("the container refused the streams");
    for (int i = 0; i < recipe.frames; ++i) {
        if (out.video && !writePicture(out, recipe, i)) return fail("a picture was refused");
        // After picture i, audio runs up to (i + 1) × 44,100 / fps samples. At 25 fps, frame 0
        // needs 1,764 samples, so sound keeps pace with pictures.
        if (out.audio && !writeSound(out, recipe, int64_t(i + 1) * kSampleRate / recipe.framesPerSecond))
            return fail("the sound was refused");
    }
    // A null frame flushes each encoder, so held packets reach the file before the trailer.
    if (out.video && !drain(out, out.video, out.videoStream, nullptr)) return fail("the pictures could not be flushed");
    if (out.audio && !drain(out, out.audio, out.audioStream, nullptr)) return fail("the sound could not be flushed");
    // fail returns false, so the result is true only when the trailer is written.
    return av_write_trailer(out.format) >= 0 || fail("no trailer");
}

// The mpeg1 recipe keeps MovieRecipe's defaults; the other three name their container and codecs
// as FFmpeg does.
std::vector<MovieKind> shippedMovieKinds() {
    MovieRecipe mpeg1;
    MovieRecipe mpeg2;
    mpeg2.container = "vob";
    mpeg2.video = "mpeg2video";
    MovieRecipe wmv;
    wmv.container = "asf";
    wmv.video = "wmv2";
    wmv.audio = "wmav2";
    MovieRecipe cinepak;
    cinepak.container = "avi";
    cinepak.video = "cinepak";
    cinepak.audio = "pcm_s16le";
    return {{"mpeg1_system", mpeg1}, {"mpeg2_program", mpeg2}, {"wmv2_asf", wmv}, {"cinepak_avi", cinepak}};
}

}  // namespace qeli::testing
