// The engine's command table: every subsystem gives the handlers of the commands it owns.
#include "app/application.h"
#include "app/system_commands.h"
#include "graphics/graphic_commands.h"
#include "script/command_table.h"
#include "script/script_commands.h"

namespace qeli::app {

const script::CommandTable& engineCommandTable() {
    static const script::CommandTable table = [] {
        script::CommandTable t;
        registerSystemCommands(t);
        script::registerValueCommands(t);
        script::registerControlFlowCommands(t);
        script::registerTimedWaitCommands(t);
        graphics::registerGraphicCommands(t);
        graphics::registerGraphicMotionCommands(t);
        graphics::registerSpriteCommands(t);
        graphics::registerDrawStateCommands(t);
        return t;
    }();
    return table;
}

}  // namespace qeli::app
