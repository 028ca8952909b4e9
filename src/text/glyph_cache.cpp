/*
 * Caches rendered glyph pictures in a hash map keyed by every field of GlyphKey. The hash combines
 * the text with the numeric fields, which are packed in pairs into 64 bits.
 */
#include "text/glyph_cache.h"

#include <functional>

namespace qeli::text {

size_t GlyphKeyHash::operator()(const GlyphKey& key) const {
    size_t h = std::hash<std::string>()(key.text);
    for (uint64_t part : {uint64_t(uint32_t(key.slot)) << 32 | key.slotGeneration, uint64_t(key.colour) << 32 | key.shadow,
                          uint64_t(key.border) << 32 | uint32_t(key.effect)})
        h = h * 1'000'003 ^ std::hash<uint64_t>()(part);
    return h;
}

const graphics::Surface* GlyphCache::find(const GlyphKey& key) const {
    auto found = m_images.find(key);
    return found == m_images.end() ? nullptr : &found->second;
}

const graphics::Surface& GlyphCache::insert(const GlyphKey& key, graphics::Surface&& image) {
    // At 4096 images the whole map is dropped before inserting, which invalidates every reference
    // handed out earlier.
    if (m_images.size() >= kCapacity) m_images.clear();
    return m_images.insert_or_assign(key, std::move(image)).first->second;
}

}  // namespace qeli::text
