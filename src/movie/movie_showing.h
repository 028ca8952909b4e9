// One movie on screen: its pictures taken from the stream as the clock reaches them and drawn into
// the renderer's frame, which the movie holds while it runs (the frame tick composes nothing), and
// its sound fed to the mixer. The clock is the sound played when there is sound, else the time since
// the first picture. Afterwards the frame goes back to the layers, with the picture from before the
// movie in place until they are drawn.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/renderer.h"
#include "movie/movie_audio.h"
#include "movie/movie_stream.h"

namespace qeli::movie {

class MovieShowing {
public:
    // `audio` may be null (no sound, or sound off).
    MovieShowing(graphics::Renderer& renderer, std::unique_ptr<MovieStream> stream, std::unique_ptr<MovieAudio> audio);
    ~MovieShowing();
    MovieShowing(const MovieShowing&) = delete;
    MovieShowing& operator=(const MovieShowing&) = delete;

    // Starts the clock and the sound; the first picture is shown at once.
    void start();
    // Feeds the sound and shows the last picture that is due.
    void advance();
    // Every picture was shown and all the sound played.
    bool over();
    // How long to wait before the next picture is due (at least 1, at most 50 ms).
    uint32_t msUntilNext();
    void setCentibels(int32_t centibels);
    void stopSound();

private:
    int64_t clockMs();
    void show(const VideoPicture& picture);

    graphics::Renderer& m_renderer;
    std::unique_ptr<MovieStream> m_stream;
    std::unique_ptr<MovieAudio> m_audio;
    graphics::Surface m_before;
    struct HeldFrame final : graphics::FrameProducer {
        graphics::Rect produceFrame(graphics::Surface&, graphics::Surface&) override { return {}; }
    } m_held;
    uint32_t m_startMs = 0;
    // The sound clock moves in the device's steps; between them it runs on with the engine's clock.
    int64_t m_soundMs = -1;
    uint32_t m_soundSeenAtMs = 0;
};

}  // namespace qeli::movie
