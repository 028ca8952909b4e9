/*
 * Passes text-input start and stop to the backend's presenter on the main thread. The current
 * composition is kept under a lock, so any thread can read it while backends report changes.
 */
#include "platform/text_input.h"

#include <mutex>

#include "platform/backend.h"
#include "platform/main_thread.h"
#include "platform/window_events.h"

namespace qeli::platform {

namespace {

std::mutex g_compositionLock;
Composition g_composition;

}  // namespace

void startTextInput(int x, int y, int width, int height) {
    runOnMainThread([=] {
        backend().presenter().startTextInput({x, y, width, height});
        return intptr_t{0};
    });
}

void stopTextInput() {
    runOnMainThread([] {
        backend().presenter().stopTextInput();
        return intptr_t{0};
    });
    // Clears the preedit; this posts only when there was one.
    reportComposition({});
}

Composition currentComposition() {
    std::lock_guard lock(g_compositionLock);
    return g_composition;
}

void reportComposition(Composition composition) {
    {
        std::lock_guard lock(g_compositionLock);
        // An unchanged composition posts nothing.
        if (composition.utf8 == g_composition.utf8 && composition.cursor == g_composition.cursor) return;
        g_composition = std::move(composition);
    }
    // The message carries no text: the window reads currentComposition.
    postToMainThread([] { deliverWindowMessage({wm::ImeComposition, 0, 0}); });
}

}  // namespace qeli::platform
