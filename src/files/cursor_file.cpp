/*
 * Decodes Windows cursor files into RGBA frames plus a list of timed steps. parseCursorFile looks
 * for a RIFF ACON header. If it finds one, readAniChunks collects the anih header, the rate and
 * seq tables and the icon frames of the fram list, and parseAnimatedCursor decodes each frame with
 * parseCursorDirectory and maps the steps onto the frames that decoded. Otherwise the bytes are
 * read as one directory, and its best-scoring DIB image becomes a single frame with one step.
 * parseDib returns views into its input, so those bytes must outlive a DibImage until toRgba has
 * copied the pixels out.
 */
#include "files/cursor_file.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "files/byte_reader.h"
#include "files/checked_size.h"
#include "files/program_data.h"

namespace qeli::files {

namespace {

// parseDib rejects wider or taller images, so one frame's RGBA buffer is at most 256 * 256 * 4
// bytes.
constexpr int kMaxCursorSide = 256;
// Caps the word tables, the frame list and the step count, so a large count in a file cannot grow
// the vectors without bound.
constexpr size_t kMaxAnimationSteps = 4096;
constexpr uint32_t kAniIconFrames = 1;  // anih flag: frames are icon or cursor files
constexpr uint32_t kAniSequence = 2;    // anih flag: a "seq " chunk orders the steps

// ---- One image of a cursor or icon directory: a DIB with a colour (XOR) and a mask (AND) part ----

struct DibImage {
    // height is the picture's own height, half the header's value, because the header counts the
    // colour and mask rows together.
    int width = 0, height = 0, bitCount = 0;
    // Bytes per row of the colour part and of the 1-bit mask part; 0 when rowBytes gives nothing.
    size_t colourStride = 0, maskStride = 0;
    // Views into the span given to parseDib, valid only while those bytes are.
    std::span<const uint8_t> palette, colour, mask;
};

// Reads a Windows DIB header from the start of the span, then the palette, colour rows and mask
// rows that follow headerSize bytes in.
std::optional<DibImage> parseDib(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    uint32_t headerSize = r.u32();
    int32_t width = r.i32(), doubledHeight = r.i32();
    r.u16();  // planes
    DibImage image;
    image.bitCount = r.u16();
    uint32_t compression = r.u32();
    // Skips the image size and the two resolution words that the standard header keeps before the
    // colours-used count.
    r.skip(12);
    uint32_t coloursUsed = r.u32();
    // Headers shorter than the 40-byte base, and any compressed image, are refused.
    if (r.failed() || headerSize < 40 || compression != 0) return std::nullopt;
    image.width = width;
    // Example: 64 in the header gives 32, and -64 also gives 32 because the sign is dropped.
    image.height = std::abs(doubledHeight / 2);
    if (width <= 0 || width > kMaxCursorSide || image.height <= 0 || image.height > kMaxCursorSide) return std::nullopt;
    int bits = image.bitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    // Images of 8 bits or fewer carry 4-byte palette entries: coloursUsed of them if it is set,
    // capped at 2^bits, else 2^bits. For example, 4 bits with coloursUsed 0 gives 16 entries,
    // which is 64 bytes.
    size_t paletteEntries = bits <= 8 ? (coloursUsed ? std::min<uint32_t>(coloursUsed, 1u << bits) : 1u << bits) : 0;
    // Rows are padded to 4 bytes, as DIB rows are. For example, 24 pixels at 4 bits take 12 bytes,
    // and their 1-bit mask row takes 3 bits' worth rounded up to 4 bytes.
    image.colourStride = rowBytes(uint64_t(width), uint64_t(bits), 4).value_or(0);
    image.maskStride = rowBytes(uint64_t(width), 1, 4).value_or(0);
    // A part larger than the whole file fails the read like any part that is cut short.
    auto partBytes = [&](uint64_t bitCount) {
        return imageBytes(uint64_t(width), uint64_t(image.height), bitCount, 4, bytes.size()).value_or(UINT64_MAX);
    };
    // The palette starts right after the declared header size, so a header larger than 40 bytes is
    // stepped over.
    r.seek(headerSize);
    image.palette = r.bytes(paletteEntries * 4);
    image.colour = r.bytes(partBytes(uint64_t(bits)));
    image.mask = r.bytes(partBytes(1));
    // 32-bit images may leave out the mask; their alpha channel decides.
    if (r.failed() && !(bits == 32 && !image.colour.empty())) return std::nullopt;
    return image;
}

// Pixel (x, y) of the colour part as 0xAARRGGBB-like bytes; rows are stored bottom-up.
void pixelAt(const DibImage& image, int x, int y, uint8_t out[4]) {
    // y counts from the top. With height 32, y 0 reads stored row 31.
    size_t row = static_cast<size_t>(image.height - 1 - y) * image.colourStride;
    const uint8_t* p = image.colour.data() + row;
    const uint8_t* bgr;
    uint8_t alpha = 0;
    if (image.bitCount <= 8) {
        size_t bitPos = static_cast<size_t>(x) * image.bitCount;
        // Packed pixels start at the high bit. For 4 bits at x = 3, bitPos is 12, the byte is 1
        // and the shift is 8 - 4 - 4 = 0, which selects the low nibble.
        size_t index = (p[bitPos / 8] >> (8 - image.bitCount - bitPos % 8)) & ((1u << image.bitCount) - 1);
        static const uint8_t kBlack[4] = {0, 0, 0, 0};
        // An index past the palette reads as black with zero alpha.
        bgr = index * 4 + 4 <= image.palette.size() ? image.palette.data() + index * 4 : kBlack;
    } else {
        bgr = p + static_cast<size_t>(x) * (image.bitCount / 8);
        // Only 32-bit pixels carry alpha; the others leave 0 there, which toRgba replaces.
        if (image.bitCount == 32) alpha = bgr[3];
    }
    // The stored order is blue, green, red; out gets red, green, blue, alpha.
    out[0] = bgr[2];
    out[1] = bgr[1];
    out[2] = bgr[0];
    out[3] = alpha;
}

bool maskBit(const DibImage& image, int x, int y) {
    // A 32-bit image read without a mask counts every pixel as unmasked.
    if (image.mask.empty()) return false;
    size_t row = static_cast<size_t>(image.height - 1 - y) * image.maskStride;
    // Mask rows hold 1 bit per pixel, high bit first, bottom-up like the colour rows.
    return (image.mask[row + static_cast<size_t>(x) / 8] >> (7 - x % 8)) & 1;
}

std::vector<uint8_t> toRgba(const DibImage& image) {
    std::vector<uint8_t> rgba(static_cast<size_t>(image.width) * image.height * 4);
    bool hasAlpha = false;
    // A 32-bit image whose alpha bytes are all zero is treated as having no alpha, so the mask
    // decides instead.
    if (image.bitCount == 32)
        for (size_t i = 3; i < image.colour.size(); i += 4) hasAlpha |= image.colour[i] != 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint8_t* px = &rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            pixelAt(image, x, y, px);
            // With real alpha the pixel keeps its own alpha and the mask is not consulted.
            if (hasAlpha) continue;
            bool transparent = maskBit(image, x, y);
            bool black = px[0] == 0 && px[1] == 0 && px[2] == 0;
            // Mask set over a coloured pixel inverts the screen there, which a colour cursor cannot
            // do; it is drawn opaque black, the colour inverted light backgrounds mostly show.
            if (transparent && !black) px[0] = px[1] = px[2] = 0;
            // Only a mask bit over black becomes fully transparent; every other pixel is opaque.
            px[3] = transparent && black ? 0 : 255;
        }
    }
    return rgba;
}

// ---- Cursor and icon directories (.cur, .ico) ----

std::optional<platform::CursorFrame> parseCursorDirectory(std::span<const uint8_t> bytes) {
    // Reads the 6-byte directory header, then a 16-byte entry per image, decoding each entry and
    // keeping the highest-scoring one.
    ByteReader r(bytes);
    uint16_t reserved = r.u16(), type = r.u16(), count = r.u16();
    // Type 1 is an icon directory and type 2 a cursor directory; an empty directory gives nothing.
    if (r.failed() || reserved != 0 || (type != 1 && type != 2) || count == 0) return std::nullopt;
    std::optional<platform::CursorFrame> best;
    int bestScore = 0;
    for (uint16_t i = 0; i < count && !r.failed(); ++i) {
        r.skip(4);  // width, height, colour count, reserved: the image's own header is used
        // In a cursor directory these two words are the hotspot. In an icon directory they mean
        // something else, so icons use the image centre below.
        uint16_t hotX = r.u16(), hotY = r.u16();
        uint32_t size = r.u32(), offset = r.u32();
        auto data = r.at(offset, size);
        // An entry whose data cannot be read or decoded is skipped; the others are still tried.
        if (r.failed() || !data) continue;
        auto image = parseDib(*data);
        if (!image) continue;
        // Closest to the usual 32-pixel cursor, then the deepest colours.
        int score = 1000 - std::abs(image->width - 32) * 10 + image->bitCount;
        // On a tie the earlier entry stays.
        if (best && score <= bestScore) continue;
        bestScore = score;
        best = platform::CursorFrame{image->width, image->height, type == 2 ? hotX : image->width / 2,
                                     type == 2 ? hotY : image->height / 2, toRgba(*image)};
        // A hotspot outside the image is pulled to its edge: hotX 40 on a 32-wide image becomes
        // 31.
        best->hotX = std::clamp(best->hotX, 0, image->width - 1);
        best->hotY = std::clamp(best->hotY, 0, image->height - 1);
    }
    return best;
}

// ---- Animated cursors (.ani) ----

struct AniChunks {
    // Taken from the anih chunk. A stepCount of 0 means one step per frame.
    uint32_t frameCount = 0, stepCount = 0, defaultRate = 0, flags = 0;
    // Set only when the anih chunk was long enough to reach the flags word.
    bool haveHeader = false;
    // Views into the file, one per icon chunk of the fram list, in file order.
    std::vector<std::span<const uint8_t>> frames;
    std::vector<uint32_t> rates, sequence;
};

// Reads whole 32-bit words only, up to kMaxAnimationSteps. A 10-byte chunk gives 2 words and drops
// the last 2 bytes.
std::vector<uint32_t> readWords(std::span<const uint8_t> chunk) {
    ByteReader r(chunk);
    std::vector<uint32_t> words(std::min(chunk.size() / 4, kMaxAnimationSteps));
    for (auto& w : words) w = r.u32();
    return words;
}

// Calls visit(id, data) for each chunk in the span; a chunk running past the end is cut short.
template <typename Visit>
void forEachChunk(std::span<const uint8_t> bytes, Visit visit) {
    ByteReader r(bytes);
    // Stops once fewer than the 8 bytes of an id and a size remain.
    while (r.remaining() >= 8) {
        auto id = r.bytes(4);
        uint32_t size = r.u32();
        // A declared size past the end takes only what remains, so the loop ends after that chunk.
        auto data = r.bytes(std::min<uint64_t>(size, r.remaining()));
        visit(std::string_view(reinterpret_cast<const char*>(id.data()), 4), data);
        // RIFF chunks are padded to even length, so a pad byte follows odd-sized data.
        if (size % 2) r.skip(1);
    }
}

AniChunks readAniChunks(std::span<const uint8_t> body) {
    AniChunks ani;
    forEachChunk(body, [&](std::string_view id, std::span<const uint8_t> data) {
        if (id == "anih") {
            ByteReader h(data);
            // Skips the header's own size field.
            h.u32();
            ani.frameCount = h.u32();
            ani.stepCount = h.u32();
            // Skips width, height, bit count and planes; the frames' own images supply these.
            h.skip(16);
            ani.defaultRate = h.u32();
            ani.flags = h.u32();
            ani.haveHeader = !h.failed();
        } else if (id == "rate") {
            ani.rates = readWords(data);
        } else if (id == "seq ") {
            ani.sequence = readWords(data);
        } else if (id == "LIST" && data.size() >= 4 && std::equal(data.begin(), data.begin() + 4, "fram")) {
            forEachChunk(data.subspan(4), [&](std::string_view inner, std::span<const uint8_t> frame) {
                // Subchunks other than icon are ignored.
                if (inner == "icon" && ani.frames.size() < kMaxAnimationSteps) ani.frames.push_back(frame);
            });
        }
    });
    return ani;
}

// Rates are counted in 1/60 s, and 0 is treated as 1. So 6 gives 100 ms and 0 gives 16 ms.
uint32_t jiffiesToMs(uint32_t jiffies) { return static_cast<uint32_t>(std::max<uint64_t>(jiffies, 1) * 1000 / 60); }

std::optional<platform::CursorAnimation> parseAnimatedCursor(std::span<const uint8_t> body) {
    AniChunks ani = readAniChunks(body);
    // Frames must be icon or cursor files; when that flag is clear, the file gives nothing.
    if (!ani.haveHeader || !(ani.flags & kAniIconFrames) || ani.frames.empty()) return std::nullopt;
    platform::CursorAnimation animation;
    // frameSlot maps a frame's index in the file to its index among the decoded frames, or -1 for
    // a frame that failed, so steps can keep addressing frames by file index.
    std::vector<int> frameSlot(ani.frames.size(), -1);
    for (size_t i = 0; i < ani.frames.size(); ++i) {
        if (auto frame = parseCursorDirectory(ani.frames[i])) {
            frameSlot[i] = static_cast<int>(animation.frames.size());
            animation.frames.push_back(std::move(*frame));
        }
    }
    // Without a step count there is one step per frame.
    size_t steps = std::min<size_t>(ani.stepCount ? ani.stepCount : ani.frames.size(), kMaxAnimationSteps);
    for (size_t s = 0; s < steps; ++s) {
        // With the sequence flag, step s shows the frame named by seq[s], and a step past the end
        // of seq gets SIZE_MAX. Without the flag, step s shows frame s.
        size_t frame = (ani.flags & kAniSequence) ? (s < ani.sequence.size() ? ani.sequence[s] : SIZE_MAX) : s;
        // Steps naming a missing or undecoded frame are dropped. With 3 frames, seq {0, 5} keeps
        // only the first step.
        if (frame >= frameSlot.size() || frameSlot[frame] < 0) continue;
        // A step without its own rate uses the header's default rate.
        uint32_t rate = s < ani.rates.size() ? ani.rates[s] : ani.defaultRate;
        animation.steps.push_back({static_cast<uint32_t>(frameSlot[frame]), jiffiesToMs(rate)});
    }
    // If every step was dropped, the file counts as having no usable cursor.
    if (animation.steps.empty()) return std::nullopt;
    return animation;
}

}  // namespace

std::optional<platform::CursorAnimation> parseCursorFile(std::span<const uint8_t> bytes) {
    ByteReader r(bytes);
    // A RIFF header with form ACON marks an animated cursor, and its chunks start after those 12
    // bytes.
    auto riff = r.bytes(4);
    // The RIFF size word is ignored; chunk reading is bounded by the span itself.
    r.u32();
    auto form = r.bytes(4);
    if (!r.failed() && std::equal(riff.begin(), riff.end(), "RIFF") && std::equal(form.begin(), form.end(), "ACON"))
        return parseAnimatedCursor(bytes.subspan(12));
    // Anything else is tried as a cursor or icon directory.
    auto frame = parseCursorDirectory(bytes);
    if (!frame) return std::nullopt;
    platform::CursorAnimation still;
    still.frames.push_back(std::move(*frame));
    // A still cursor is a single step on frame 0, with duration 0.
    still.steps.push_back({0, 0});
    return still;
}

std::shared_ptr<platform::Cursor> loadCursorFile(GameFiles& files, std::string_view name) {
    // Uses the default Plain access, so a missing loose file shows no box.
    auto data = files.read(name);
    if (!data) return nullptr;
    auto animation = parseCursorFile(data->span());
    if (!animation) return nullptr;
    return platform::makeColourCursor(*animation);
}

}  // namespace qeli::files
