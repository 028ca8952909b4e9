#include "command_reference.h"

#include <algorithm>
#include <unordered_map>

namespace qeli::tools {

namespace {

constexpr std::pair<Topic, std::string_view> kTopics[] = {
    {Topic::Script, "Script flow and values"},
    {Topic::Text, "Text"},
    {Topic::Graphics, "Graphics"},
    {Topic::Sound, "Sound, CD and MIDI"},
    {Topic::Interaction, "Waiting for the player, choices and reading modes"},
    {Topic::Saving, "Saved games and player files"},
    {Topic::System, "Game window and system"},
    {Topic::Files, "Game files"},
    {Topic::Movie, "Movies"},
    {Topic::Minigame, "Minigame"},
};

constexpr char kIntroduction[] =
    "# Script commands\n"
    "\n"
    "Every command of the engine's command table, grouped by subject, each with its parameters in call\n"
    "order, the parameter counts the engine accepts, whether this version implements it, and what it\n"
    "does. This page is written by `qeli-tool script commands` from the engine itself; do not edit it\n"
    "by hand (see development.md).\n"
    "\n"
    "How to read the tables:\n"
    "\n"
    "- **Counts**: the numbers of parameters a call may have: `2`, `2-5`, `1,4,5`, `3+` (three or more),\n"
    "  `any`. A call with another count is passed over and leaves the game unchanged (a command that\n"
    "  returns a value may give its refusal value instead, e.g. -1).\n"
    "- **Implemented**: `yes`, or `not yet`: the engine knows the name but passes over the call (a\n"
    "  `--dump` counts it under `unhandled`, and `qeli-tool script check` warns about it).\n"
    "- Parameters in square brackets may be left out; `...` repeats the one before.\n"
    "- Command names are compared exactly, letter case included: `If` and `if` are both commands,\n"
    "  `IF` is not.\n"
    "\n"
    "Units, the same in every command:\n"
    "\n"
    "- positions and sizes in pixels of the game's screen (640 x 480 unless `WindowSize` in default.ini\n"
    "  says otherwise), x to the right and y downwards from the top-left corner;\n"
    "- times in milliseconds;\n"
    "- transmittance in tenths of a percent: 0 is opaque, 1000 invisible;\n"
    "- zoom factors in thousandths: 1000 is the picture's own size, 2000 twice as large;\n"
    "- rotation in thousandths of 180 degrees: 1000 is half a turn, 2000 a full turn;\n"
    "- volumes per mille: 0 silent to 1000 full;\n"
    "- colours as 0x00BBGGRR (`RGB(r, g, b)` builds one); -1 means the default colour, and\n"
    "  0xFF000000 + i the colour held in GlobalFlag[i];\n"
    "- flags: 0 is off, anything else on.\n";

std::string range(int low, int high) {
    if (low == high) return std::to_string(low);
    return std::to_string(low) + "-" + std::to_string(high);
}

// A table cell: pipes would end the cell.
std::string cell(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '|') out += "\\|";
        else out += c;
    }
    return out;
}

std::string tableOf(const script::CommandTable& table, const std::unordered_map<std::string_view, int>& rowOf,
                    std::span<const CommandDescription> descriptions, Topic topic) {
    std::string out = "| Command | Parameters | Counts | Implemented | What it does |\n|---|---|---|---|---|\n";
    for (const CommandDescription& d : descriptions) {
        if (d.topic != topic) continue;
        const script::CommandRow& row = table.row(rowOf.at(d.name));
        const std::string counts = row.handler ? formsText(row.forms) : "";
        out += "| `" + cell(d.name) + "` | " + cell(d.parameters.empty() ? "—" : d.parameters) + " | " +
               (counts.empty() ? "—" : "`" + counts + "`") + " | " + (row.handler ? "yes" : "not yet") + " | " +
               cell(d.description) + " |\n";
    }
    return out;
}

}  // namespace

std::string formsText(const script::ParameterForms& forms) {
    constexpr int kLast = script::ParameterForms::kLargestExactCount;
    if (forms.accepts(0) && forms.accepts(kLast + 1)) {
        bool all = true;
        for (int n = 0; n <= kLast; ++n) all = all && forms.accepts(n);
        if (all) return "any";
    }
    std::string text;
    for (int n = 0; n <= kLast; ++n) {
        if (!forms.accepts(n)) continue;
        int high = n;
        while (high < kLast && forms.accepts(high + 1)) ++high;
        if (!text.empty()) text += ",";
        text += high == kLast && forms.accepts(kLast + 1) ? std::to_string(n) + "+" : range(n, high);
        n = high;
    }
    return text;
}

std::optional<std::string> commandReference(const script::CommandTable& table, std::span<const CommandDescription> descriptions,
                                            std::vector<std::string>& problems) {
    std::unordered_map<std::string_view, int> rowOf;
    for (int i = 0; i < script::CommandTable::kEndRow; ++i) rowOf.emplace(table.row(i).name, i);
    std::unordered_map<std::string_view, int> described;
    for (const CommandDescription& d : descriptions) {
        if (!rowOf.contains(d.name)) problems.push_back("the description of " + std::string(d.name) + " names no command");
        if (++described[d.name] == 2) problems.push_back(std::string(d.name) + " is described twice");
    }
    for (const auto& [name, row] : rowOf)
        if (!described.contains(name)) problems.push_back(std::string(name) + " has no description");
    if (!problems.empty()) {
        std::sort(problems.begin(), problems.end());
        return std::nullopt;
    }
    int implemented = 0;
    for (int i = 0; i < script::CommandTable::kEndRow; ++i) implemented += table.row(i).handler != nullptr;
    std::string out = kIntroduction;
    out += "\n" + std::to_string(implemented) + " of the " + std::to_string(script::CommandTable::kEndRow) +
           " commands are implemented.\n";
    for (const auto& [topic, title] : kTopics)
        out += "\n## " + std::string(title) + "\n\n" + tableOf(table, rowOf, descriptions, topic);
    return out;
}

}  // namespace qeli::tools
