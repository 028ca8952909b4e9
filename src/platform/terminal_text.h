// Text from games and archives made safe for a terminal: control bytes (ESC, CR, the C1 controls...)
// would let a script or an archive name move the cursor, recolour or retitle the player's terminal.
#pragma once

#include <string>
#include <string_view>

namespace qeli::platform {

// UTF-8 text with every C0 and C1 control character and DEL written as an escape (\n, \t, \x1b, \u009b)
// and every byte that is not part of valid UTF-8 as \xNN; everything else unchanged.
std::string escapeForTerminal(std::string_view text);

}  // namespace qeli::platform
