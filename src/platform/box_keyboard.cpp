/*
 * Gives each button set its faces in order, the first being the default, and turns box key presses
 * into an answer or a change of focus, which BoxKeyboard keeps as an index into those faces.
 */
#include "platform/box_keyboard.h"

#include <cctype>

namespace qeli::platform {

namespace {

constexpr BoxButtonFace kOk{BoxAnswer::Ok, "OK", 0};
constexpr BoxButtonFace kCancel{BoxAnswer::Cancel, "キャンセル", 0};
constexpr BoxButtonFace kYes{BoxAnswer::Yes, "はい(Y)", 'Y'};
constexpr BoxButtonFace kNo{BoxAnswer::No, "いいえ(N)", 'N'};
constexpr BoxButtonFace kAbort{BoxAnswer::Abort, "中止(A)", 'A'};
constexpr BoxButtonFace kRetry{BoxAnswer::Retry, "再試行(R)", 'R'};
constexpr BoxButtonFace kIgnore{BoxAnswer::Ignore, "無視(I)", 'I'};

constexpr BoxButtonFace kOkOnly[] = {kOk};
constexpr BoxButtonFace kOkCancel[] = {kOk, kCancel};
constexpr BoxButtonFace kYesNo[] = {kYes, kNo};
constexpr BoxButtonFace kRetryCancel[] = {kRetry, kCancel};
constexpr BoxButtonFace kAbortRetryIgnore[] = {kAbort, kRetry, kIgnore};

}  // namespace

std::span<const BoxButtonFace> boxButtonFaces(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::Ok: return kOkOnly;
    case BoxButtons::OkCancel: return kOkCancel;
    case BoxButtons::YesNo: return kYesNo;
    case BoxButtons::RetryCancel: return kRetryCancel;
    case BoxButtons::AbortRetryIgnore: return kAbortRetryIgnore;
    }
    // Reached only for a value outside the enum; falls back to a lone OK.
    return kOkOnly;
}

std::optional<BoxAnswer> escapeAnswer(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::Ok: return BoxAnswer::Ok;
    case BoxButtons::OkCancel:
    case BoxButtons::RetryCancel: return BoxAnswer::Cancel;
    case BoxButtons::YesNo:
    // These sets have no Cancel, so Escape gives no answer.
    case BoxButtons::AbortRetryIgnore: return std::nullopt;
    }
    return std::nullopt;
}

void BoxKeyboard::setFocus(size_t index) {
    // An index past the last button is ignored, so m_focus stays a valid index into the faces.
    if (index < boxButtonFaces(m_buttons).size()) m_focus = index;
}

std::optional<BoxAnswer> BoxKeyboard::press(BoxKey key, char letter) {
    std::span<const BoxButtonFace> faces = boxButtonFaces(m_buttons);
    switch (key) {
    case BoxKey::Enter:
    case BoxKey::Space: return faces[m_focus].answer;
    case BoxKey::Escape: return escapeAnswer(m_buttons);
    // Adding the size before subtracting keeps the unsigned index from wrapping: with three
    // buttons, focus 0 goes to 2.
    case BoxKey::Previous: m_focus = (m_focus + faces.size() - 1) % faces.size(); return std::nullopt;
    case BoxKey::Next: m_focus = (m_focus + 1) % faces.size(); return std::nullopt;
    case BoxKey::Letter:
        for (const BoxButtonFace& face : faces)
            if (face.letter != 0 && face.letter == std::toupper(static_cast<unsigned char>(letter))) return face.answer;
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace qeli::platform
