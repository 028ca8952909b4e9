/*
 * Drives a single streamed sound object, number 1, on a SoundManager of its own, each call under
 * the manager's guard; play and stop first delete every object, so at most one segment is kept.
 */
#include "sound/music_track.h"

namespace qeli::sound {

void MusicTrack::play(Segment segment, bool loop) {
    auto lock = m_manager.guard();
    m_manager.deleteEverything();
    SoundObject& track = sound();
    track.segments.push_back(std::move(segment));
    track.streaming = true;
    track.loop = loop;
    m_manager.play(track);
}

void MusicTrack::stop() {
    auto lock = m_manager.guard();
    m_manager.deleteEverything();
}

void MusicTrack::setLoop(bool loop) {
    auto lock = m_manager.guard();
    if (SoundObject* track = m_manager.find(1)) track->loop = loop;
}

bool MusicTrack::playing() {
    auto lock = m_manager.guard();
    SoundObject* track = m_manager.find(1);
    return track && m_manager.state(*track) != 0;
}

}  // namespace qeli::sound
