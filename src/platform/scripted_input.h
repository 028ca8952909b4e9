// Scripted input (`--input FILE`): the events of the file, each played at its time as the player's
// own input, through the backend: in virtual time when headless (timers of order Input), in real
// time from the start with a window. Parsing the file is app/input_script.h.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace qeli::platform {

class TickerHandle;

enum class InputKind { Key, Down, Up, Click, RightClick, MiddleClick, Move, Wheel, Shot, Text };

struct InputEvent {
    uint64_t timeMs = 0;
    InputKind kind = InputKind::Key;
    int virtualKey = 0;    // Key, Down, Up
    int x = 0, y = 0;      // clicks and Move: a point of the game screen
    int notches = 0;       // Wheel: positive forward
    std::string text;      // Shot: the picture's name; Text: UTF-8
};

struct InputScript {
    std::vector<InputEvent> events;  // in the order of their times
    std::vector<BoxAnswer> answers;  // for the next message boxes, in order
};

// Plays a script from now on; destroying it drops what has not been played. `onShot` receives the
// name of each `shot`, on the thread that plays it.
class ScriptedInputPlayer {
public:
    ScriptedInputPlayer(InputScript script, std::function<void(const std::string&)> onShot);
    ~ScriptedInputPlayer();
    ScriptedInputPlayer(const ScriptedInputPlayer&) = delete;
    ScriptedInputPlayer& operator=(const ScriptedInputPlayer&) = delete;

private:
    void scheduleNext();
    void playDue();

    std::mutex m_mutex;
    bool m_stopped = false;
    std::vector<InputEvent> m_events;
    size_t m_next = 0;
    std::function<void(const std::string&)> m_onShot;
    std::unique_ptr<TickerHandle> m_timer;
};

}  // namespace qeli::platform
