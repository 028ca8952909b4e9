// Ripped CD tracks in the game's folder (or its archives), found by the names players and other
// engines give them: cdda/trackNN, trackNN, NN and music/trackNN, each as .ogg, .flac, .wav or .mp3
// (NN the track number with at least two digits). Opened for streaming.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "files/result.h"
#include "sound/segment.h"

namespace qeli::files {
class GameFiles;
}

namespace qeli::sound {

// The names tried for `track`, in order (the game's spelling: backslashes).
std::vector<std::string> rippedTrackNames(int32_t track);

// The first of those names that exists, read and opened with its decoder; the reason names the file
// when none exists or the one found cannot be played.
files::Result<Segment> openRippedTrack(files::GameFiles& files, int32_t track);

}  // namespace qeli::sound
