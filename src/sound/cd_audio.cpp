/*
 * Keeps the current CD track, loop flag and silence under one mutex and drives a MusicTrack from
 * them. request and resume start a new track at once through startCurrent, which runs with the
 * lock already held by its caller. tick, called with elapsed time, clears the current track once
 * the music has stopped, so that the same track can be requested again. A track number of 0 means
 * none throughout.
 */
#include "sound/cd_audio.h"

#include "files/error_log.h"
#include "platform/clock.h"
#include "sound/ripped_tracks.h"

namespace qeli::sound {

void CdAudio::configure(Mixer* mixer, bool logCurve) {
    std::lock_guard lock(m_lock);
    m_music.configure(mixer, logCurve);
    // Reconfiguring forgets the current track, so the next request starts even the same number
    // afresh.
    m_track = 0;
}

void CdAudio::tick(uint32_t elapsedMs) {
    m_music.tick(elapsedMs);
    // A request that is opening its file holds the lock; the next tick looks again.
    std::unique_lock lock(m_lock, std::try_to_lock);
    // While silent, the track stays current although nothing plays, so it is not cleared then.
    if (lock && m_track != 0 && !m_silent && !m_music.playing()) m_track = 0;
}

void CdAudio::resume(const CdTrackRecord& record) {
    stored = record;
    if (record.track != 0) request(record.track, record.loop == 1);
    else stop();
}

void CdAudio::request(int32_t track, bool loop) {
    if (track == 0) {
        stop();
        return;
    }
    std::lock_guard lock(m_lock);
    // Only a different track restarts; a repeated request keeps the old loop flag and start time.
    if (track == m_track) return;
    m_track = track;
    m_loop = loop;
    m_startMs = platform::nowMs();
    startCurrent();
}

// A missing or unplayable track is a line in error.log and silence, as a CD drive without the disc.
void CdAudio::startCurrent() {
    m_music.stop();
    // The track still becomes current while silent, so lifting the silence can start it.
    if (m_silent) return;
    auto segment = openRippedTrack(m_files, m_track);
    if (!segment) {
        files::appendToErrorLog("CD Track Error[" + std::to_string(m_track) + "] " + segment.reason());
        return;
    }
    m_music.play(std::move(*segment), m_loop);
}

void CdAudio::stop() {
    std::lock_guard lock(m_lock);
    m_track = 0;
    m_music.stop();
}

void CdAudio::setLoop(bool loop) {
    std::lock_guard lock(m_lock);
    m_loop = loop;
    m_music.setLoop(loop);
}

void CdAudio::setSilent(bool silent) {
    std::lock_guard lock(m_lock);
    m_silent = silent;
    if (silent) {
        m_music.stop();
    } else if (m_track != 0 && m_loop) {
        startCurrent();
    } else {
        m_track = 0;
        m_music.stop();
    }
}

bool CdAudio::silent() const {
    std::lock_guard lock(m_lock);
    return m_silent;
}

int32_t CdAudio::currentTrack() const {
    std::lock_guard lock(m_lock);
    return m_track;
}

std::optional<uint32_t> CdAudio::startMs() const {
    std::lock_guard lock(m_lock);
    return m_startMs;
}

void CdAudio::chooseDrive(const std::string& volumeName) {
    std::lock_guard lock(m_lock);
    if (m_driveNamed || !m_drive.empty()) return;
    m_driveNamed = true;
    m_drive = volumeName;
}

std::string CdAudio::drive() const {
    std::lock_guard lock(m_lock);
    return m_drive;
}

}  // namespace qeli::sound
