// The record of the message boxes shown while a backend is installed (for the dump), and the answers
// queued for the next boxes (scripted input and tests). Kept by the backend, used by message_box.cpp.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/message_box.h"

namespace qeli::platform {

struct BoxRecord {
    std::mutex mutex;
    std::vector<ShownMessageBox> shown;
    uint64_t notKept = 0;
    std::deque<BoxAnswer> queued;
};

}  // namespace qeli::platform
