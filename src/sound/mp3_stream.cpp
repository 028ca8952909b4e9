/*
 * Decodes MP3 held in memory with libmpg123, which reads the caller's bytes through the readBytes
 * and seekBytes callbacks instead of a file. open limits the output to signed 16-bit, mono or
 * stereo, and keeps the format of the first frames. read then fills whole frames until the buffer
 * is full, the data ends or decoding fails. Once m_failed is set, read returns nothing more until
 * rewind seeks back to the start successfully.
 */
#include "sound/mp3_stream.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qeli::sound {

namespace {

// Reads that give nothing in a row before a stream is taken to have ended.
constexpr int kMaxEmptyReads = 16;

class Mp3Stream final : public SampleStream {
public:
    explicit Mp3Stream(std::span<const uint8_t> bytes) : m_bytes(bytes), m_handle(mpg123_new(nullptr, nullptr)) {}
    ~Mp3Stream() override {
        if (m_handle) mpg123_delete(m_handle);
    }

    // Only 16-bit output is allowed, at the rates the library knows, so what it decodes is what the
    // mixer takes.
    bool open() {
        if (!m_handle) return false;
        mpg123_param(m_handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        mpg123_format_none(m_handle);
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        // Every rate the library lists is allowed, but only with signed 16-bit samples, so the
        // decoder cannot choose a float or 8-bit output.
        for (size_t i = 0; i < count; ++i) mpg123_format(m_handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
        if (mpg123_replace_reader_handle(m_handle, readBytes, seekBytes, nullptr) != MPG123_OK) return false;
        if (mpg123_open_handle(m_handle, this) != MPG123_OK) return false;
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(m_handle, &rate, &channels, &encoding) != MPG123_OK || encoding != MPG123_ENC_SIGNED_16)
            return false;
        // The rate is capped at 2^30 so that it fits an int; playable() then decides whether the
        // mixer can take it.
        m_format = PcmFormat{channels, int(std::min(rate, 1L << 30)), 16};
        return m_format.playable();
    }

    const PcmFormat& format() const override { return m_format; }

    size_t read(std::span<uint8_t> out) override {
        // Only whole frames are asked for: with 16-bit stereo (4 bytes a frame), a 1023-byte
        // buffer gets at most 1020 bytes.
        size_t want = out.size() - out.size() % size_t(m_format.blockAlign());
        size_t done = 0;
        int empty = 0;
        while (!m_failed && done < want && empty < kMaxEmptyReads) {
            size_t got = 0;
            int status = mpg123_read(m_handle, out.data() + done, want - done, &got);
            done += got;
            // Counts reads in a row that yield no bytes, so a decoder making no progress stops the
            // loop after kMaxEmptyReads tries.
            empty = got == 0 ? empty + 1 : 0;
            // The bytes of this last call were added above before the loop ends.
            if (status == MPG123_DONE) break;
            // A format notice that repeats the current rate and channels is harmless, and decoding
            // goes on.
            if (status == MPG123_NEW_FORMAT) m_failed = formatChanged();
            else if (status != MPG123_OK) m_failed = true;
        }
        return done;
    }

    void rewind() override { m_failed = mpg123_seek(m_handle, 0, SEEK_SET) < 0; }

private:
    // A stream whose frames change rate or channels halfway ends there.
    bool formatChanged() {
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(m_handle, &rate, &channels, &encoding);
        return rate != m_format.sampleRate || channels != m_format.channels || encoding != MPG123_ENC_SIGNED_16;
    }

    static mpg123_ssize_t readBytes(void* self, void* out, size_t count) {
        auto& s = *static_cast<Mp3Stream*>(self);
        // m_position never passes the span's size, so this difference cannot wrap; at the end it
        // gives 0, which the library takes as the end of input.
        size_t part = std::min(count, s.m_bytes.size() - s.m_position);
        if (part > 0) std::memcpy(out, s.m_bytes.data() + s.m_position, part);
        s.m_position += part;
        return mpg123_ssize_t(part);
    }

    static off_t seekBytes(void* self, off_t offset, int whence) {
        auto& s = *static_cast<Mp3Stream*>(self);
        off_t base = whence == SEEK_CUR ? off_t(s.m_position) : whence == SEEK_END ? off_t(s.m_bytes.size()) : 0;
        // A target before the start or past the end returns -1 and leaves the position as it was.
        if (offset < -base || offset > off_t(s.m_bytes.size()) - base) return -1;
        s.m_position = size_t(base + offset);
        return off_t(s.m_position);
    }

    std::span<const uint8_t> m_bytes;
    size_t m_position = 0;
    mpg123_handle* m_handle;
    PcmFormat m_format;
    bool m_failed = false;
};

}  // namespace

std::unique_ptr<SampleStream> openMp3Stream(std::span<const uint8_t> bytes) {
    auto stream = std::make_unique<Mp3Stream>(bytes);
    // A failed open frees the handle through the stream's destructor.
    if (!stream->open()) return nullptr;
    return stream;
}

}  // namespace qeli::sound
