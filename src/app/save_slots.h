// Save slots as the engine uses them: writing the state of every subsystem into a slot file,
// loading one between two commands, the automatic choice-point saves, and the slot files'
// copies, deletions and comment changes. The file layout is saved/slot_file.h's and
// engine_state_block.h's.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/engine_state_block.h"
#include "script/services.h"

namespace qeli::app {

struct Application;

class SlotStore final : public script::SaveSlots {
public:
    explicit SlotStore(Application& app) : m_app(app) {}

    bool load(script::ScriptContext& context, int32_t slot) override;
    bool save(script::ScriptContext& context, int32_t slot, const std::string& comment) override;
    void saveChoicePoint(script::ScriptContext& context) override;
    void saveBeforeSubMenu(script::ScriptContext& context) override;
    void requestMenuSave(int32_t slot, const std::string& comment) override;
    void takeMenuSave(script::ScriptContext& context) override;

    // The save folder and a slot's file name in it.
    std::string fileName(int32_t slot) const;
    std::string sideSaveName() const;
    // The state now into `name` (replaced whole); false, with an error.log line and the old file
    // kept, when it cannot be written.
    bool writeSave(const std::string& name, const std::string& comment);
    // Copies a slot file (the target is replaced whole); false when the source is missing.
    bool copy(int32_t from, int32_t to);
    bool changeComment(int32_t slot, const std::string& comment);
    // The graphic `name`, stretched to the thumbnail size, becomes the slot's thumbnail; false when
    // the slot is not a save or the graphic does not load.
    bool changeThumbnail(int32_t slot, const std::string& name);
    // Slot 0 and the side save: deleted when the game thread starts and at the end.
    void deleteAutomaticSaves();

    // The text `Index` sets, stored in later saves.
    std::string indexText;
    int32_t thumbnailWidth = 80, thumbnailHeight = 60;

private:
    struct MenuSave {
        int32_t slot = 0;
        std::string comment;
    };
    // Inside a sub-menu script the slot gets `kept` (the state saved when it opened) with the comment.
    bool saveSlot(script::ScriptContext& context, int32_t slot, const std::string& comment, const std::string& kept);

    // slot_state.cpp: the engine's state into the block and back.
    EngineState capture();
    void apply(EngineState& state);
    void restoreLayers(EngineState& state);
    void restoreKeyWait(const EngineState& state);
    void restoreCursors(const EngineState& state);
    std::vector<uint8_t> thumbnail();
    void restoreHistory(std::span<const uint8_t> block);

    Application& m_app;
    // What a load brought for state no subsystem keeps yet (weather, choice settings): written
    // again by later saves.
    EngineState m_carried;
    std::mutex m_menuSaveLock;
    std::optional<MenuSave> m_menuSave;
    std::atomic<bool> m_menuSavePending{false};
};

// The bytes of a slot file, if it can be read and is a save; `why` receives the reason otherwise.
std::optional<std::vector<uint8_t>> readSlotFile(const std::string& name, std::string* why = nullptr);

}  // namespace qeli::app
