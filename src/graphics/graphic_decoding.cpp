#include "graphics/graphic_decoding.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "graphics/graphic_container.h"
#include "graphics/image_decoders.h"

namespace qeli::graphics {

namespace {

files::Refusal noRoomFor(const DecodedImage& image) {
    return files::refuse("no memory for a surface of " + std::to_string(image.width) + "x" +
                         std::to_string(image.height) + " pixels");
}

files::Status setColourImage(Surface& surface, const DecodedImage& image) {
    if (!surface.create(image.width, image.height)) return noRoomFor(image);
    // Surface rows have a pitch of exactly the width, like decoded ones.
    std::copy(image.pixels.begin(), image.pixels.end(), surface.colourRow(0));
    if (!image.hasAlpha) return files::succeeded();
    if (!surface.createAlphaImage()) return noRoomFor(image);
    // Alpha images say how transparent a pixel is: 255 minus the file's opacity, the opacity kept
    // in the spare byte.
    uint32_t* alpha = surface.alphaRow(0);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        uint32_t opacity = image.pixels[i] >> 24;
        alpha[i] = opacity << 24 | (255 - opacity) * 0x010101;
    }
    surface.setKind(SurfaceKind::Alpha);
    return files::succeeded();
}

// The picture goes to the top-left corner of a fresh alpha image the size of the colour image,
// cut to fit; the rest stays opaque.
files::Status setAlphaImage(Surface& surface, const DecodedImage& image) {
    if (!surface.hasPixels()) return files::refuse("an alpha image needs a colour image");
    if (!surface.createAlphaImage()) return noRoomFor(image);
    int32_t rows = std::min(image.height, surface.height()), columns = std::min(image.width, surface.width());
    for (int32_t y = 0; y < rows; ++y)
        std::copy_n(image.row(image.height - 1 - y), columns, surface.alphaRow(surface.height() - 1 - y));
    surface.setKind(SurfaceKind::Alpha);
    return files::succeeded();
}

using SetImage = files::Status (*)(Surface&, const DecodedImage&);

// A part of a container: a BMP, or a PNG tagged "PNG" or "GNP". A part in no format of the table is
// not a picture at all and is skipped.
files::Status loadContainerPart(Surface& surface, std::span<const uint8_t> bytes, const char* part, SetImage set) {
    const ImageDecoder* decoder = findImageDecoder(bytes, PictureSource::ContainerPart);
    if (!decoder) return files::succeeded();
    auto image = decoder->decode(bytes, PictureSource::ContainerPart);
    if (!image) return files::within(part, image.refusal());
    if (auto done = set(surface, *image); !done) return files::within(part, done.refusal());
    return files::succeeded();
}

files::Status loadContainer(Surface& surface, std::span<const uint8_t> bytes) {
    auto parts = readContainer(bytes);
    if (!parts) return parts.refusal();
    if (!parts->colour.empty()) {
        auto colour = loadContainerPart(surface, parts->colour, "QLG colour image", setColourImage);
        if (!colour) return colour;
    }
    if (!parts->alpha.empty()) {
        if (!surface.hasPixels()) return files::refuse("QLG: alpha image without a colour image");
        auto alpha = loadContainerPart(surface, parts->alpha, "QLG alpha image", setAlphaImage);
        if (!alpha) return alpha;
    }
    if (!parts->cells.empty()) surface.loadCellTable(parts->cells);
    if (parts->flags == kContainerColourKeyFlag) surface.setKind(SurfaceKind::ColourKey);
    return files::succeeded();
}

// Bytes in no known format, named by their first bytes in hexadecimal.
files::Refusal unknownFormat(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return files::refuse("empty file");
    std::string start;
    for (uint8_t byte : bytes.first(std::min<size_t>(bytes.size(), 4))) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", byte);
        start += hex;
    }
    return files::refuse("not a BMP, PNG or graphic container (first bytes" + start + ")");
}

}  // namespace

files::Status loadFromMemory(Surface& surface, std::span<const uint8_t> bytes) {
    surface.clear();
    if (hasContainerMagic(bytes)) return loadContainer(surface, bytes);
    const ImageDecoder* decoder = findImageDecoder(bytes, PictureSource::File);
    if (!decoder) return unknownFormat(bytes);
    auto image = decoder->decode(bytes, PictureSource::File);
    if (!image) return image.refusal();
    return setColourImage(surface, *image);
}

files::Status loadAlphaFromMemory(Surface& surface, std::span<const uint8_t> bytes) {
    if (hasContainerMagic(bytes)) {
        std::string name = surface.name();
        auto loaded = loadFromMemory(surface, bytes);
        surface.setName(std::move(name));
        return loaded;
    }
    const ImageDecoder* decoder = findImageDecoder(bytes, PictureSource::File);
    if (!decoder) return unknownFormat(bytes);
    auto image = decoder->decode(bytes, PictureSource::File);
    if (!image) return image.refusal();
    return setAlphaImage(surface, *image);
}

}  // namespace qeli::graphics
