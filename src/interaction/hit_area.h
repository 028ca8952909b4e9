// One hit area of a selector: what satisfies it (a rectangle clicked, a mouse button or a wheel turn
// anywhere, a key, a sequence of keys, a window message), the pictures it shows in each state and
// the sounds it plays. The selector owns its areas; the sprites and sounds belong to the caller.
#pragma once

#include <array>
#include <cstdint>

#include "interaction/key_table.h"

namespace qeli::graphics {
class Sprite;
}

namespace qeli::interaction {

enum class AreaKind : int32_t {
    Rectangle = 0,
    MouseButton = 1,
    KeyList = 2,
    KeySequence = 3,
    WindowMessage = 4,
    // Shows its focused picture while the mouse points at it; never focused, never selected.
    Hover = 5,
    // Looks focused while the area before it in the list has the focus.
    Companion = 6,
};

// The buttons of MouseButton areas.
namespace area_button {
inline constexpr int32_t kLeft = 1;
inline constexpr int32_t kRight = 2;
inline constexpr int32_t kMiddle = 3;
inline constexpr int32_t kWheelForward = 4;
inline constexpr int32_t kWheelBackward = 5;
}  // namespace area_button

enum class HighlightState : int32_t { Initial = 0, Normal = 1, Focused = 2, Disabled = 4 };

// Game-screen coordinates; all four bounds belong to the rectangle.
struct AreaRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;

    bool contains(int32_t x, int32_t y) const { return left <= x && x <= right && top <= y && y <= bottom; }
    bool allZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
};

inline constexpr int32_t kNoSound = -1;
inline constexpr size_t kKeySequenceLength = 16;

struct HitArea {
    AreaKind kind = AreaKind::Rectangle;
    // What a wait that selects the area returns; several areas may share one.
    int32_t id = 0;
    int32_t button = 0;
    // Most recent key first; `sequenceLength` codes are compared.
    std::array<int32_t, kKeySequenceLength> sequence{};
    size_t sequenceLength = 0;
    KeyTable keys;
    // Key lists: auto-repeated key-downs select too; buttons and rectangles: a button still held
    // when a wait starts selects at once.
    bool acceptHeld = false;
    // For MouseButton areas all four zero means anywhere.
    AreaRect rect;
    uint32_t messageCode = 0;

    bool disabled = false;
    bool noKeyboardFocus = false;
    bool handCursor = false;
    // Found and focused, never selected.
    bool inert = false;
    bool selectOnHover = false;
    // The focus sound plays while the area has the focus, instead of once as it gets it.
    bool holdFocusSound = false;
    // Reaching the area with the previous (next) keys selects it; the heads of Tab groups.
    bool prevEdge = false;
    bool nextEdge = false;
    HighlightState state = HighlightState::Initial;

    graphics::Sprite* normalImage = nullptr;
    graphics::Sprite* focusedImage = nullptr;
    graphics::Sprite* disabledImage = nullptr;
    // Sound object numbers, kNoSound for none. The disabled-click sound is kept but no input plays it.
    int32_t focusSound = kNoSound;
    int32_t selectSound = kNoSound;
    int32_t disabledClickSound = kNoSound;

    // Neighbours for grid navigation.
    HitArea* up = nullptr;
    HitArea* down = nullptr;
    HitArea* left = nullptr;
    HitArea* right = nullptr;

    // Keyboard focus may rest here.
    bool keyboardSelectable() const { return !disabled && kind == AreaKind::Rectangle && !noKeyboardFocus; }
};

}  // namespace qeli::interaction
