// The services a command handler reaches through its context: the subsystems above the interpreter
// (the renderer and its layers, the fonts, the player's input and reading modes) and the game window's host,
// which runs what must happen on the main thread. Each engine has its own; app fills them in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace qeli::platform {
class Cursor;
}
namespace qeli::graphics {
class Renderer;
}
namespace qeli::interaction {
class Interaction;
}
namespace qeli::text {
class Fonts;
class TextBox;
class TextWindows;
}
namespace qeli::sound {
class SoundManager;
class CdAudio;
class MidiPlayer;
}
namespace qeli::movie {
class MoviePlayer;
}

namespace qeli::script {

struct ScriptContext;
class classWindowMessageHook;

// A point of the game screen (the base size), whatever the window's size and offset.
struct GamePoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const GamePoint&) const = default;
};

// What a wait for the player waits for.
enum class PlayerWait {
    PageTurn,     // a full page of text: a click or a Decide key
    WindowErase,  // the text windows are hidden: a click, a right click or a WindowErase key
};

// The reading modes as the interpreter and the waits consult them.
class ReadingRules {
public:
    virtual ~ReadingRules() = default;
    // Before each command: input counted since the last resynchronisation may end the modes.
    virtual void beforeCommand(ScriptContext& context) = 0;
    // The skipping predicate: text and waits are being skipped.
    virtual bool skipping(const ScriptContext& context) const = 0;
    // Forgets the Decide presses and clicks counted so far, so that input during a wait neither ends
    // skipping nor counts as a click afterwards.
    virtual void resynchroniseInput(ScriptContext& context) = 0;
    // Waits until the player does what `kind` waits for, or the run is interrupted.
    virtual void waitForPlayer(ScriptContext& context, PlayerWait kind) = 0;
    // The wheel notches counted so far; text output counts a turn during a character's delay as
    // a Decide press.
    virtual int32_t wheelTotal() const = 0;
    virtual void countDecidePress() = 0;
};

// The history as text output and the value commands reach it; the interaction subsystem keeps it.
class HistoryRecorder {
public:
    virtual ~HistoryRecorder() = default;
    // A page feed: the text-window group's page becomes a new history page. At a page break inside
    // a text the voice names stay pending, since the voice goes on over the next page.
    virtual void recordTextWindows(ScriptContext& context, bool keepVoiceNames) = 0;
    // Every page gone, and the pending voice names with them.
    virtual void reset(ScriptContext& context) = 0;
};

enum class ConfirmKind { OkCancel, Ok, YesNo };

// What the game thread asks of the game window. Every call runs on the main thread and returns
// once it has run there; with no window the host asks its questions in boxes of their own.
class GameWindowHost {
public:
    virtual ~GameWindowHost() = default;
    // Menu command "タイトルへ戻る": asks first unless `noQuestion`; on OK the restart flag is set.
    virtual void returnToTitle(bool noQuestion) = 0;
    // The close button: asks the player, then ends the game.
    virtual void close() = 0;
    // A question of the game's own (UTF-8); true for OK or Yes.
    virtual bool confirm(ConfirmKind kind, const std::string& caption, const std::string& text) = 0;
    // The player's files, written by the main thread now; false when the write failed.
    virtual bool writeSystemData() = 0;
    virtual bool writeAlreadyData() = 0;
    // `WindowNameSet`: the game window's caption as the game wrote it (Shift-JIS); the game window
    // keeps it and shows it converted.
    virtual void setCaption(const std::string& cp932Title) = 0;
    // The menu's 全画面表示 or ウィンドウ表示, which switches only when the window is not in that state.
    virtual void switchFullScreen(bool fullScreen) = 0;
    // The mouse cursor over the game window shown or hidden now; hidden `ms` after the mouse stops
    // (0 never).
    virtual void showCursor(bool show) = 0;
    virtual void setCursorAutoHide(int32_t ms) = 0;
    virtual int32_t cursorAutoHide() const = 0;
    // Cursors loaded by the game thread become the window's normal and select cursors (null: keep the
    // one in use); with `showNormal` the normal cursor shows at once.
    virtual void useCursors(std::shared_ptr<platform::Cursor> normal, std::shared_ptr<platform::Cursor> select,
                            bool showNormal) = 0;
    // The save-file dialog "ファイル出力先の選択" with a suggested name (UTF-8): the path the player
    // chose, null when cancelled.
    virtual std::optional<std::string> askSaveFilePath(const std::string& suggestedName) = 0;
    // The window's hook list: a wait for the player receives the window's messages meanwhile. False
    // when the list is full or already holds the hook.
    virtual bool addHook(classWindowMessageHook* hook) = 0;
    virtual bool removeHook(classWindowMessageHook* hook) = 0;
    // Main thread only (a hook's handler): a client point of a mouse message on the game screen.
    virtual GamePoint mapMousePoint(int32_t clientX, int32_t clientY) const = 0;
    // Where the mouse was last seen, on the game screen.
    virtual GamePoint cursorPosition() = 0;
    // Moves the mouse to a point of the client area, only while the window has the focus.
    virtual void moveCursor(int32_t clientX, int32_t clientY) = 0;
    // The right button opens the popup menu unless a sub-menu script took it away.
    virtual void takePopupMenu(bool take) = 0;
};

// Save slots, which gather the state of every subsystem (app assembles them).
class SaveSlots {
public:
    virtual ~SaveSlots() = default;
    // Between two commands: replaces the engine's state (call stack included) by the slot's; false,
    // and nothing changed, when the slot cannot be read or is not a save.
    virtual bool load(ScriptContext& context, int32_t slot) = 0;
    // The state now into the slot with its comment; false when it could not be written (the old
    // file stays).
    virtual bool save(ScriptContext& context, int32_t slot, const std::string& comment) = 0;
    // The automatic save at a choice (slot 0): not while a load or restart is pending, nor inside a
    // sub-menu script.
    virtual void saveChoicePoint(ScriptContext& context) = 0;
    // The automatic save before a mouse choice or a sub-menu script opens (savedata.---).
    virtual void saveBeforeSubMenu(ScriptContext& context) = 0;
    // A save entry of the game window's menu (main thread): the game thread writes it before its
    // next command or at its wait's next turn, so the main thread never waits for the layer lock.
    virtual void requestMenuSave(int32_t slot, const std::string& comment) = 0;
    // Game thread: writes the save the menu asked for, if any.
    virtual void takeMenuSave(ScriptContext& context) = 0;
};

struct Services {
    graphics::Renderer* renderer = nullptr;
    text::Fonts* fonts = nullptr;
    sound::SoundManager* sound = nullptr;
    sound::CdAudio* cd = nullptr;
    sound::MidiPlayer* midi = nullptr;
    interaction::Interaction* interaction = nullptr;
    ReadingRules* reading = nullptr;
    text::TextWindows* textWindows = nullptr;
    text::TextBox* textBox = nullptr;
    HistoryRecorder* history = nullptr;
    GameWindowHost* window = nullptr;
    movie::MoviePlayer* movies = nullptr;
    SaveSlots* saves = nullptr;
};

}  // namespace qeli::script
