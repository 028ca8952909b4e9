// The renderer in its ordinary (software) mode. It owns what makes the picture: the layer lock, the
// layer set of the current run, the work surface layers are composed into, the frame surface that is
// shown, and the frame-producer slot (the layers' composition, or a transition or a movie while one
// runs). The frame tick every 16 ms advances the layers and draws what changed; `drawNow` and
// `waitFrame` are what the commands use. The game window lends a place to present the frame.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "graphics/compose.h"
#include "graphics/frame_overlay.h"
#include "graphics/graphic_loader.h"
#include "graphics/layer_set.h"
#include "graphics/weather.h"
#include "platform/clock.h"
#include "platform/event.h"
#include "script/wait.h"

namespace qeli::graphics {

inline constexpr uint32_t kFramePeriodMs = 16;

// What draws the frame: composing the layers is the renderer's own; a transition or a movie takes
// the slot while it runs.
class FrameProducer {
public:
    virtual ~FrameProducer() = default;
    // With the layer lock held: brings the frame surface up to date from `work`, the composed
    // layers; returns the rectangle of the frame that changed (empty when nothing did).
    virtual Rect produceFrame(Surface& frame, Surface& work) = 0;
};

// What holds the slot while a transition or a shake owns the frame: the frame tick composes nothing,
// the steps are drawn and shown by their owner.
class HeldFrame final : public FrameProducer {
public:
    Rect produceFrame(Surface&, Surface&) override { return {}; }
};

// Where the frame is shown: the game window while it exists.
struct FrameTarget {
    // With the layer lock held: shows the frame surface's changed rectangle.
    std::function<void(const Surface& frame, const Rect& changed)> present;
    // No one looks at the window (a headless run): frames are composed only when asked for, by a
    // screenshot or at the end of the run, so that long animations cost only their advance.
    bool composeOnDemand = false;
};

class Renderer {
public:
    // The player's effect level is read at every frame (the menu changes it on the main thread); the
    // game's files are where its graphics are read from.
    Renderer(const std::atomic<int32_t>& effectLevel, files::GameFiles& files)
        : m_effectLevel(effectLevel), m_loader(files) {}
    ~Renderer() { stop(); }
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The layer lock. The main thread never takes it: the game thread may hold it while it waits for
    // the main thread (a box).
    std::recursive_mutex& lock() const { return m_lock; }

    // Every frame done wakes the game thread's wait (set before the frame tick starts).
    void wakeOnFrame(script::WakeSignal& wake) { m_wakeOnFrame = &wake; }
    // Starts and stops the frame tick.
    void start();
    void stop();

    // Makes the frame and work surfaces (white) at the game's size.
    void setFrameSize(int32_t width, int32_t height);
    // The text renderer the layer sets ask for glyph images and text colours.
    void setGlyphSource(GlyphSource* glyphs) { m_glyphs = glyphs; }
    // What is drawn over the layers (the text box); set before the frame tick starts.
    void setOverlay(FrameOverlay* overlay) { m_overlay = overlay; }
    // A fresh, empty layer set for a new run of the scripts; the previous one goes.
    LayerSet& newLayerSet();
    // The layers the running script draws into; null before the first run.
    LayerSet* layers() const { return m_set.get(); }
    // A set of the frame's size without weather, for a scene that draws into a set of its own (the
    // minigame) and then gives the script's set back with `exchangeLayers`.
    std::unique_ptr<LayerSet> makeLayerSet();
    struct ShownLayers {
        std::unique_ptr<LayerSet> set;
        LayerCache cache;
    };
    // The given set (and its cache) is drawn from now on; the one it replaces is given back.
    ShownLayers exchangeLayers(ShownLayers layers);

    void attach(FrameTarget target);
    void detach();
    // Null gives the slot back to the layers' composition.
    void setProducer(FrameProducer* producer);

    // With the layer lock held: draws and presents the changed rectangle. False when nothing was
    // drawn (no window, draw-stop, a draw already running, or frames composed only on demand).
    bool drawFrame();
    // Takes the layer lock and draws.
    void drawNow();
    // Lets the next frame run and waits for it (at most one frame period).
    void waitFrame();
    // With the layer lock held: the frame as the player would see it now (composed first when
    // frames are composed on demand).
    const Surface& currentFrame();

    int32_t effectLevel() const { return m_effectLevel.load(std::memory_order_relaxed); }

    // `DrawStop`: the picture as it is now stays shown while layers change; `DrawStart` shows the
    // result.
    void stopDrawing();
    void startDrawing();
    bool drawStopped() const { return m_drawStopped; }
    // The state alone, without `DrawStop`'s picture: text shown whole switches it around its output.
    void setDrawStopped(bool stopped) { m_drawStopped = stopped; }

    // What a transition draws with, the layer lock held: the frame surface it draws its steps into,
    // the work surface that `composeWork` fills with the new picture within a rectangle, and
    // `present`, which shows a rectangle of the frame surface whatever the draw-stop state.
    Surface& frameSurface() { return m_frame; }
    const Surface& workSurface() const { return m_work; }
    void composeWork(const Rect& area);
    void present(const Rect& changed);
    // A transition gives the frame back: the draw-stop state ends and the whole frame is drawn anew
    // by the next frame.
    void releaseFrame();
    // A game loaded in the draw-stop state comes up with a transition at the next `DrawStart` or
    // `Transition`; taking the request clears it.
    void requestForcedTransition() { m_forcedTransition = true; }
    bool takeForcedTransition() { return std::exchange(m_forcedTransition, false); }

    // The picture the player is to look at is complete (a wait for the player begins, `DrawStart`):
    // the handler set by the application takes a screenshot when asked to.
    void setPictureShownHandler(std::function<void()> handler) { m_pictureShown = std::move(handler); }
    void pictureShown() {
        if (m_pictureShown) m_pictureShown();
    }

    LayerCache& cache() { return m_cache; }
    // The weather of the running script's layers (under the layer lock); a new set starts without.
    Weather& weather() { return m_weather; }
    // Under the layer lock: particles fall on the set drawn now (not while a set of the minigame's
    // own is drawn, which has no weather).
    bool weatherFalling() const { return m_set && m_set->weather && m_set->weather->running(); }
    uint64_t frameCount() const { return m_frames; }

private:
    void frameTick();
    // With the layer lock held: composes and presents; the draw-stop and on-demand rules are the
    // callers'.
    bool produceAndPresent();

    class Composition final : public FrameProducer {
    public:
        explicit Composition(Renderer& renderer) : m_renderer(renderer) {}
        Rect produceFrame(Surface& frame, Surface& work) override;

    private:
        Renderer& m_renderer;
    };

    const std::atomic<int32_t>& m_effectLevel;
    mutable std::recursive_mutex m_lock;
    // Loads every run's graphics; what it remembers between loads outlives the runs.
    GraphicLoader m_loader;
    GlyphSource* m_glyphs = nullptr;
    // Before the set: particles show the weather's graphic until the set goes.
    Weather m_weather;
    FrameOverlay* m_overlay = nullptr;
    std::unique_ptr<LayerSet> m_set;
    Surface m_frame;
    Surface m_work;
    Composition m_composition{*this};
    FrameProducer* m_producer = &m_composition;
    FrameTarget m_target;
    bool m_attached = false;
    LayerCache m_cache;
    std::unique_ptr<platform::Ticker> m_ticker;
    platform::Event m_frameDone{false, false};
    script::WakeSignal* m_wakeOnFrame = nullptr;
    uint32_t m_lastTickMs = 0;
    std::atomic<bool> m_drawStopped{false};
    bool m_drawing = false;
    bool m_forcedTransition = false;
    std::atomic<uint64_t> m_frames{0};
    std::function<void()> m_pictureShown;
};

}  // namespace qeli::graphics
