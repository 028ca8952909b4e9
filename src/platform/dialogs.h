// The dialogs part of a backend: the engine's message boxes, drawn by the engine itself (never the
// system's box, whose X11 form cannot show Japanese), or answered by the headless policy.
#pragma once

#include <optional>

#include "platform/message_box.h"

namespace qeli::platform {

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Main thread. `scripted` is the answer an --input file gave for this box, if any.
    virtual BoxAnswer presentMessageBox(const MessageBoxRequest& request, std::optional<BoxAnswer> scripted) = 0;
};

}  // namespace qeli::platform
