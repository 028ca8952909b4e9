/*
 * Decodes FLAC held in memory into 16-bit little-endian PCM on demand. openFlacStream creates a
 * FlacStream, which points libFLAC's callbacks at itself and reads the metadata so the format is
 * known before any read. Each read copies from a buffer holding one decoded frame and asks the
 * decoder for another frame only once that buffer is used up. The read callback hands out bytes
 * from the span at m_position, and rewind resets both position and decoder to the start.
 */
#include "sound/flac_stream.h"

#include <FLAC/stream_decoder.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace qeli::sound {

namespace {

class FlacStream final : public SampleStream {
public:
    explicit FlacStream(std::span<const uint8_t> bytes) : m_bytes(bytes), m_decoder(FLAC__stream_decoder_new()) {}
    ~FlacStream() override {
        if (m_decoder) FLAC__stream_decoder_delete(m_decoder);
    }

    bool open() {
        if (!m_decoder) return false;
        // Seek, tell and length callbacks are null, so the decoder only reads forward through
        // readBytes.
        if (FLAC__stream_decoder_init_stream(m_decoder, readBytes, nullptr, nullptr, nullptr, atEnd, writeFrame,
                                             readMetadata, noteError, this) != FLAC__STREAM_DECODER_INIT_STATUS_OK)
            return false;
        // Processing the metadata fills m_format through readMetadata; opening fails unless
        // playable() accepts the result.
        return FLAC__stream_decoder_process_until_end_of_metadata(m_decoder) && m_format.playable();
    }

    const PcmFormat& format() const override { return m_format; }

    size_t read(std::span<uint8_t> out) override {
        size_t block = size_t(m_format.blockAlign());
        // Only whole sample frames are copied: if blockAlign is 4, a 10-byte buffer takes at most
        // 8.
        size_t want = out.size() - out.size() % block;
        size_t done = 0;
        while (done < want) {
            // Leftover bytes of the last decoded frame are used first; m_taken marks how far they
            // were consumed across calls.
            size_t part = std::min(want - done, m_pending.size() - m_taken);
            if (part > 0) std::memcpy(out.data() + done, m_pending.data() + m_taken, part);
            done += part;
            m_taken += part;
            // A return below `want` means the stream ended or failed.
            if (done == want || !decodeMore()) break;
        }
        return done;
    }

    void rewind() override {
        m_position = 0;
        m_pending.clear();
        m_taken = 0;
        // A failed reset or metadata pass leaves the stream failed, so later reads return 0.
        m_failed = !FLAC__stream_decoder_reset(m_decoder) || !FLAC__stream_decoder_process_until_end_of_metadata(m_decoder);
    }

private:
    // One more frame into the pending bytes; false at the end, after an error, or when the decoder
    // moves no further (a file that never ends a frame).
    bool decodeMore() {
        // Called only once the previous frame is fully consumed, so that frame is dropped.
        m_pending.clear();
        m_taken = 0;
        while (!m_failed && m_pending.empty()) {
            size_t before = m_position;
            // One call may handle a metadata block rather than a frame, so the loop repeats until
            // a frame fills m_pending.
            if (!FLAC__stream_decoder_process_single(m_decoder)) m_failed = true;
            auto state = FLAC__stream_decoder_get_state(m_decoder);
            // End of stream, or an abort from writeFrame, leaves m_pending empty, so false is
            // returned.
            if (state == FLAC__STREAM_DECODER_END_OF_STREAM || state == FLAC__STREAM_DECODER_ABORTED) break;
            // Judged by m_position: a pass that consumed no input and produced no frame.
            if (m_pending.empty() && m_position == before) m_failed = true;
        }
        return !m_pending.empty();
    }

    static FLAC__StreamDecoderReadStatus readBytes(const FLAC__StreamDecoder*, FLAC__byte out[], size_t* count,
                                                   void* self) {
        auto& s = *static_cast<FlacStream*>(self);
        // Hands out at most what remains of the span; once nothing remains, count 0 with
        // END_OF_STREAM.
        size_t part = std::min(*count, s.m_bytes.size() - s.m_position);
        if (part > 0) std::memcpy(out, s.m_bytes.data() + s.m_position, part);
        s.m_position += part;
        *count = part;
        return part == 0 ? FLAC__STREAM_DECODER_READ_STATUS_END_OF_STREAM : FLAC__STREAM_DECODER_READ_STATUS_CONTINUE;
    }

    static FLAC__bool atEnd(const FLAC__StreamDecoder*, void* self) {
        auto& s = *static_cast<FlacStream*>(self);
        return s.m_position >= s.m_bytes.size();
    }

    static void readMetadata(const FLAC__StreamDecoder*, const FLAC__StreamMetadata* metadata, void* self) {
        if (metadata->type != FLAC__METADATA_TYPE_STREAMINFO) return;
        const auto& info = metadata->data.stream_info;
        auto& s = *static_cast<FlacStream*>(self);
        // The output is always 16 bits whatever the source depth; that depth is kept for
        // writeFrame's conversion.
        s.m_format = PcmFormat{int(info.channels), int(info.sample_rate), 16};
        s.m_sourceBits = int(info.bits_per_sample);
    }

    // Samples of any width become 16 bits: wider ones lose their low bits, narrower ones are scaled up.
    static FLAC__StreamDecoderWriteStatus writeFrame(const FLAC__StreamDecoder*, const FLAC__Frame* frame,
                                                     const FLAC__int32* const channels[], void* self) {
        auto& s = *static_cast<FlacStream*>(self);
        const auto& header = frame->header;
        // A frame whose channel count or depth differs from STREAMINFO aborts decoding, which
        // decodeMore treats as the end.
        if (int(header.channels) != s.m_format.channels || int(header.bits_per_sample) != s.m_sourceBits)
            return FLAC__STREAM_DECODER_WRITE_STATUS_ABORT;
        int shift = s.m_sourceBits - 16;
        s.m_pending.resize(size_t(header.blocksize) * size_t(s.m_format.blockAlign()));
        uint8_t* out = s.m_pending.data();
        for (uint32_t i = 0; i < header.blocksize; ++i) {
            for (uint32_t c = 0; c < header.channels; ++c) {
                int32_t v = channels[c][i];
                // Example: a 24-bit source gives shift 8, so 0x123456 becomes 0x1234; an 8-bit
                // source gives shift -8, so 0x12 becomes 0x1200. Stored low byte first.
                auto sample = uint16_t(int16_t(shift >= 0 ? v >> shift : int64_t(v) * (int64_t{1} << -shift)));
                *out++ = uint8_t(sample & 0xFF);
                *out++ = uint8_t(sample >> 8);
            }
        }
        return FLAC__STREAM_DECODER_WRITE_STATUS_CONTINUE;
    }

    static void noteError(const FLAC__StreamDecoder*, FLAC__StreamDecoderErrorStatus, void*) {}

    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
    FLAC__StreamDecoder* m_decoder;
    PcmFormat m_format;
    // Bits per sample in the source, from STREAMINFO; 0 until the metadata is read.
    int m_sourceBits = 0;
    // One decoded frame as output bytes; m_taken counts how many read has already handed out.
    std::vector<uint8_t> m_pending;
    size_t m_taken = 0;
    bool m_failed = false;
};

}  // namespace

std::unique_ptr<SampleStream> openFlacStream(std::span<const uint8_t> bytes) {
    auto stream = std::make_unique<FlacStream>(bytes);
    // A decoder that cannot be created or initialised, or a format that is not playable, gives
    // null; the destructor frees the decoder.
    if (!stream->open()) return nullptr;
    return stream;
}

}  // namespace qeli::sound
