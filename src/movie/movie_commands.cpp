// `MoviePlay` may be skipped by the player where the running script may be (its skip level is not 0).
// `MovieVolumeSet` and `MovieVolumeGet` are one command: with exactly one parameter either sets the
// volume, and both give it back.
#include "movie/movie_commands.h"

#include "movie/movie_player.h"
#include "script/script_context.h"

namespace qeli::movie {

namespace {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

std::optional<CommandResult> MoviePlay(ScriptContext& c, int32_t, const Param* p) {
    const script::ScriptRecord* record = c.top();
    moviesOf(c).play(c, p[0].str(), record && record->skipLevel != 0);
    return std::nullopt;
}

std::optional<CommandResult> MovieVolumeSet(ScriptContext& c, int32_t n, const Param* p) {
    MoviePlayer& movies = moviesOf(c);
    if (n == 1) movies.setVolume(p[0].value);
    return CommandResult::integer(movies.volume());
}

constexpr script::CommandBinding kRows[] = {
    {"MoviePlay", MoviePlay, "1+"},
    {"MovieVolumeSet", MovieVolumeSet, "*"},
    {"MovieVolumeGet", MovieVolumeSet, "*"},
};

}  // namespace

std::span<const script::CommandBinding> movieCommandRows() { return kRows; }

}  // namespace qeli::movie
