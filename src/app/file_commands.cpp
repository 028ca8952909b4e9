// Files on the player's disk: extracting a file of the archives, and whether a file exists on disk or
// in the archives.
#include "app/system_commands.h"

#include "files/file_extraction.h"
#include "files/file_utilities.h"
#include "files/loose_file_name.h"
#include "platform/text_encoding.h"
#include "script/script_context.h"

namespace qeli::app {

namespace {

using script::CommandResult;

// FileExtract(name [, outputName]): into the game folder, under the output name or the archive name.
std::optional<CommandResult> FileExtract(script::ScriptContext& context, int32_t count, const script::Param* params) {
    const std::string name = params[0].str();
    auto data = files::readForExtraction(context.files, name);
    if (!data) return CommandResult::integer(0);
    auto path = files::extractionPathInGameFolder(count >= 2 ? params[1].str() : name);
    return CommandResult::integer(path && files::writeExtractedFile(*path, *data) ? 1 : 0);
}

// FileExtractDialog(name [, suggestedName]): where the player chooses, asked first.
std::optional<CommandResult> FileExtractDialog(script::ScriptContext& context, int32_t count, const script::Param* params) {
    const std::string name = params[0].str();
    auto data = files::readForExtraction(context.files, name);
    script::GameWindowHost* window = context.services.window;
    if (!data || !window) return CommandResult::integer(0);
    // The dialog offers a file name; a folder in the game's name is the archive's, not the player's.
    auto components = files::splitGameName(count >= 2 ? params[1].str() : name);
    const std::string suggested = components.empty() ? std::string() : platform::cp932ToUtf8(components.back());
    auto path = window->askSaveFilePath(suggested);
    return CommandResult::integer(path && files::writeExtractedFile(*path, *data) ? 1 : 0);
}

std::optional<CommandResult> FileExistCheck(script::ScriptContext&, int32_t, const script::Param* params) {
    return CommandResult::integer(files::fileExists(params[0].str()) ? 1 : 0);
}

std::optional<CommandResult> FileExistCheckFromQLC(script::ScriptContext& context, int32_t, const script::Param* params) {
    return CommandResult::integer(context.files.inArchives(params[0].str()) ? 1 : 0);
}

constexpr script::CommandBinding kRows[] = {
    {"FileExtract", FileExtract, {"1+", script::integerResult(0)}},
    {"FileExtractDialog", FileExtractDialog, {"1+", script::integerResult(0)}},
    {"FileExistCheck", FileExistCheck, {"1+", script::integerResult(0)}},
    {"FileExistCheckFromQLC", FileExistCheckFromQLC, {"1+", script::integerResult(0)}},
};

}  // namespace

std::span<const script::CommandBinding> fileCommandRows() { return kRows; }

}  // namespace qeli::app
