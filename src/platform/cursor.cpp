/*
 * Creates and installs mouse cursors through the backend's presenter, on the main thread. The
 * lambdas capture locals by reference and rely on runOnMainThread having run them before it
 * returns.
 */
#include "platform/cursor.h"

#include "platform/backend.h"
#include "platform/main_thread.h"

namespace qeli::platform {

std::shared_ptr<Cursor> makeColourCursor(const CursorAnimation& animation) {
    // Nothing to animate: no cursor is made and null is returned.
    if (animation.frames.empty() || animation.steps.empty()) return nullptr;
    std::shared_ptr<Cursor> cursor;
    runOnMainThread([&] {
        cursor = backend().presenter().createCursor(animation);
        return intptr_t{0};
    });
    return cursor;
}

void setCursor(std::shared_ptr<Cursor> cursor) {
    runOnMainThread([&] {
        backend().presenter().setCursor(std::move(cursor));
        return intptr_t{0};
    });
}

}  // namespace qeli::platform
