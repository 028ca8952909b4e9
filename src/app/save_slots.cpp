/*
 * Slot files: each save serialises the captured engine state together with the comment, title,
 * thumbnail, optional history and optional embedded choice-point save. Loads read and parse the
 * whole file before applying anything. Menu saves arrive from another caller through a locked
 * request that the script side takes later. Inside a sub-menu script, saves reuse a file written
 * before the sub-menu opened rather than the current state.
 */
#include "app/save_slots.h"

#include "app/application.h"
#include "files/error_log.h"
#include "files/file_utilities.h"
#include "files/system_file.h"
#include "graphics/bmp_encoder.h"
#include "graphics/layer_set.h"
#include "interaction/history_block.h"
#include "saved/slot_file.h"

namespace qeli::app {

// Checks run in order: existence, readability, then whether saved::slotFileRefusal accepts the
// bytes. The first failure sets why, when given, and returns nothing.
std::optional<std::vector<uint8_t>> readSlotFile(const std::string& name, std::string* why) {
    if (!files::fileExists(name)) {
        if (why) *why = "save slot: no such file";
        return std::nullopt;
    }
    // Slots are read without the retry box: a missing or locked slot is simply not loaded.
    auto bytes = files::readSystemFile(name, true);
    if (!bytes) {
        if (why) *why = "save slot: cannot be read";
        return std::nullopt;
    }
    // A refusal's text becomes the reason.
    if (auto refusal = saved::slotFileRefusal(*bytes)) {
        if (why) *why = *refusal;
        return std::nullopt;
    }
    return bytes;
}

std::string SlotStore::fileName(int32_t slot) const { return saved::slotFileName(m_app.settings.saveFolder, slot); }
std::string SlotStore::sideSaveName() const { return saved::sideSaveFileName(m_app.settings.saveFolder); }

// Replaces name whole with the current state, adding the history block only when
// saveDataIntoHistoryData is set.
bool SlotStore::writeSave(const std::string& name, const std::string& comment) {
    saved::SlotFile slot;
    slot.comment = comment;
    slot.indexText = indexText;
    slot.title = m_app.gameWindow.title();
    slot.thumbnail = thumbnail();
    if (m_app.settings.saveDataIntoHistoryData) interaction::writeHistoryBlock(m_app.interaction.history.ring, slot.history);
    // The choice-point save travels with every other save, so loading it brings slot 0 back.
    if (m_app.settings.selectPointSaveDataEnable && name != fileName(0))
        if (auto embedded = readSlotFile(fileName(0))) slot.embeddedSave = std::move(*embedded);
    // The state is captured before serialising, and the engine state block is written inside the
    // slot file's own layout.
    EngineState state = capture();
    std::vector<uint8_t> bytes;
    saved::Serializer out(bytes);
    saved::syncSlotFile(out, slot, [&](saved::Serializer& s) { syncEngineState(s, state); });
    uint32_t error = 0;
    // The error code is not used; only the log line reports the failure.
    if (files::writeSystemFile(name, bytes, true, {}, &error)) return true;
    files::appendToErrorLog("Save Data Write Error[" + name + "] the previous file is kept");
    return false;
}

bool SlotStore::save(script::ScriptContext& context, int32_t slot, const std::string& comment) {
    return saveSlot(context, slot, comment, sideSaveName());
}

bool SlotStore::saveSlot(script::ScriptContext& context, int32_t slot, const std::string& comment,
                         const std::string& kept) {
    // Slots outside 0..kLastSlot are refused before any file is touched.
    if (slot < 0 || slot > saved::kLastSlot) return false;
    // Inside a sub-menu script the state to keep is one written before it opened.
    const script::ScriptRecord* top = context.top();
    // When the kept file is missing, the save falls through to the current state even inside a
    // sub-menu.
    if (top && top->subMenuMark && files::fileExists(kept)) {
        auto bytes = readSlotFile(kept);
        // The comment is appended to the kept file's bytes, and the result goes to the target
        // slot.
        if (!bytes || !saved::appendComment(*bytes, comment).ok()) return false;
        return files::writeSystemFile(fileName(slot), *bytes, true);
    }
    return writeSave(fileName(slot), comment);
}

// The request is stored under the lock and the context is woken so takeMenuSave can run. A second
// request before it is taken replaces the first.
void SlotStore::requestMenuSave(int32_t slot, const std::string& comment) {
    {
        std::lock_guard lock(m_menuSaveLock);
        m_menuSave = MenuSave{slot, comment};
        m_menuSavePending = true;
    }
    m_app.context.wake.wake();
}

// Inside a sub-menu script the menu's saves keep the choice point (slot 0), where the game's own
// saves keep the state from before the sub-menu opened.
void SlotStore::takeMenuSave(script::ScriptContext& context) {
    // The atomic flag lets the common case return without taking the lock.
    if (!m_menuSavePending.load()) return;
    std::optional<MenuSave> request;
    {
        std::lock_guard lock(m_menuSaveLock);
        // Swapping leaves m_menuSave empty, so each request is taken once.
        request.swap(m_menuSave);
        m_menuSavePending = false;
    }
    // For menu saves the kept file is slot 0, the choice point.
    if (request) saveSlot(context, request->slot, request->comment, fileName(0));
}

void SlotStore::saveChoicePoint(script::ScriptContext& context) {
    // No choice-point save is made while a load or restart is pending, or inside a sub-menu
    // script.
    if (context.run.loadRequest.load() || context.run.restart.load()) return;
    const script::ScriptRecord* top = context.top();
    if (top && top->subMenuMark) return;
    writeSave(fileName(0), "");
}

void SlotStore::saveBeforeSubMenu(script::ScriptContext&) { writeSave(sideSaveName(), ""); }

bool SlotStore::load(script::ScriptContext&, int32_t slot) {
    // Auto mode and already-read skip are switched off even when the load then fails.
    m_app.interaction.modes.autoMode = 0;
    m_app.interaction.modes.alreadySkip = 0;
    std::string why;
    const std::string name = fileName(slot);
    auto bytes = readSlotFile(name, &why);
    if (!bytes) {
        files::appendToErrorLog("Save Data Load Error[" + name + "] " + why);
        return false;
    }
    // The whole file is read before anything changes, so a damaged slot leaves the game as it is.
    saved::SlotFile file;
    EngineState state;
    bool hasState = false;
    saved::Serializer in{std::span<const uint8_t>(*bytes)};
    saved::syncSlotFile(in, file, [&](saved::Serializer& s) {
        syncEngineState(s, state);
        // A state with no frames has no script to continue, so the load is refused.
        hasState = !state.frames.empty();
    });
    if (!hasState) {
        files::appendToErrorLog("Save Data Load Error[" + name + "] save slot: no script to continue");
        return false;
    }
    // The caption, state and history change only after the whole file has parsed.
    indexText = file.indexText;
    if (m_app.context.services.window) m_app.context.services.window->setCaption(file.title);
    apply(state);
    restoreHistory(file.history);
    // Slot 0 is deleted and then replaced by the loaded file's embedded save when enabled. Loading
    // slot 0 itself deletes it and writes nothing back.
    files::deleteFile(fileName(0));
    if (m_app.settings.selectPointSaveDataEnable && !file.embeddedSave.empty() && name != fileName(0))
        files::writeSystemFile(fileName(0), file.embeddedSave, true);
    return true;
}

void SlotStore::restoreHistory(std::span<const uint8_t> block) {
    interaction::HistoryRing& ring = m_app.interaction.history.ring;
    // The ring is reset first, so a disabled setting or an empty block leaves the history empty.
    ring.reset();
    if (!m_app.settings.saveDataIntoHistoryData || block.empty()) return;
    // A block cut inside a page is left out whole: the game goes on with an empty history.
    if (auto read = interaction::readHistoryBlock(block)) ring = std::move(*read);
    else files::appendToErrorLog("Save Data Load Error history block: " + read.reason());
}

bool SlotStore::copy(int32_t from, int32_t to) {
    auto bytes = readSlotFile(fileName(from));
    // False when the source cannot be read as a save or the target write fails.
    return bytes && files::writeSystemFile(fileName(to), *bytes, true);
}

bool SlotStore::changeComment(int32_t slot, const std::string& comment) {
    auto bytes = readSlotFile(fileName(slot));
    return bytes && saved::appendComment(*bytes, comment).ok() && files::writeSystemFile(fileName(slot), *bytes, true);
}

bool SlotStore::changeThumbnail(int32_t slot, const std::string& name) {
    auto bytes = readSlotFile(fileName(slot));
    graphics::LayerSet* set = m_app.renderer.layers();
    graphics::Surface picture;
    // The graphic is loaded through the renderer's layer set, so the call fails when there are no
    // layers yet.
    if (!bytes || !set || !set->graphicLoader().load(picture, name).ok()) return false;
    // The picture is stretched to thumbnailWidth by thumbnailHeight, 80 by 60 unless changed.
    const std::vector<uint8_t> bmp = graphics::thumbnailBmp(picture, thumbnailWidth, thumbnailHeight);
    return saved::appendThumbnail(*bytes, bmp).ok() && files::writeSystemFile(fileName(slot), *bytes, true);
}

void SlotStore::deleteAutomaticSaves() {
    files::deleteFile(fileName(0));
    files::deleteFile(sideSaveName());
}

}  // namespace qeli::app
