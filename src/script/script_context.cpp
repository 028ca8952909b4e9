/*
 * Builds the interpreter context over the engine's services and owns its call stack of script
 * records: push adds a record that inherits the current top's skip level and sub-menu settings,
 * pop removes one record wherever it sits, and popAll empties the stack.
 */
#include "script/script_context.h"

#include <algorithm>

namespace qeli::script {

ScriptContext::ScriptContext(const CommandTable& commandTable, files::GameFiles& gameFiles,
                             files::EngineSettings& engineSettings,
                             saved::Preferences& playerPreferences, saved::SystemData& systemData,
                             saved::ReadTextRecord& readTextRecord)
    : commands(commandTable),
      files(gameFiles),
      settings(engineSettings),
      preferences(playerPreferences),
      system(systemData),
      readText(readTextRecord) {}

ScriptRecord& ScriptContext::push() {
    auto record = std::make_unique<ScriptRecord>();
    // With an empty stack there is no caller, so the record keeps its defaults: skip level 0 and
    // sub-menu settings 0.
    if (const ScriptRecord* caller = top()) {
        record->skipLevel = caller->skipLevel;
        record->subMenuEnable = caller->subMenuEnable;
        record->subMenuMark = caller->subMenuMark;
    }
    stack.push_back(std::move(record));
    // Records live behind unique_ptr, so this reference stays valid across later pushes until the
    // record is popped.
    return *stack.back();
}

void ScriptContext::pop(const ScriptRecord* record) {
    // A pointer not in the stack removes nothing; a matching record is destroyed, so references to
    // it dangle afterwards.
    std::erase_if(stack, [record](const auto& r) { return r.get() == record; });
}

void ScriptContext::popAll() { stack.clear(); }

}  // namespace qeli::script
