// The PNG reader over libpng. libpng reports errors by longjmp, so the frame that calls setjmp holds
// only objects made before it; everything else lives in a state record owned by the caller.
// Memory is bounded three ways: a chunk that claims more bytes than the file holds is refused before
// libpng starts; ancillary chunks (text, profiles, unknown chunks) are skipped unread; and every
// allocation libpng makes comes from a fixed budget. libpng's own chunk limit is not enough: for
// text chunks it only warns and then allocates what the chunk declares.
#include "graphics/png_decoder.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "files/checked_size.h"
#include "graphics/surface.h"

namespace qeli::graphics {

namespace {

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct ReadState {
    std::span<const uint8_t> bytes;
    size_t position = 8;  // the signature is checked here, not by libpng
    std::string error, lastWarning;
    size_t memoryUsed = 0;
    bool overBudget = false;
};

ReadState& stateOf(png_structp png) { return *static_cast<ReadState*>(png_get_io_ptr(png)); }

// A request beyond the end is an error: a damaged file must not decode as a picture of zeros.
void readFromBuffer(png_structp png, png_bytep out, png_size_t length) {
    ReadState& state = stateOf(png);
    if (length > state.bytes.size() - state.position) png_error(png, "file ends inside a chunk");
    std::memcpy(out, state.bytes.data() + state.position, length);
    state.position += length;
}

void onError(png_structp png, png_const_charp message) {
    static_cast<ReadState*>(png_get_error_ptr(png))->error = message;
    png_longjmp(png, 1);
}
void onWarning(png_structp png, png_const_charp message) {
    static_cast<ReadState*>(png_get_error_ptr(png))->lastWarning = message;
}

// ---- libpng's memory, from a budget ----

// Row buffers of the widest picture, the inflate window and the structures fit many times over.
constexpr size_t kLibpngBudget = 4u << 20;
// Each block carries its size in front, so that freeing gives it back to the budget.
constexpr size_t kBlockHeader = alignof(std::max_align_t);

png_voidp budgetedMalloc(png_structp png, png_alloc_size_t size) {
    auto& state = *static_cast<ReadState*>(png_get_mem_ptr(png));
    if (size > kLibpngBudget - state.memoryUsed) {
        state.overBudget = true;
        return nullptr;
    }
    auto* block = static_cast<unsigned char*>(std::malloc(kBlockHeader + size));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    state.memoryUsed += size;
    return block + kBlockHeader;
}

void budgetedFree(png_structp png, png_voidp pointer) {
    if (!pointer) return;
    auto& state = *static_cast<ReadState*>(png_get_mem_ptr(png));
    unsigned char* block = static_cast<unsigned char*>(pointer) - kBlockHeader;
    png_alloc_size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    state.memoryUsed -= size;
    std::free(block);
}

// ---- The chunk list, walked before libpng sees it ----

uint32_t readU32be(std::span<const uint8_t> bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

std::string chunkName(std::span<const uint8_t> type) {
    bool letters = std::all_of(type.begin(), type.end(), [](uint8_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
    if (letters) return std::string(type.begin(), type.end());
    char hex[16];
    std::snprintf(hex, sizeof hex, "%02X%02X%02X%02X", type[0], type[1], type[2], type[3]);
    return hex;
}

// The chunks libpng reads before the pixels (up to the first IDAT) must lie within the bytes: one
// that claims more is refused here, by name, whatever libpng would have allocated for it. Chunks
// after the pixel data are never read. A file that stops between chunks is left for libpng to report.
files::Status checkChunkLengths(std::span<const uint8_t> bytes) {
    constexpr size_t kChunkFrame = 12;  // length, type, CRC
    size_t at = 8;
    while (bytes.size() - at >= kChunkFrame) {
        uint32_t length = readU32be(bytes, at);
        std::span<const uint8_t> type = bytes.subspan(at + 4, 4);
        if (std::memcmp(type.data(), "IDAT", 4) == 0) break;
        if (!files::fitsWithin(at + kChunkFrame, length, bytes.size()))
            return files::refuse("PNG: " + chunkName(type) + " chunk of " + std::to_string(length) +
                                 " bytes runs past the end of the file");
        at += kChunkFrame + length;
    }
    return files::succeeded();
}

// ---- Decoding ----

// Every colour type becomes 8-bit blue, green, red and a fourth byte: the alpha where the file has
// an alpha channel, else 0. A palette's transparency chunk is not turned into alpha: such pictures
// have always been drawn opaque.
void setTransformations(png_structp png, png_infop info, bool& hasAlpha) {
    int colourType = png_get_color_type(png, info);
    int depth = png_get_bit_depth(png, info);
    if (depth == 16) png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_bgr(png);
    hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0;
    if (!hasAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
}

// Reads the picture into `image`; false with `state.error` set on any failure. No object with a
// destructor is made after setjmp in this frame.
bool readPicture(png_structp png, png_infop info, ReadState& state, DecodedImage& image, std::vector<png_bytep>& rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (auto size = checkPictureSize("PNG", width, height); !size) {
        state.error = size.reason();
        return false;
    }
    setTransformations(png, info, image.hasAlpha);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) {
        state.error = "PNG: rows of an unexpected size after conversion";
        return false;
    }
    image.allocate(int32_t(width), int32_t(height));
    rows.resize(height);
    // The first row of the file is the top row: it goes to the last memory row.
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(image.row(int32_t(height - 1 - y)));
    png_read_image(png, rows.data());
    return true;
}

// What libpng said, in the form every reader's refusal takes.
files::Refusal refusal(const ReadState& state) {
    if (state.overBudget)
        return files::refuse("PNG: decoding needs more than " + std::to_string(kLibpngBudget >> 20) +
                             " MB besides the pixels");
    if (state.error.starts_with("PNG: ")) return files::refuse(state.error);
    std::string reason = "PNG: " + state.error;
    if (!state.lastWarning.empty()) reason += " (" + state.lastWarning + ")";
    return files::refuse(reason);
}

}  // namespace

bool hasPngSignature(std::span<const uint8_t> bytes, bool containerTag) {
    if (bytes.size() < 8) return false;
    if (std::memcmp(bytes.data(), kSignature, 8) == 0) return true;
    return containerTag && bytes[0] == kSignature[0] && std::memcmp(bytes.data() + 1, "GNP", 3) == 0 &&
           std::memcmp(bytes.data() + 4, kSignature + 4, 4) == 0;
}

files::Result<DecodedImage> decodePng(std::span<const uint8_t> bytes, bool containerTag) {
    if (!hasPngSignature(bytes, containerTag)) return files::refuse("PNG: no PNG signature");
    if (auto chunks = checkChunkLengths(bytes); !chunks) return chunks.refusal();
    ReadState state;
    state.bytes = bytes;
    png_structp png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &state, onError, onWarning, &state,
                                               budgetedMalloc, budgetedFree);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return files::refuse("PNG: out of memory");
    }
    png_set_read_fn(png, &state, readFromBuffer);
    png_set_sig_bytes(png, 8);
    png_set_user_limits(png, kMaxSurfaceSide, kMaxSurfaceSide);
    // Every chunk but the header, palette, transparency and pixel data is passed over unread.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    DecodedImage image;
    std::vector<png_bytep> rows;
    bool ok = readPicture(png, info, state, image, rows);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return refusal(state);
    return image;
}

}  // namespace qeli::graphics
