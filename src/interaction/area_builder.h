// Buttons built from area definitions into a selector: the rectangle moved with its layer, and the
// pictures as hidden sprites on that layer, which the builder removes again after the wait.
#pragma once

#include <cstdint>
#include <vector>

#include "interaction/click_areas.h"
#include "interaction/selector.h"

namespace qeli::graphics {
class Layer;
class Sprite;
}  // namespace qeli::graphics

namespace qeli::interaction {

class AreaBuilder {
public:
    AreaBuilder(script::ScriptContext& context, Selector& selector) : m_c(context), m_selector(selector) {}
    ~AreaBuilder() { removeSprites(); }
    AreaBuilder(const AreaBuilder&) = delete;
    AreaBuilder& operator=(const AreaBuilder&) = delete;

    // Nothing unless the definition is enabled and its layer exists and is shown.
    HitArea* build(int32_t id, const AreaDefinition& definition, bool hover = false);
    // The pictures of an area built before, made again from another definition (the auto button's
    // two looks); the area's place stays.
    void rebuildPictures(HitArea& area, const AreaDefinition& definition);
    void removeSprites();

private:
    struct Made {
        graphics::Layer* layer;
        graphics::Sprite* sprite;
    };
    graphics::Sprite* makePicture(graphics::Layer& on, graphics::Layer& images, const AreaDefinition& d, int32_t cell);
    void removePictures(HitArea& area);

    script::ScriptContext& m_c;
    Selector& m_selector;
    std::vector<Made> m_made;
};

}  // namespace qeli::interaction
