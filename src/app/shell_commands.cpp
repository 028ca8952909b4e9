// The commands that reach the game window and the desktop: full screen, the window's icon and shape,
// and opening files and links with the desktop's programs.
#include "app/system_commands.h"

#include <filesystem>

#include "files/loose_file_name.h"
#include "platform/desktop_open.h"
#include "platform/text_encoding.h"
#include "saved/preferences.h"
#include "script/script_context.h"

namespace qeli::app {

namespace {

using script::CommandResult;

std::optional<CommandResult> FullScreenMode(script::ScriptContext& context, int32_t, const script::Param* params) {
    const bool wanted = params[0].value != 0;
    if (wanted != (context.preferences.fullScreen != 0) && context.services.window)
        context.services.window->switchFullScreen(wanted);
    return std::nullopt;
}

std::optional<CommandResult> FullScreenModeGet(script::ScriptContext& context, int32_t, const script::Param*) {
    return CommandResult::integer(context.preferences.fullScreen != 0 ? 1 : 0);
}

// The program has one icon, which the window shows from the start; a number it does not hold falls
// back to the window class's icon, the same one. So every number leaves the window as it is.
std::optional<CommandResult> WindowIconChange(script::ScriptContext&, int32_t, const script::Param*) {
    return std::nullopt;
}

// Windows shaped after the picture are not made here: the game window stays rectangular and shows
// the whole picture, key-coloured parts included (docs/compatibility.md).
std::optional<CommandResult> WindowAutoRegionMode(script::ScriptContext&, int32_t, const script::Param*) {
    return std::nullopt;
}

// A web or mail link goes to the opener as it is; anything else must be a file or folder on disk.
bool isLink(std::string_view target) {
    return target.find("://") != std::string_view::npos || target.starts_with("mailto:");
}

std::optional<std::string> absolutePath(std::string_view gameName) {
    auto found = files::findLooseFile(gameName);
    if (!found) return std::nullopt;
    std::error_code ec;
    auto absolute = std::filesystem::absolute(*found, ec);
    return ec ? std::nullopt : std::optional(absolute.string());
}

// Execute(file [, folder]): 1 once the desktop's opener has started, 0 for a file that is not there.
std::optional<CommandResult> Execute(script::ScriptContext&, int32_t count, const script::Param* params) {
    const std::string file = params[0].str();
    const std::string folder = count >= 2 ? params[1].str() : "";
    std::string directory;
    if (!folder.empty()) {
        auto found = absolutePath(folder);
        if (!found) return CommandResult::integer(0);
        directory = *found;
    }
    std::optional<std::string> target = platform::cp932ToUtf8(file);
    if (!isLink(file)) target = absolutePath(folder.empty() ? file : folder + "\\" + file);
    return CommandResult::integer(target && platform::openWithDesktop(*target, directory) ? 1 : 0);
}

std::optional<CommandResult> NowScriptStateGet(script::ScriptContext& context, int32_t, const script::Param*) {
    return CommandResult::integer(context.subMenuOrigin);
}

constexpr script::CommandBinding kRows[] = {
    {"FullScreenMode", FullScreenMode, "1"},
    {"FullScreenModeSet", FullScreenMode, "1"},
    {"FullScreenModeGet", FullScreenModeGet, "*"},
    {"WindowIconChange", WindowIconChange, "1"},
    {"WindowAutoRegionMode", WindowAutoRegionMode, "1"},
    {"Execute", Execute, {"1+", script::integerResult(0)}},
    {"NowScriptStateGet", NowScriptStateGet, "*"},
};

}  // namespace

std::span<const script::CommandBinding> shellCommandRows() { return kRows; }

}  // namespace qeli::app
