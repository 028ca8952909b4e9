/*
 * Turns SDL keyboard, mouse and window events into the engine's window messages, with Windows
 * virtual-key codes for keys. A table indexed by scan code is built on the first lookup: first
 * from runs for letters, digits, keypad digits and function keys, then from the kKeys pairs.
 * scancodeFromVirtualKey searches that same table, so both directions agree. translateSdlEvent is
 * the entry point and hands keys and buttons to the helpers. Mouse messages take their Shift and
 * Ctrl bits from SDL's modifier state at the moment of translation, not from the event.
 */
#include "platform/sdl/sdl_input.h"

#include <array>

#include "platform/input_messages.h"
#include "platform/virtual_keys.h"

namespace qeli::platform {

namespace {

// One physical key and its virtual-key code; several scan codes may share a code, as both Shift
// keys and the three Return keys do.
struct KeyPair {
    SDL_Scancode scancode;
    int vk;
};

// Keys by position, so that a Japanese or a US layout gives the codes the game's authors tested with.
constexpr KeyPair kKeys[] = {
    {SDL_SCANCODE_BACKSPACE, vk::Back},      {SDL_SCANCODE_TAB, vk::Tab},
    {SDL_SCANCODE_CLEAR, vk::Clear},         {SDL_SCANCODE_RETURN, vk::Return},
    {SDL_SCANCODE_RETURN2, vk::Return},      {SDL_SCANCODE_KP_ENTER, vk::Return},
    {SDL_SCANCODE_PAUSE, vk::Pause},         {SDL_SCANCODE_CAPSLOCK, vk::Capital},
    {SDL_SCANCODE_LANG3, vk::Kana},          {SDL_SCANCODE_INTERNATIONAL2, vk::Kana},
    {SDL_SCANCODE_LANG5, vk::Kanji},         {SDL_SCANCODE_GRAVE, vk::Oem3},
    {SDL_SCANCODE_ESCAPE, vk::Escape},       {SDL_SCANCODE_INTERNATIONAL4, vk::Convert},
    {SDL_SCANCODE_INTERNATIONAL5, vk::NonConvert},
    {SDL_SCANCODE_SPACE, vk::Space},         {SDL_SCANCODE_PAGEUP, vk::Prior},
    {SDL_SCANCODE_PAGEDOWN, vk::Next},       {SDL_SCANCODE_END, vk::End},
    {SDL_SCANCODE_HOME, vk::Home},           {SDL_SCANCODE_LEFT, vk::Left},
    {SDL_SCANCODE_UP, vk::Up},               {SDL_SCANCODE_RIGHT, vk::Right},
    {SDL_SCANCODE_DOWN, vk::Down},           {SDL_SCANCODE_SELECT, vk::Select},
    {SDL_SCANCODE_EXECUTE, vk::Execute},     {SDL_SCANCODE_PRINTSCREEN, vk::Snapshot},
    {SDL_SCANCODE_INSERT, vk::Insert},       {SDL_SCANCODE_DELETE, vk::Delete},
    {SDL_SCANCODE_HELP, vk::Help},           {SDL_SCANCODE_LGUI, vk::LWin},
    {SDL_SCANCODE_RGUI, vk::RWin},           {SDL_SCANCODE_APPLICATION, vk::Apps},
    {SDL_SCANCODE_SLEEP, vk::Sleep},         {SDL_SCANCODE_KP_MULTIPLY, vk::Multiply},
    {SDL_SCANCODE_KP_PLUS, vk::Add},         {SDL_SCANCODE_KP_COMMA, vk::Separator},
    {SDL_SCANCODE_KP_MINUS, vk::Subtract},   {SDL_SCANCODE_KP_PERIOD, vk::Decimal},
    {SDL_SCANCODE_KP_DIVIDE, vk::Divide},    {SDL_SCANCODE_NUMLOCKCLEAR, vk::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, vk::Scroll},   {SDL_SCANCODE_LSHIFT, vk::Shift},
    {SDL_SCANCODE_RSHIFT, vk::Shift},        {SDL_SCANCODE_LCTRL, vk::Control},
    {SDL_SCANCODE_RCTRL, vk::Control},       {SDL_SCANCODE_LALT, vk::Menu},
    {SDL_SCANCODE_RALT, vk::Menu},           {SDL_SCANCODE_AC_BACK, vk::BrowserBack},
    {SDL_SCANCODE_MUTE, vk::VolumeMute},     {SDL_SCANCODE_VOLUMEDOWN, vk::VolumeDown},
    {SDL_SCANCODE_VOLUMEUP, vk::VolumeUp},   {SDL_SCANCODE_AUDIONEXT, vk::MediaNextTrack},
    {SDL_SCANCODE_AUDIOPREV, vk::MediaPrevTrack},
    {SDL_SCANCODE_AUDIOSTOP, vk::MediaStop}, {SDL_SCANCODE_AUDIOPLAY, vk::MediaPlayPause},
    {SDL_SCANCODE_SEMICOLON, vk::Oem1},      {SDL_SCANCODE_EQUALS, vk::OemPlus},
    {SDL_SCANCODE_COMMA, vk::OemComma},      {SDL_SCANCODE_MINUS, vk::OemMinus},
    {SDL_SCANCODE_PERIOD, vk::OemPeriod},    {SDL_SCANCODE_SLASH, vk::Oem2},
    {SDL_SCANCODE_LEFTBRACKET, vk::Oem4},    {SDL_SCANCODE_BACKSLASH, vk::Oem5},
    {SDL_SCANCODE_NONUSHASH, vk::Oem5},      {SDL_SCANCODE_RIGHTBRACKET, vk::Oem6},
    {SDL_SCANCODE_APOSTROPHE, vk::Oem7},     {SDL_SCANCODE_NONUSBACKSLASH, vk::Oem102},
    {SDL_SCANCODE_INTERNATIONAL1, vk::Oem102}, {SDL_SCANCODE_INTERNATIONAL3, vk::Oem5},
};

// Scan codes that are never written stay 0, which callers read as a key the game does not know.
// The kKeys pairs are written last, so any pair there wins over a run.
std::array<int, SDL_NUM_SCANCODES> buildKeyTable() {
    std::array<int, SDL_NUM_SCANCODES> table{};
    for (int i = 0; i < 26; ++i) table[SDL_SCANCODE_A + i] = vk::KeyA + i;
    // SDL numbers the digit row 1 to 9 then 0.
    for (int i = 0; i < 9; ++i) table[SDL_SCANCODE_1 + i] = vk::Key0 + 1 + i;
    table[SDL_SCANCODE_0] = vk::Key0;
    // The keypad has the same 1-to-9-then-0 order in SDL, so 0 is again set apart:
    // SDL_SCANCODE_KP_1 gives vk::Numpad0 + 1.
    for (int i = 0; i < 9; ++i) table[SDL_SCANCODE_KP_1 + i] = vk::Numpad0 + 1 + i;
    table[SDL_SCANCODE_KP_0] = vk::Numpad0;
    for (int i = 0; i < 12; ++i) table[SDL_SCANCODE_F1 + i] = vk::F1 + i;
    // F13 to F24 continue the F1 run, so SDL_SCANCODE_F13 gives vk::F1 + 12.
    for (int i = 0; i < 12; ++i) table[SDL_SCANCODE_F13 + i] = vk::F1 + 12 + i;
    for (auto [scancode, code] : kKeys) table[scancode] = code;
    return table;
}

// Combines the held buttons from an SDL button mask with the Shift and Ctrl state, which is read
// from SDL at call time, into the key-state field of a mouse message.
uintptr_t mouseKeyState(uint32_t buttons) {
    SDL_Keymod mods = SDL_GetModState();
    return mouseKeyBits(buttons & SDL_BUTTON_LMASK, buttons & SDL_BUTTON_RMASK, buttons & SDL_BUTTON_MMASK,
                        mods & KMOD_SHIFT, mods & KMOD_CTRL);
}

// A key whose table entry is 0 produces no message. Alt is passed as a separate flag, a nonzero
// repeat marks auto-repeat, and the scan code travels with the message.
std::optional<WindowMessage> translateKey(const SDL_KeyboardEvent& key) {
    int code = virtualKeyFromScancode(key.keysym.scancode);
    if (code == 0) return std::nullopt;
    return keyMessage(code, key.type == SDL_KEYDOWN, key.repeat != 0, (key.keysym.mod & KMOD_ALT) != 0,
                      key.keysym.scancode);
}

// Only the left, right and middle buttons produce messages; any other button gives null. The key
// state is read from SDL's current mouse state rather than from the event.
std::optional<WindowMessage> translateButton(const SDL_MouseButtonEvent& button) {
    bool down = button.type == SDL_MOUSEBUTTONDOWN;
    uint32_t message;
    switch (button.button) {
    case SDL_BUTTON_LEFT: message = down ? wm::LButtonDown : wm::LButtonUp; break;
    case SDL_BUTTON_RIGHT: message = down ? wm::RButtonDown : wm::RButtonUp; break;
    case SDL_BUTTON_MIDDLE: message = down ? wm::MButtonDown : wm::MButtonUp; break;
    default: return std::nullopt;
    }
    return WindowMessage{message, mouseKeyState(SDL_GetMouseState(nullptr, nullptr)),
                         makePointParam(button.x, button.y)};
}

}  // namespace

// A function-local static, built on the first call. Out-of-range scan codes, including negative
// ones, give 0 instead of indexing past the array.
int virtualKeyFromScancode(SDL_Scancode scancode) {
    static const auto table = buildKeyTable();
    if (scancode < 0 || scancode >= SDL_NUM_SCANCODES) return 0;
    return table[scancode];
}

// The first key in scan-code order that gives the code: the main keyboard's before the keypad's.
SDL_Scancode scancodeFromVirtualKey(int virtualKey) {
    // Non-positive codes end at once without the search. The search is linear over every scan
    // code, so vk::Shift gives SDL_SCANCODE_LSHIFT, because LSHIFT comes before RSHIFT.
    if (virtualKey <= 0) return SDL_SCANCODE_UNKNOWN;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
        if (virtualKeyFromScancode(static_cast<SDL_Scancode>(scancode)) == virtualKey) return static_cast<SDL_Scancode>(scancode);
    return SDL_SCANCODE_UNKNOWN;
}

// Any event without a matching message gives null, and the caller drops it.
std::optional<WindowMessage> translateSdlEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: return translateKey(event.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return translateButton(event.button);
    case SDL_MOUSEMOTION:
        return WindowMessage{wm::MouseMove, mouseKeyState(event.motion.state),
                             makePointParam(event.motion.x, event.motion.y)};
    case SDL_MOUSEWHEEL: {
        // SDL negates y for a flipped wheel; negating it again gives the physical direction.
        int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
        // The product is cut to a signed 16-bit value and moved into the high word, so one notch
        // toward the player is stored as the 16-bit two's complement of -kWheelDelta.
        auto delta = static_cast<uint16_t>(static_cast<int16_t>(notches * kWheelDelta));
        int x = 0, y = 0;
        // The wheel message takes its position from SDL's current mouse state.
        SDL_GetMouseState(&x, &y);
        // A mask of 0 reports no buttons, so only the Shift and Ctrl bits reach the low word.
        return WindowMessage{wm::MouseWheel, (static_cast<uintptr_t>(delta) << 16) | mouseKeyState(0),
                             makePointParam(x, y)};
    }
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: return WindowMessage{wm::Close, 0, 0};
        // Both carry two numbers packed like a point: the new position, the new client size.
        case SDL_WINDOWEVENT_MOVED: return WindowMessage{wm::Move, 0, makePointParam(event.window.data1, event.window.data2)};
        // SDL sends SIZE_CHANGED for every change of size, including the program's own changes.
        // Only this event is translated, so each change gives one message.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return WindowMessage{wm::Size, 0, makePointParam(event.window.data1, event.window.data2)};
        default: return std::nullopt;
        }
    default: return std::nullopt;
    }
}

}  // namespace qeli::platform
