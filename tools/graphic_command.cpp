// `qeli-tool graphic info FILE`, `unpack FILE.qlg [DIR]` and `pack OUT.qlg [--colour FILE]
// [--alpha FILE] [--cells FILE.txt] [--colour-key] [--gnp]`.
#include "graphic_command.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "cell_table_text.h"
#include "graphics/bmp_decoder.h"
#include "graphics/graphic_container.h"
#include "graphics/graphic_decoding.h"
#include "graphics/png_decoder.h"
#include "graphics/surface.h"

namespace qeli::tools {

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the whole file as bytes; returns null only when the file cannot be opened.
std::optional<Bytes> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Creates or truncates the file; success is judged by the stream state after the single write.
bool writeFile(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

// Prefixes the message and returns exit code 1, so callers can `return fail(...)`.
int fail(const std::string& message) {
    std::fprintf(stderr, "qeli-tool graphic: %s\n", message.c_str());
    return 1;
}

// Checks bytes 1 to 3, which read "PNG" in a PNG signature; the size check of at least 4 bytes
// keeps the memcmp in range.
bool hasTag(std::span<const uint8_t> b, const char* tag) { return b.size() >= 4 && std::memcmp(b.data() + 1, tag, 3) == 0; }

// "bmp", "png", "png tagged GNP" or "unknown" for a container part or a file.
std::string partFormat(std::span<const uint8_t> part) {
    // The BMP magic is tested first; "png tagged GNP" is a PNG whose signature bytes 1 to 3 read
    // GNP instead.
    if (graphics::hasBmpMagic(part)) return "bmp";
    if (hasTag(part, "PNG")) return "png";
    if (hasTag(part, "GNP")) return "png tagged GNP";
    return "unknown";
}

// Any value outside the listed kinds prints as "?".
const char* kindName(graphics::SurfaceKind kind) {
    switch (kind) {
    case graphics::SurfaceKind::Empty: return "Empty";
    case graphics::SurfaceKind::Opaque: return "Opaque";
    case graphics::SurfaceKind::Alpha: return "Alpha";
    case graphics::SurfaceKind::ColourKey: return "ColourKey";
    case graphics::SurfaceKind::Additive: return "Additive";
    case graphics::SurfaceKind::Subtractive: return "Subtractive";
    }
    return "?";
}

// When the file parses as a container, its header and the format and size of each non-empty part
// are printed. In every case the bytes are then decoded with loadFromMemory, so plain BMP and PNG
// files get an answer too. The exit code is 1 only when decoding fails.
int info(const std::string& path) {
    auto bytes = readFile(path);
    if (!bytes) return fail("cannot read " + path);
    auto parts = graphics::readContainer(*bytes);
    if (parts) {
        std::printf("format: qlg\nheader size: %u\nflags: %u%s\n", parts->headerSize, parts->flags,
                    parts->flags == graphics::kContainerColourKeyFlag ? " (colour key)" : "");
        if (!parts->colour.empty())
            std::printf("colour part: %s, %zu bytes\n", partFormat(parts->colour).c_str(), parts->colour.size());
        if (!parts->alpha.empty())
            std::printf("alpha part: %s, %zu bytes\n", partFormat(parts->alpha).c_str(), parts->alpha.size());
    } else {
        // The container magic is present but parsing failed, so the file is shown as a damaged qlg
        // rather than guessed from its first bytes.
        std::printf("format: %s\n", graphics::hasContainerMagic(*bytes) ? "qlg (damaged)" : partFormat(*bytes).c_str());
    }
    graphics::Surface surface;
    auto decoded = graphics::loadFromMemory(surface, *bytes);
    std::printf("decodes: %s\n", decoded ? "yes" : "no");
    if (!decoded) {
        std::printf("reason: %s\n", decoded.reason().c_str());
        return 1;
    }
    std::printf("kind: %s\nsize: %dx%d\nalpha image: %s\n", kindName(surface.kind()), surface.width(), surface.height(),
                surface.hasAlphaImage() ? "yes" : "no");
    // The cell table section is printed only when the table has rows.
    if (!surface.cellTable().empty()) std::printf("%s", cellTableToText(surface.cellTable()).c_str());
    return 0;
}

// A part as a file other programs read: a PNG tagged "GNP" gets its "PNG" back.
int writePart(const std::filesystem::path& folder, const char* stem, std::span<const uint8_t> part) {
    std::string format = partFormat(part);
    // bmp gives .bmp, unknown gives .bin, and both PNG forms give .png.
    std::string extension = format == "bmp" ? ".bmp" : format == "unknown" ? ".bin" : ".png";
    Bytes bytes(part.begin(), part.end());
    // Only the copy is retagged, so for example a GNP colour part is written as colour.png with a
    // normal PNG signature.
    if (hasTag(bytes, "GNP")) std::memcpy(bytes.data() + 1, "PNG", 3);
    std::filesystem::path file = folder / (std::string(stem) + extension);
    if (!writeFile(file, bytes)) return fail("cannot write " + file.string());
    std::printf("%s: %s (%s)\n", stem, file.string().c_str(), format.c_str());
    return 0;
}

int unpack(const std::string& path, const std::string& folder) {
    auto bytes = readFile(path);
    if (!bytes) return fail("cannot read " + path);
    auto parts = graphics::readContainer(*bytes);
    if (!parts) return fail(path + ": " + parts.reason());
    std::filesystem::create_directories(folder);
    // writePart returns 0 on success, so any non-zero result stops unpacking with exit code 1.
    if (!parts->colour.empty() && writePart(folder, "colour", parts->colour)) return 1;
    if (!parts->alpha.empty() && writePart(folder, "alpha", parts->alpha)) return 1;
    // Adding the three bools gives a count from 0 to 3 of the non-empty parts.
    const int partCount = !parts->colour.empty() + !parts->alpha.empty() + !parts->cells.empty();
    // A container with no colour, alpha or cell part fails instead of reporting zero parts.
    if (partCount == 0) return fail(path + " holds no part to unpack");
    if (!parts->cells.empty()) {
        std::string text = cellTableToText(graphics::parseCellTable(parts->cells));
        std::filesystem::path file = std::filesystem::path(folder) / "cells.txt";
        if (!writeFile(file, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())))
            return fail("cannot write " + file.string());
        std::printf("cells: %s\n", file.string().c_str());
    }
    // When the flags equal the colour-key flag, and when a part was tagged GNP, the output names
    // the pack option that builds that same flag or tag again.
    std::printf("flags: %u%s\n", parts->flags, parts->flags == graphics::kContainerColourKeyFlag ? " (pack with --colour-key)" : "");
    if (hasTag(parts->colour, "GNP") || hasTag(parts->alpha, "GNP")) std::printf("png parts were tagged GNP (pack with --gnp)\n");
    std::printf("unpacked %d part%s of %s into %s\n", partCount, partCount == 1 ? "" : "s", path.c_str(), folder.c_str());
    return 0;
}

struct PackOptions {
    // An empty string means the option was not given.
    std::string output, colour, alpha, cells;
    bool colourKey = false, gnp = false;
};

// The output may stand anywhere among the options.
std::optional<PackOptions> parsePackOptions(std::span<const std::string> args) {
    PackOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A value option at the end of the list has no value; it is not matched here and is
        // treated as an ordinary word below.
        bool hasValue = i + 1 < args.size();
        if (arg == "--colour-key") options.colourKey = true;
        else if (arg == "--gnp") options.gnp = true;
        else if (arg == "--colour" && hasValue) options.colour = args[++i];
        else if (arg == "--alpha" && hasValue) options.alpha = args[++i];
        else if (arg == "--cells" && hasValue) options.cells = args[++i];
        else if (options.output.empty()) options.output = arg;
        else return std::nullopt;
    }
    // An output is required, even when it is given last.
    if (options.output.empty()) return std::nullopt;
    return options;
}

// A picture part read from a file: BMP or PNG only, tagged "GNP" when asked.
std::optional<Bytes> readPicturePart(const std::string& path, bool gnp, std::string& error) {
    // An empty path means the part was not asked for; the empty bytes are stored as a missing
    // part, not treated as an error.
    if (path.empty()) return Bytes{};
    auto bytes = readFile(path);
    if (!bytes) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    // Only files that start like a BMP or a PNG are accepted as parts.
    if (!graphics::hasBmpMagic(*bytes) && !graphics::hasPngSignature(*bytes, false)) {
        error = path + " is neither a BMP nor a PNG file";
        return std::nullopt;
    }
    // Only PNG signatures are retagged; BMP parts are left as they are.
    if (gnp && hasTag(*bytes, "PNG")) std::memcpy(bytes->data() + 1, "GNP", 3);
    return bytes;
}

int pack(std::span<const std::string> args) {
    auto options = parsePackOptions(args);
    if (!options) return wrongArguments(graphicSubCommand(), "pack");
    std::string error;
    auto colour = readPicturePart(options->colour, options->gnp, error);
    // The alpha part is read only when the colour part succeeded, so `error` always holds the
    // message of the first failure.
    auto alpha = colour ? readPicturePart(options->alpha, options->gnp, error) : std::nullopt;
    if (!colour || !alpha) return fail(error);
    Bytes cells;
    // The cell table comes in as text; parse errors are reported with the file name before the
    // records are encoded.
    if (!options->cells.empty()) {
        auto text = readFile(options->cells);
        if (!text) return fail("cannot read " + options->cells);
        auto parsed = parseCellTableText(std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
        if (!parsed.error.empty()) return fail(options->cells + ": " + parsed.error);
        cells = graphics::encodeCellTable(parsed.records);
    }
    // The flags are the colour-key flag with --colour-key and 0 without it.
    Bytes container = graphics::writeContainer(options->colourKey ? graphics::kContainerColourKeyFlag : 0, *colour, *alpha, cells);
    graphics::Surface check;
    // The container is decoded before it is written, so a result the engine would refuse is never
    // written; the decoded surface also supplies the size and kind in the summary.
    if (auto loaded = graphics::loadFromMemory(check, container); !loaded)
        return fail("the engine would not load the result: " + loaded.reason());
    if (!writeFile(options->output, container)) return fail("cannot write " + options->output);
    std::printf("%s: %zu bytes, %dx%d, kind %s\n", options->output.c_str(), container.size(), check.width(), check.height(),
                kindName(check.kind()));
    return 0;
}
// The three entries marked true are the options that parsePackOptions reads a value for.
constexpr Option kPackOptions[] = {
    {"--colour", true}, {"--alpha", true}, {"--cells", true}, {"--colour-key"}, {"--gnp"},
};

// The help rows; only pack lists its options.
constexpr Verb kVerbs[] = {
    {"info", "FILE", "format, kind, size and cell table of a picture, or why the engine refuses it"},
    {"unpack", "FILE.qlg [DIR]", "write the parts of a container into DIR (default: the current folder)"},
    {"pack", "OUT.qlg [--colour FILE] [--alpha FILE] [--cells FILE.txt] [--colour-key] [--gnp]",
     "build a container from BMP or PNG parts and a cell table text", kPackOptions},
};

// info takes exactly one operand, and unpack takes one or two, with the folder defaulting to ".".
// pack gets every remaining word and parsePackOptions judges them.
int run(std::span<const std::string> args) {
    const std::string& action = args[0];
    if (action == "info" && args.size() == 2) return info(args[1]);
    if (action == "unpack" && (args.size() == 2 || args.size() == 3)) return unpack(args[1], args.size() == 3 ? args[2] : ".");
    if (action == "pack") return pack(args.subspan(1));
    return wrongArguments(graphicSubCommand(), action);
}

}  // namespace

// A function-local static built once on the first call, like the archive sub-command.
const SubCommand& graphicSubCommand() {
    static const SubCommand command{"graphic", ".qlg containers, BMP and PNG pictures: info, unpack, pack", kVerbs, run};
    return command;
}

}  // namespace qeli::tools
