/*
 * Script commands for confirmation boxes, number text, the debug check and explicit writes of the
 * system data. Each handler reads its parameters and returns an integer or a string result. Those
 * that need the game window reach it through context.services.window and answer 0 when there is
 * none. The rows bind each command name to its handler.
 */
#include "app/system_commands.h"

#include "platform/text_encoding.h"
#include "script/command_table.h"
#include "script/script_context.h"

namespace qeli::app {

namespace {

// Confirmation(text) or Confirmation(caption, text [, type]): 0 OK/Cancel, 1 OK only, 2 Yes/No.
std::optional<script::CommandResult> Confirmation(script::ScriptContext& context, int32_t count,
                                                  const script::Param* params) {
    // With one parameter it is the text, the caption is this fixed one, and the type is 0.
    std::string caption = "確認";
    const script::Param* text = &params[0];
    int32_t type = 0;
    if (count >= 2) {
        caption = platform::cp932ToUtf8(params[0].str());
        text = &params[1];
        if (count >= 3) type = params[2].value;
    }
    script::ConfirmKind kind;
    switch (type) {
    case 0: kind = script::ConfirmKind::OkCancel; break;
    case 1: kind = script::ConfirmKind::Ok; break;
    case 2: kind = script::ConfirmKind::YesNo; break;
    // A type other than 0, 1 or 2 answers 0 and shows no box.
    default: return script::CommandResult::integer(0);
    }
    script::GameWindowHost* window = context.services.window;
    // Without a game window the answer is 0. Otherwise it is 1 only when the player chose the
    // box's affirmative answer.
    bool confirmed = window && window->confirm(kind, caption, platform::cp932ToUtf8(text->str()));
    return script::CommandResult::integer(confirmed ? 1 : 0);
}

// The game asks for the player's files to be written now, by the main thread.
std::optional<script::CommandResult> SystemDataWrite(script::ScriptContext& context, int32_t, const script::Param*) {
    script::GameWindowHost* window = context.services.window;
    // 0 when there is no game window or the write fails.
    return script::CommandResult::integer(window && window->writeSystemData() ? 1 : 0);
}

std::optional<script::CommandResult> AlreadyDataWrite(script::ScriptContext& context, int32_t, const script::Param*) {
    script::GameWindowHost* window = context.services.window;
    return script::CommandResult::integer(window && window->writeAlreadyData() ? 1 : 0);
}

std::optional<script::CommandResult> NumberToString(script::ScriptContext&, int32_t, const script::Param* params) {
    // Decimal text of the integer; a negative value keeps its minus sign.
    return script::CommandResult::string(std::to_string(params[0].value));
}

// There is no debug build of the engine for games to detect.
std::optional<script::CommandResult> DebugModeCheck(script::ScriptContext&, int32_t, const script::Param*) {
    return script::CommandResult::integer(0);
}

constexpr script::CommandBinding kRows[] = {
    {"NumberToString", NumberToString, "1+"},
    {"DebugModeCheck", DebugModeCheck, "*"},
    {"Confirmation", Confirmation, {"1+", script::integerResult(0)}},
    {"SystemDataWrite", SystemDataWrite, "*"},
    {"AlreadyDataWrite", AlreadyDataWrite, "*"},
};

}  // namespace

// A span over the static constexpr table, so it stays valid for the whole run.
std::span<const script::CommandBinding> systemCommandRows() { return kRows; }

}  // namespace qeli::app
