/*
 * Routes every message box through showMessageBox. It takes a queued scripted answer if there is
 * one, has the main thread present the box, forces the answer to one the buttons offer, and
 * records the box. The queued answers and the record of shown boxes live in the backend's
 * BoxRecord, guarded by its mutex.
 */
#include "platform/message_box.h"

#include <deque>
#include <mutex>

#include "platform/backend.h"
#include "platform/main_thread.h"

namespace qeli::platform {

namespace {

BoxRecord& boxes() { return backend().boxRecord(); }

}  // namespace

std::optional<BoxAnswer> takeQueuedMessageBoxAnswer() {
    std::lock_guard lock(boxes().mutex);
    if (boxes().queued.empty()) return std::nullopt;
    BoxAnswer answer = boxes().queued.front();
    boxes().queued.pop_front();
    return answer;
}

BoxAnswer showMessageBox(const MessageBoxRequest& request) {
    // A queued answer is used up even when it does not fit these buttons; it is then dropped, and
    // the box is shown with no scripted answer.
    std::optional<BoxAnswer> scripted = takeQueuedMessageBoxAnswer();
    if (scripted && !answerFits(request.buttons, *scripted)) scripted.reset();
    auto answer = static_cast<BoxAnswer>(runOnMainThread(
        [&] { return static_cast<intptr_t>(backend().dialogs().presentMessageBox(request, scripted)); }));
    // Whatever comes back is checked again, including the 0 that runOnMainThread gives once the
    // loop has ended. Example: a YesNo box answered Ok becomes No.
    if (!answerFits(request.buttons, answer)) answer = givingUpAnswer(request.buttons);
    std::lock_guard lock(boxes().mutex);
    // Only the first kKeptMessageBoxes requests are copied into the record; later ones only raise
    // the count.
    if (boxes().shown.size() < kKeptMessageBoxes) boxes().shown.push_back({request, answer});
    else ++boxes().notKept;
    return answer;
}

BoxAnswer showMessageBox(std::string caption, std::string text, BoxButtons buttons, BoxIcon icon) {
    return showMessageBox(MessageBoxRequest{std::move(caption), std::move(text), buttons, icon, false});
}

BoxAnswer givingUpAnswer(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::Ok: return BoxAnswer::Ok;
    case BoxButtons::OkCancel: return BoxAnswer::Cancel;
    case BoxButtons::YesNo: return BoxAnswer::No;
    case BoxButtons::RetryCancel: return BoxAnswer::Cancel;
    case BoxButtons::AbortRetryIgnore: return BoxAnswer::Ignore;
    }
    // Reached only for a value outside the enumerators.
    return BoxAnswer::Ok;
}

bool answerFits(BoxButtons buttons, BoxAnswer answer) {
    switch (buttons) {
    case BoxButtons::Ok: return answer == BoxAnswer::Ok;
    case BoxButtons::OkCancel: return answer == BoxAnswer::Ok || answer == BoxAnswer::Cancel;
    case BoxButtons::YesNo: return answer == BoxAnswer::Yes || answer == BoxAnswer::No;
    case BoxButtons::RetryCancel: return answer == BoxAnswer::Retry || answer == BoxAnswer::Cancel;
    case BoxButtons::AbortRetryIgnore:
        return answer == BoxAnswer::Abort || answer == BoxAnswer::Retry || answer == BoxAnswer::Ignore;
    }
    return false;
}

void queueMessageBoxAnswer(BoxAnswer answer) {
    std::lock_guard lock(boxes().mutex);
    boxes().queued.push_back(answer);
}


std::vector<ShownMessageBox> shownMessageBoxes() {
    std::lock_guard lock(boxes().mutex);
    return boxes().shown;
}

uint64_t messageBoxesNotKept() {
    std::lock_guard lock(boxes().mutex);
    return boxes().notKept;
}

void clearShownMessageBoxes() {
    std::lock_guard lock(boxes().mutex);
    boxes().shown.clear();
    boxes().notKept = 0;
    // Clearing also discards answers that were queued but not yet used.
    boxes().queued.clear();
}

std::string_view buttonsName(BoxButtons buttons) {
    switch (buttons) {
    case BoxButtons::Ok: return "OK";
    case BoxButtons::OkCancel: return "OKCANCEL";
    case BoxButtons::YesNo: return "YESNO";
    case BoxButtons::RetryCancel: return "RETRYCANCEL";
    case BoxButtons::AbortRetryIgnore: return "ABORTRETRYIGNORE";
    }
    return "OK";
}

namespace {
// answerName and parseAnswerName share this table, so a name printed by one parses back with the
// other. The match is exact, so "ok" is not found.
constexpr std::pair<BoxAnswer, std::string_view> kAnswerNames[] = {
    {BoxAnswer::Ok, "OK"},       {BoxAnswer::Cancel, "CANCEL"}, {BoxAnswer::Yes, "YES"},
    {BoxAnswer::No, "NO"},       {BoxAnswer::Retry, "RETRY"},   {BoxAnswer::Abort, "ABORT"},
    {BoxAnswer::Ignore, "IGNORE"},
};
}

std::string_view answerName(BoxAnswer answer) {
    for (auto [a, name] : kAnswerNames)
        if (a == answer) return name;
    return "OK";
}

std::optional<BoxAnswer> parseAnswerName(std::string_view name) {
    for (auto [a, n] : kAnswerNames)
        if (n == name) return a;
    return std::nullopt;
}

}  // namespace qeli::platform
