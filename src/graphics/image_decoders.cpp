#include "graphics/image_decoders.h"

#include <cstring>

#include "graphics/bmp_decoder.h"
#include "graphics/png_decoder.h"

namespace qeli::graphics {

namespace {

bool sniffBmp(std::span<const uint8_t> bytes, PictureSource) { return hasBmpMagic(bytes); }

files::Result<DecodedImage> readBmp(std::span<const uint8_t> bytes, PictureSource) { return decodeBmp(bytes); }

// Only bytes 1 to 3 pick the format; the rest of the signature is the decoder's to check, so a file
// with a damaged signature is a PNG that fails, not an unknown format.
bool sniffPng(std::span<const uint8_t> bytes, PictureSource source) {
    if (bytes.size() < 4) return false;
    return std::memcmp(bytes.data() + 1, "PNG", 3) == 0 ||
           (source == PictureSource::ContainerPart && std::memcmp(bytes.data() + 1, "GNP", 3) == 0);
}

files::Result<DecodedImage> readPng(std::span<const uint8_t> bytes, PictureSource source) {
    return decodePng(bytes, source == PictureSource::ContainerPart);
}

constexpr ImageDecoder kDecoders[] = {
    {"BMP", sniffBmp, readBmp},
    {"PNG", sniffPng, readPng},
};

}  // namespace

const ImageDecoder* findImageDecoder(std::span<const uint8_t> bytes, PictureSource source) {
    for (const ImageDecoder& decoder : kDecoders)
        if (decoder.sniff(bytes, source)) return &decoder;
    return nullptr;
}

}  // namespace qeli::graphics
