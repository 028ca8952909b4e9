// The mouse cursor over the game window: shown, hidden, hidden after the mouse stops, and the normal
// and select cursors loaded from the game's cursor files.
#include "app/system_commands.h"

#include "files/cursor_file.h"
#include "files/engine_settings.h"
#include "script/script_context.h"

namespace qeli::app {

namespace {

using script::CommandResult;

std::optional<CommandResult> CursorShow(script::ScriptContext& context, int32_t, const script::Param*) {
    if (context.services.window) context.services.window->showCursor(true);
    return std::nullopt;
}

std::optional<CommandResult> CursorHide(script::ScriptContext& context, int32_t, const script::Param*) {
    if (context.services.window) context.services.window->showCursor(false);
    return std::nullopt;
}

// The cursor a name gives: the name CursorLoad set, else default.ini's; null when neither loads.
std::shared_ptr<platform::Cursor> loadNamedCursor(script::ScriptContext& context, const std::string& current,
                                                  const std::string& fallback) {
    const std::string& name = current.empty() ? fallback : current;
    return name.empty() ? nullptr : files::loadCursorFile(context.files, name);
}

}  // namespace

void reloadCursors(script::ScriptContext& context, bool showNormal) {
    const files::EngineSettings& settings = context.settings;
    auto normal = loadNamedCursor(context, settings.normalCursorName, settings.normalCursorDefaultName);
    auto select = loadNamedCursor(context, settings.selectCursorName, settings.selectCursorDefaultName);
    if (context.services.window) context.services.window->useCursors(std::move(normal), std::move(select), showNormal);
}

namespace {

// CursorLoad(kind [, file]): kind 0 names the normal cursor, 1 the select cursor; without a file the
// name goes back to default.ini's. Both cursors are then loaded again; one that does not load keeps
// the cursor in use.
std::optional<CommandResult> CursorLoad(script::ScriptContext& context, int32_t count, const script::Param* params) {
    files::EngineSettings& settings = context.settings;
    const int32_t kind = params[0].value;
    std::string name = count >= 2 ? params[1].str() : "";
    if (kind == 0) settings.normalCursorName = std::move(name);
    if (kind == 1) settings.selectCursorName = std::move(name);
    reloadCursors(context, kind == 0);
    return std::nullopt;
}

std::optional<CommandResult> CursorAutoHide(script::ScriptContext& context, int32_t count, const script::Param* params) {
    script::GameWindowHost* window = context.services.window;
    if (!window) return CommandResult::integer(0);
    if (count >= 1) window->setCursorAutoHide(params[0].value);
    return CommandResult::integer(window->cursorAutoHide());
}

constexpr script::CommandBinding kRows[] = {
    {"CursorShow", CursorShow, "*"},
    {"CursorHide", CursorHide, "*"},
    {"CursorLoad", CursorLoad, "1+"},
    {"CursorAutoHide", CursorAutoHide, "*"},
};

}  // namespace

std::span<const script::CommandBinding> cursorCommandRows() { return kRows; }

}  // namespace qeli::app
