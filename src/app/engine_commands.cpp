// The engine's command table: every subsystem exports the rows of the commands it owns, and they are
// bound here, once, into the table the interpreter reads.
#include "app/engine_commands.h"

#include <cassert>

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

std::vector<std::span<const script::CommandBinding>> engineCommandRows() {
    return {systemCommandRows(),          clockCommandRows(),             cursorCommandRows(),
            shellCommandRows(),           fileCommandRows(),              script::valueCommandRows(),     script::controlFlowCommandRows(),
            script::timedWaitCommandRows(), graphics::graphicCommandRows(), graphics::graphicMotionCommandRows(),
            graphics::spriteCommandRows(),  graphics::drawStateCommandRows(), graphics::transitionCommandRows(),
            graphics::weatherCommandRows(), graphics::shakeCommandRows(),
            text::fontCommandRows(),        text::outputCommandRows(),      text::windowCommandRows(),
            text::colourCommandRows(),      text::textBoxCommandRows(),      sound::soundCommandRows(),      sound::soundGroupCommandRows(),
            interaction::keyWaitCommandRows(), interaction::readingModeCommandRows(),
            interaction::systemKeyCommandRows(), interaction::historyCommandRows(),
            interaction::clickAreaCommandRows(), interaction::mouseCommandRows(), sound::musicCommandRows(),
            interaction::cdWaitCommandRows(), minigame::minigameCommandRows(), movie::movieCommandRows(),
            saveCommandRows()};
}

const script::CommandTable& engineCommandTable() {
    static const script::CommandTable table = [] {
        script::CommandTable t;
        for (auto rows : engineCommandRows()) {
            // A row naming no command, or a command bound twice, is a fault of the rows that the
            // engine's command test finds.
            [[maybe_unused]] auto refused = t.bind(rows);
            assert(refused.empty());
        }
        return t;
    }();
    return table;
}

}  // namespace qeli::app
