/*
 * Script commands for save slots, exposed as a table of bindings that saveCommandRows hands out.
 * Each handler reaches the slot store through the context's saves service, checks the slot range
 * and file existence where it matters, and otherwise does nothing. A load is only requested here,
 * and the run loop performs it between commands.
 */
#include "app/save_commands.h"

#include "app/save_slots.h"
#include "files/file_utilities.h"
#include "saved/slot_file.h"
#include "script/script_context.h"

namespace qeli::app {

namespace {

// Null when no saves service is set or it is not a SlotStore; every handler then does nothing, and
// SaveDataCheck reports 0.
SlotStore* slotsOf(script::ScriptContext& context) { return dynamic_cast<SlotStore*>(context.services.saves); }

// Valid slots run from 0 to kLastSlot; slot 0 is the automatic choice-point file.
bool isSlot(int32_t slot) { return slot >= 0 && slot <= saved::kLastSlot; }

// SaveDataSave([slot [, comment]]).
std::optional<script::CommandResult> SaveDataSave(script::ScriptContext& context, int32_t count,
                                                  const script::Param* params) {
    // Without arguments the slot is 0.
    int32_t slot = count >= 1 ? params[0].value : 0;
    std::string comment = count >= 2 ? params[1].str() : "";
    // The range is not checked here; SlotStore::saveSlot refuses slots outside 0..kLastSlot.
    if (context.services.saves) context.services.saves->save(context, slot, comment);
    return std::nullopt;
}

// SaveDataLoad([slot]): only requests; the run loop loads between two commands.
std::optional<script::CommandResult> SaveDataLoad(script::ScriptContext& context, int32_t count,
                                                  const script::Param* params) {
    int32_t slot = count >= 1 ? params[0].value : 0;
    SlotStore* slots = slotsOf(context);
    // Nothing is requested for a bad slot or a slot with no file, so a failing load never reaches
    // the run loop.
    if (!slots || !isSlot(slot) || !files::fileExists(slots->fileName(slot))) return std::nullopt;
    context.run.requestLoad(slot);
    return std::nullopt;
}

std::optional<script::CommandResult> SaveDataCheck(script::ScriptContext& context, int32_t, const script::Param* params) {
    SlotStore* slots = slotsOf(context);
    // params[0] is read without checking count; its row in kRows declares "1".
    bool exists = slots && isSlot(params[0].value) && files::fileExists(slots->fileName(params[0].value));
    return script::CommandResult::integer(exists ? 1 : 0);
}

std::optional<script::CommandResult> SaveDataDelete(script::ScriptContext& context, int32_t, const script::Param* params) {
    SlotStore* slots = slotsOf(context);
    if (slots && isSlot(params[0].value)) files::deleteFile(slots->fileName(params[0].value));
    return std::nullopt;
}

std::optional<script::CommandResult> SaveDataCopy(script::ScriptContext& context, int32_t, const script::Param* params) {
    SlotStore* slots = slotsOf(context);
    // The first parameter is the source slot and the second the target; both must be in range.
    if (slots && isSlot(params[0].value) && isSlot(params[1].value)) slots->copy(params[0].value, params[1].value);
    return std::nullopt;
}

std::optional<script::CommandResult> SaveDataCommentChange(script::ScriptContext& context, int32_t,
                                                           const script::Param* params) {
    SlotStore* slots = slotsOf(context);
    if (slots && isSlot(params[0].value)) slots->changeComment(params[0].value, params[1].str());
    return std::nullopt;
}

std::optional<script::CommandResult> SaveDataThumbnailChange(script::ScriptContext& context, int32_t,
                                                             const script::Param* params) {
    SlotStore* slots = slotsOf(context);
    if (slots && isSlot(params[0].value)) slots->changeThumbnail(params[0].value, params[1].str());
    return std::nullopt;
}

// Index([text]): the text later saves carry for the load screen; without one, none.
std::optional<script::CommandResult> Index(script::ScriptContext& context, int32_t count, const script::Param* params) {
    // Index without an argument clears the text, so later saves carry none.
    if (SlotStore* slots = slotsOf(context)) slots->indexText = count >= 1 ? params[0].str() : "";
    return std::nullopt;
}

// Each row gives the script name, the handler and its parameter-count specification.
// SaveDataCheck's row also carries integerResult(0).
constexpr script::CommandBinding kRows[] = {
    {"SaveDataSave", SaveDataSave, "0-2"},
    {"SaveDataLoad", SaveDataLoad, "0-1"},
    {"SaveDataCheck", SaveDataCheck, {"1", script::integerResult(0)}},
    {"SaveDataDelete", SaveDataDelete, "1"},
    {"SaveDataCopy", SaveDataCopy, "2"},
    {"SaveDataCommentChange", SaveDataCommentChange, "2"},
    {"SaveDataThumbnailChange", SaveDataThumbnailChange, "2"},
    {"Index", Index, "0-1"},
};

}  // namespace

std::span<const script::CommandBinding> saveCommandRows() { return kRows; }

}  // namespace qeli::app
