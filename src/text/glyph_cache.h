// Rendered glyph images by (slot, character, colours, effect), so that a page printed again, or
// the same character printed many times, is rendered once. Sprites take copies: an image in the
// cache may be dropped at any time without a sprite noticing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "graphics/surface.h"

namespace qeli::text {

struct GlyphKey {
    int32_t slot = 0;
    uint32_t slotGeneration = 0;  // changes whenever the slot is redefined
    std::string text;
    uint32_t colour = 0, shadow = 0, border = 0;  // resolved
    int32_t effect = 0;                           // resolved
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& key) const;
};

class GlyphCache {
public:
    // Beyond this many images the cache starts afresh (a page holds a few hundred).
    static constexpr size_t kCapacity = 4096;

    const graphics::Surface* find(const GlyphKey& key) const;
    const graphics::Surface& insert(const GlyphKey& key, graphics::Surface&& image);
    void clear() { m_images.clear(); }
    size_t size() const { return m_images.size(); }

private:
    std::unordered_map<GlyphKey, graphics::Surface, GlyphKeyHash> m_images;
};

}  // namespace qeli::text
