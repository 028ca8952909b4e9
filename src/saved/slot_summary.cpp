/*
 * Reads only a slot file's header and its comment block, so a menu can show a slot's comment
 * without loading the whole file. The header passes slotFileRefusal before its comment field,
 * {offset, length} at byte 16, is used.
 */
#include "saved/slot_summary.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <span>

#include "platform/file_system.h"
#include "saved/slot_file.h"

namespace qeli::saved {

namespace {

constexpr size_t kCommentField = 16;

uint32_t fieldAt(std::span<const uint8_t> bytes, size_t at) {
    // A little-endian 32-bit field; callers keep `at + 4` within the header they read.
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 | uint32_t(bytes[at + 3]) << 24;
}

}  // namespace

std::optional<std::string> readSlotComment(const std::string& name) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(platform::openFileForReading(name), std::fclose);
    if (!file) return std::nullopt;
    // The header and one byte more: a slot file is always longer than its header.
    std::array<uint8_t, kSlotHeaderSize + 1> head{};
    // A short read or a refused header gives nothing; 73 bytes pass the length check, which wants
    // more than 72.
    if (std::fread(head.data(), 1, head.size(), file.get()) != head.size() || slotFileRefusal(head)) return std::nullopt;
    const uint32_t offset = fieldAt(head, kCommentField);
    // At most 256 bytes are read: 255 text bytes and the terminating zero.
    const size_t length = std::min<size_t>(fieldAt(head, kCommentField + 4), kSlotTextLimit + 1);
    std::string comment(length, '\0');
    if (length == 0) return comment;
    if (std::fseek(file.get(), long(offset), SEEK_SET) != 0) return std::nullopt;
    // A file that ends before the stored length keeps only the bytes actually read.
    comment.resize(std::fread(comment.data(), 1, length, file.get()));
    // find gives npos when no zero was read, so the 255-byte limit applies: 256 bytes with no zero
    // keep 255.
    comment.resize(std::min(comment.find('\0'), std::min(comment.size(), kSlotTextLimit)));
    return comment;
}

}  // namespace qeli::saved
