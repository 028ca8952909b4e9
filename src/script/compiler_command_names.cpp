#include "script/compiler_command_names.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>
#include <vector>

#include "script/command_table.h"

namespace qeli::script {

bool isCommandName(std::string_view name) {
    static const std::unordered_set<std::string_view> names = [] {
        std::unordered_set<std::string_view> set;
        static const CommandTable table;
        for (int i = 0; i < CommandTable::kEndRow; ++i) set.insert(table.row(i).name);
        return set;
    }();
    return names.contains(name);
}

namespace {

// Letters inserted, left out, changed or swapped with their neighbour, letter case aside.
int editDistance(std::string_view a, std::string_view b) {
    const auto same = [](char x, char y) { return std::tolower(static_cast<uint8_t>(x)) == std::tolower(static_cast<uint8_t>(y)); };
    std::vector<std::vector<int>> d(a.size() + 1, std::vector<int>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = static_cast<int>(i);
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = static_cast<int>(j);
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
            if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::string_view> nearestCommandName(std::string_view name) {
    static const CommandTable table;
    // Letter case counts as no difference, so a command written in another case is always found.
    const int allowed = name.size() < 4 ? 0 : name.size() < 8 ? 1 : 2;
    std::optional<std::string_view> best;
    int bestDistance = allowed + 1;
    for (int i = 0; i < CommandTable::kEndRow; ++i) {
        std::string_view candidate = table.row(i).name;
        // Lengths further apart than the allowed edits cannot match; this also keeps a long word cheap.
        const size_t gap = candidate.size() > name.size() ? candidate.size() - name.size() : name.size() - candidate.size();
        if (gap > static_cast<size_t>(allowed)) continue;
        if (int distance = editDistance(name, candidate); distance < bestDistance && candidate != name) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace qeli::script
