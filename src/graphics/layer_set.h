// The numbered layer stack that makes the picture (higher numbers on top), its dirty rectangle and
// the per-frame advance of every time-driven attribute. One recursive lock, the layer lock (the
// renderer's), guards the set, its layers, sprites and surfaces.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "graphics/glyph_source.h"
#include "graphics/graphic_loader.h"
#include "graphics/layer.h"

namespace qeli::graphics {

// Operations that take the layer lock may be called with it already held.
using LayerLock = std::lock_guard<std::recursive_mutex>;

inline constexpr int32_t kTransitionLayer = 2147483647;

class Weather;

class LayerSet {
public:
    // What the sets of one renderer share: the layer lock, the player's effect level and the loader
    // with its retry state.
    struct Shared {
        std::recursive_mutex& lock;
        const std::atomic<int32_t>& effectLevel;
        GraphicLoader& loader;
        Weather* weather = nullptr;
    };
    LayerSet(int32_t frameWidth, int32_t frameHeight, Shared shared);
    // A set on its own (a picture made off screen): a lock and loader of its own, effect level 1.
    LayerSet(int32_t frameWidth, int32_t frameHeight);
    ~LayerSet();
    LayerSet(const LayerSet&) = delete;
    LayerSet& operator=(const LayerSet&) = delete;

    Layer* find(int32_t number) const;
    // A fresh layer with its defaults, placed after every layer of an equal or smaller number.
    // Callers remove an existing layer of that number first.
    Layer& create(int32_t number);
    // The layer goes with its surfaces and sprites; sprites elsewhere that showed its graphic keep
    // their places and draw nothing.
    void remove(int32_t number);
    // Exchanges places and numbers; a missing partner is made for the exchange and removed after it.
    void swap(int32_t numberA, int32_t numberB);
    // Layers in drawing order.
    const std::vector<std::unique_ptr<Layer>>& layers() const { return m_layers; }

    const Rect& dirty() const { return m_dirty; }
    bool isDirty() const { return m_dirty.left < m_dirty.right && m_dirty.top < m_dirty.bottom; }
    void takeDirty() { m_dirty = {}; }
    void invalidate(int32_t left, int32_t top, int32_t right, int32_t bottom);
    void invalidateAll() { invalidate(0, 0, m_frameWidth, m_frameHeight); }

    void clearMasks();
    // Removes every sprite whose page number is at least `page`.
    void removeSpritesFromPage(int32_t page);
    // The number of the layer whose graphic is `surface`, or -1.
    int32_t layerNumberOf(const Surface* surface) const;

    // Renders every text glyph sprite again (a GlobalFlag colour may have changed) and redraws all.
    void refreshGlyphs();

    // The per-frame update: true when something moved.
    bool advance(int32_t elapsedMs);

    std::recursive_mutex& lock() const { return *m_lock; }
    int32_t effectLevel() const { return m_effectLevel->load(std::memory_order_relaxed); }
    // Loads the graphics of these layers and their sprites, keeping its retry state between loads.
    GraphicLoader& graphicLoader() const { return *m_loader; }

    // Gives glyph sprites their images again and resolves text colours; null where no text is drawn.
    GlyphSource* glyphs = nullptr;
    // The engine's weather, which spawns and moves particles here; null in a set made off screen.
    Weather* weather = nullptr;
    double speedFactor = 1.0;
    bool drawingSuspended = false;
    float viewX = 0, viewY = 0, viewZ = 0;

private:
    void advanceScroll(Layer& layer, double c, bool& moved);
    void advanceFade(Layer& layer, double c, bool& moved);
    void advanceZoom(Layer& layer, double c, bool& moved);
    void advanceRotation(Layer& layer, double c, bool& moved);
    void advanceWave(Layer& layer, int32_t elapsedMs, bool& moved);
    // Particles move only every (interval + 1)-th frame, by the time gathered since they last moved.
    int32_t particleStepMs(int32_t elapsedMs) const;
    void countParticleFrame(int32_t elapsedMs);

    std::unique_ptr<std::recursive_mutex> m_ownLock;
    std::unique_ptr<files::GameFiles> m_ownFiles;
    std::unique_ptr<GraphicLoader> m_ownLoader;
    std::atomic<int32_t> m_ownEffectLevel{1};
    std::recursive_mutex* m_lock;
    const std::atomic<int32_t>* m_effectLevel;
    GraphicLoader* m_loader;
    std::vector<std::unique_ptr<Layer>> m_layers;
    Rect m_dirty;
    int32_t m_frameWidth, m_frameHeight;
    int32_t m_particleCountdown = 0;
    int32_t m_particleAccumulatedMs = 0;
};

}  // namespace qeli::graphics
