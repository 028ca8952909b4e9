// A movie decoding on a thread of its own into two bounded queues, pictures and samples, which the
// game thread takes from as the movie's clock reaches them. The decoder rests when a queue is full
// and goes on when the player takes from it; while the player waits for one kind (files interleave
// coarsely: a second of pictures may come before the sound that goes with them), the other queue may
// grow to a hard limit. What the player waits for is whole (a picture is queued, the samples it asks
// for are, the decoder has ended or cannot go on), so a headless run sees the same movie whatever the
// two threads' speeds.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "movie/movie_decoder.h"

namespace qeli::movie {

class MovieStream {
public:
    // About `picturesQueued` pictures and `audioSamplesQueued` samples wait to be taken; four times
    // as many while the player waits for the other kind.
    MovieStream(std::unique_ptr<MovieDecoder> decoder, size_t picturesQueued, size_t audioSamplesQueued);
    ~MovieStream();
    MovieStream(const MovieStream&) = delete;
    MovieStream& operator=(const MovieStream&) = delete;

    // Waits until at least `samples` samples are queued, and a picture when `picture` (or until the
    // decoder has ended, or can queue nothing more until the player takes from it).
    void waitFor(size_t samples, bool picture);
    // The time of the next queued picture; none while the queue is empty.
    std::optional<int64_t> nextPictureTime();
    std::optional<VideoPicture> takePicture();
    // At most `most` samples from the front block; `blockTimeMs` is its time when they start it.
    std::vector<int16_t> takeSamples(size_t most, std::optional<int64_t>& blockTimeMs);
    // The decoder has reached the end and every picture and sample was taken.
    bool finished();

private:
    void decode();
    // Whether the decoder may queue another item now.
    bool roomLeft() const;

    std::unique_ptr<MovieDecoder> m_decoder;
    const size_t m_picturesQueued;
    const size_t m_samplesQueued;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<VideoPicture> m_pictures;
    std::deque<AudioSamples> m_audio;
    size_t m_firstBlockOffset = 0;
    size_t m_samples = 0;
    // What the player is waiting for, if anything.
    size_t m_wantedSamples = 0;
    bool m_wantsPicture = false;
    bool m_ended = false;
    bool m_stop = false;
    std::thread m_thread;
};

}  // namespace qeli::movie
