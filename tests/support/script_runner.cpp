/*
 * Glue for tests that run script source: it binds the engine's value, control-flow and timed-wait
 * command rows into a table, and it writes, loads and runs one script file.
 */
#include "support/script_runner.h"

#include <gtest/gtest.h>

#include "script/interpreter.h"
#include "script/script_commands.h"
#include "script/script_loader.h"
#include "support/files_helpers.h"

namespace qeli::testing {

void bindScriptCommands(script::CommandTable& table) {
    // bind must return an empty result for each group; anything else fails the test but lets it
    // continue.
    for (auto rows : {script::valueCommandRows(), script::controlFlowCommandRows(), script::timedWaitCommandRows()})
        EXPECT_TRUE(table.bind(rows).empty());
}

script::RunResult runScriptText(script::ScriptContext& context, const std::string& text, const std::string& fileName) {
    // A relative name is written into the current folder, where loadScript then finds it.
    writeFile(fileName, text);
    script::loadScript(context, fileName);
    return script::run(context);
}

}  // namespace qeli::testing
