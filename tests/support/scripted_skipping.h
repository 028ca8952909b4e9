// Skipping as a test decides it, in place of the reading modes.
#pragma once

#include <functional>

#include "script/script_context.h"

namespace qeli::testing {

class ScriptedSkipping final : public script::ReadingRules {
public:
    void beforeCommand(script::ScriptContext&) override {}
    bool skipping(const script::ScriptContext&) const override { return skip(); }
    void resynchroniseInput(script::ScriptContext&) override {}
    void waitForPlayer(script::ScriptContext&, script::PlayerWait) override {}
    int32_t wheelTotal() const override { return 0; }
    void countDecidePress() override {}
    std::function<bool()> skip = [] { return false; };
};

}  // namespace qeli::testing
