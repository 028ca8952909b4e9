// The engine's command table is assembled from every subsystem's rows: each row names one of the
// commands, no command is bound twice, and every row is bound in the engine's table.
#include <gtest/gtest.h>

#include "app/engine_commands.h"
#include "app/save_commands.h"
#include "app/system_commands.h"
#include "graphics/graphic_commands.h"
#include "interaction/cd_wait.h"
#include "interaction/interaction_commands.h"
#include "minigame/play_music.h"
#include "movie/movie_commands.h"
#include "script/script_commands.h"
#include "sound/music_commands.h"
#include "sound/sound_commands.h"
#include "text/font_commands.h"
#include "text/message_commands.h"

namespace qeli::app {
namespace {

// Every file of rows the engine has; a new one is added here and to engineCommandRows().
std::vector<std::span<const script::CommandBinding>> everySubsystemsRows() {
    // The list is kept by hand: rows the engine table binds beyond these spans fail the count in
    // the second test, and a row listed here but not bound fails its lookup.
    return {systemCommandRows(),           script::valueCommandRows(),     script::controlFlowCommandRows(),
            script::timedWaitCommandRows(), graphics::graphicCommandRows(), graphics::graphicMotionCommandRows(),
            graphics::spriteCommandRows(),  graphics::drawStateCommandRows(), graphics::transitionCommandRows(),
            graphics::weatherCommandRows(), graphics::shakeCommandRows(),
            text::fontCommandRows(),        text::outputCommandRows(),      text::windowCommandRows(),
            text::colourCommandRows(),      sound::soundCommandRows(),      sound::soundGroupCommandRows(),
            interaction::keyWaitCommandRows(), interaction::readingModeCommandRows(),
            interaction::systemKeyCommandRows(), interaction::historyCommandRows(),
            interaction::clickAreaCommandRows(), interaction::mouseCommandRows(), sound::musicCommandRows(),
            interaction::cdWaitCommandRows(), minigame::minigameCommandRows(), movie::movieCommandRows(), clockCommandRows(), cursorCommandRows(),
            shellCommandRows(), fileCommandRows(), text::textBoxCommandRows(), saveCommandRows()};
}

// A fresh table per run; bind must report nothing for every span, so a command name bound twice,
// or a row naming no command, fails on the span that holds it.
TEST(EngineCommands, EveryRowNamesACommandAndNoCommandIsBoundTwice) {
    script::CommandTable table;
    for (auto rows : everySubsystemsRows()) EXPECT_TRUE(table.bind(rows).empty()) << rows.front().name;
}

TEST(EngineCommands, EverySubsystemsRowsAreBoundInTheEngineTable) {
    const script::CommandTable& table = engineCommandTable();
    int rowCount = 0;
    for (auto rows : everySubsystemsRows()) {
        for (const script::CommandBinding& row : rows) {
            ++rowCount;
            // Each row must be found by name in the engine table with the same handler and the
            // same forms string.
            const script::CommandRow& bound = table.row(table.find(row.name));
            EXPECT_EQ(bound.handler, row.handler) << row.name;
            EXPECT_EQ(bound.forms, row.forms) << row.name;
        }
    }
    // Counting the table's rows that have a handler, up to kEndRow, and matching that against the
    // rows listed here shows the engine table binds nothing beyond these spans.
    int handled = 0;
    for (int i = 0; i < script::CommandTable::kEndRow; ++i) handled += table.row(i).handler ? 1 : 0;
    EXPECT_EQ(handled, rowCount);
}

}  // namespace
}  // namespace qeli::app
