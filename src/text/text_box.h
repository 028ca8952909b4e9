// The game's text box: one line the player types into (a name), drawn by the engine over the game
// picture in font slot 0's face with the picture showing through, the selection over an opaque
// background, the input method's composition underlined at the caret. At most one exists. Scripts
// open, read and close it from the game thread; the game window feeds it keys and typed bytes on the
// main thread; the renderer draws it after the layers. It guards itself with its own lock, which is
// taken after the layer lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "graphics/frame_overlay.h"
#include "text/line_edit.h"

namespace qeli::text {

class Fonts;

struct TextBoxPlace {
    int32_t x = 0, y = 0, width = 0, height = 0;  // in game-picture pixels; the font is `height` high
    int32_t colour = 0;                           // the text colour, 0xRRGGBB
};

class TextBox final : public graphics::FrameOverlay {
public:
    explicit TextBox(Fonts& fonts) : m_fonts(fonts) {}

    // Game thread: a new, empty box replaces any other and takes the keyboard's text input.
    void open(const TextBoxPlace& place);
    void close();
    bool isOpen() const;
    // The box's text (Shift-JIS); empty when there is no box.
    std::string text() const;
    void setText(std::string_view shiftJis);

    // Main thread, while a box is open (false when none is).
    bool typeByte(uint8_t byte);
    // An editing key pressed: Back, Delete, the arrows, Home, End (with Shift, selecting).
    bool editKey(int virtualKey, bool shift);
    // The input method's composition changed (platform/text_input.h).
    bool compositionChanged();
    // A mouse button at a point of the game picture: true when it is on the box, whose caret then
    // goes to the character boundary nearest to it (the press; the release only says where it was).
    bool press(int32_t x, int32_t y, bool down);

    // graphics::FrameOverlay
    bool damaged() const override { return m_damaged; }
    graphics::Rect takeDamage() override;
    void drawOver(graphics::Surface& frame, const graphics::Rect& clip) override;

private:
    struct Run;
    void damageLocked();
    // Draws one run at x; returns its width.
    int32_t paintRun(graphics::Surface& frame, const graphics::Rect& area, const Run& run, int32_t x) const;

    Fonts& m_fonts;
    mutable std::mutex m_lock;
    std::optional<TextBoxPlace> m_place;
    LineEdit m_edit;
    std::string m_composition;  // Shift-JIS
    size_t m_compositionCaret = 0;
    graphics::Rect m_damage;
    std::atomic<bool> m_damaged{false};
};

}  // namespace qeli::text
