/*
 * Shows a warning box, in Japanese and English, saying a player file is left untouched for this
 * run. One box is for a damaged file and carries the reason; the other is for a read-only file.
 */
#include "saved/kept_file_notice.h"

#include <string>

#include "platform/message_box.h"
#include "platform/text_encoding.h"

namespace qeli::saved {

namespace {

// Both notices share this caption.
constexpr const char* kCaption = "SystemFile Kept";

}  // namespace

void announceDamagedFile(std::string_view fileName, std::string_view why) {
    // Converted once and used in both languages.
    const std::string name = platform::cp932ToUtf8(fileName);
    platform::showMessageBox(kCaption,
                             "ファイル\"" + name + "\"が壊れているため読み込めませんでした。\n"
                             "ファイルはそのまま残し、今回は書き込みません。初期状態で続けます。\n\n" +
                                 name + " is damaged (" + std::string(why) +
                                 ").\nIt is kept as it is and not written during this run; the game goes on "
                                 "without what it holds.",
                             platform::BoxButtons::Ok, platform::BoxIcon::Warning);
}

void announceReadOnlyFile(std::string_view fileName) {
    const std::string name = platform::cp932ToUtf8(fileName);
    platform::showMessageBox(kCaption,
                             "ファイル\"" + name + "\"は読み取り専用のため、今回は書き込みません。\n\n" + name +
                                 " is read-only: it is not written during this run, so what changes now is not kept.",
                             platform::BoxButtons::Ok, platform::BoxIcon::Warning);
}

}  // namespace qeli::saved
