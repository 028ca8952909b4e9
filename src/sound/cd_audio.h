// CD audio as the engine asks for it (track, loop, silent, the time the track started), played from
// ripped tracks through the mixer's CD line. A request starts the track at once, so the
// one-second acknowledgement the requests wait for is always given in time. One per engine.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "sound/music_track.h"

namespace qeli::sound {

// The track `CD` and `CDPlayMode` stored: what a save slot keeps (the track, then the loop flag as
// 0 or 1).
struct CdTrackRecord {
    int32_t track = 0;
    int32_t loop = 0;
    bool operator==(const CdTrackRecord&) const = default;
};

class CdAudio {
public:
    explicit CdAudio(files::GameFiles& files) : m_files(files), m_music(files, MixerLine::Cd) {}

    // Sound on (with the mixer) or off; at shutdown (null) the CD stops.
    void configure(Mixer* mixer, bool logCurve);
    // A track that has ended, or could not start, is no longer current: asking for it again plays it.
    void tick(uint32_t elapsedMs);

    // The game thread's record of the last `CD` and `CDPlayMode`.
    CdTrackRecord stored;
    // What a loaded save asks for: its stored track requested with its loop flag, or the CD stopped.
    void resume(const CdTrackRecord& record);

    // A track other than the current one starts from its beginning; the same track goes on as it is.
    void request(int32_t track, bool loop);
    void stop();
    void setLoop(bool loop);
    // Silence stops what plays (the track stays current); lifting it starts a looping current track
    // again and forgets any other.
    void setSilent(bool silent);
    bool silent() const;
    int32_t currentTrack() const;
    // The clock when the last track was requested; nothing before the first request.
    std::optional<uint32_t> startMs() const;

    // `CDNameSet`: recorded once per run, before any drive is chosen. Ripped tracks need no drive.
    void chooseDrive(const std::string& volumeName);
    std::string drive() const;

private:
    void startCurrent();

    files::GameFiles& m_files;
    MusicTrack m_music;
    mutable std::mutex m_lock;
    int32_t m_track = 0;
    bool m_loop = false;
    bool m_silent = false;
    std::optional<uint32_t> m_startMs;
    std::string m_drive;
    bool m_driveNamed = false;
};

}  // namespace qeli::sound
