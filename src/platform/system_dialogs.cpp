/*
 * Shows the system dialogs on the main thread on behalf of the caller's thread. Each function
 * first takes a queued scripted box answer on the calling thread. It then has runOnMainThread run
 * the backend's dialog with that answer, and returns what the lambda stored once runOnMainThread
 * has returned.
 */
#include "platform/system_dialogs.h"

#include "platform/backend.h"
#include "platform/main_thread.h"

namespace qeli::platform {

std::optional<DisplaySizeDialogState> showDisplaySizeDialog(const DisplaySizeDialogState& opening) {
    std::optional<BoxAnswer> scripted = takeQueuedMessageBoxAnswer();
    std::optional<DisplaySizeDialogState> result;
    runOnMainThread([&] {
        result = backend().dialogs().presentDisplaySizeDialog(opening, scripted);
        // The lambda's return value is not used; the result comes back through the captured
        // `result`.
        return intptr_t{0};
    });
    return result;
}

VolumeDialogState showVolumeDialog(const VolumeDialogState& opening, const VolumeChanged& changed) {
    std::optional<BoxAnswer> scripted = takeQueuedMessageBoxAnswer();
    // Starts from the opening state, so the returned value is the opening one unless the dialog
    // assigns a new one.
    VolumeDialogState result = opening;
    runOnMainThread([&] {
        result = backend().dialogs().presentVolumeDialog(opening, changed, scripted);
        return intptr_t{0};
    });
    return result;
}

std::optional<std::string> showSaveFileDialog(const std::string& title, const std::string& suggestedName) {
    std::optional<BoxAnswer> scripted = takeQueuedMessageBoxAnswer();
    std::optional<std::string> result;
    runOnMainThread([&] {
        result = backend().dialogs().presentSaveFileDialog(title, suggestedName, scripted);
        return intptr_t{0};
    });
    return result;
}

}  // namespace qeli::platform
