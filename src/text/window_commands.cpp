// The text windows' commands: which layers are the text and name windows and the group, their
// text rectangles and no-wait flags, hiding them until the player clicks, and the game window's
// caption.
#include <vector>

#include "graphics/command_support.h"
#include "text/layer_text.h"
#include "text/message_commands.h"
#include "text/text_services.h"

namespace qeli::text {

// The visible windows of the group are hidden until the player clicks, right-clicks or presses a
// WindowErase key.
void windowErasePause(script::ScriptContext& c) {
    std::vector<graphics::Layer*> hidden;
    {
        graphics::LayerLock lock(graphics::layerLock(c));
        for (int32_t number : windowsOf(c).group()) {
            graphics::Layer* layer = graphics::findLayer(c, number);
            if (!layer || !layer->visible) continue;
            layer->setVisible(false);
            hidden.push_back(layer);
        }
    }
    if (hidden.empty()) return;
    graphics::rendererOf(c).drawNow();
    graphics::rendererOf(c).pictureShown();
    if (c.services.reading) c.services.reading->waitForPlayer(c, script::PlayerWait::WindowErase);
    {
        graphics::LayerLock lock(graphics::layerLock(c));
        for (graphics::Layer* layer : hidden) layer->setVisible(true);
    }
    graphics::rendererOf(c).drawNow();
}

namespace {

using script::CommandResult;
using script::Param;
using script::ScriptContext;

// The rectangle of the four parameters from `p`, with the cursor at its top-left corner.
void setRect(graphics::Layer& layer, const Param* p) {
    LayerText& state = textOf(layer);
    state.rect = {p[0].value, p[1].value, p[2].value, p[3].value};
    state.home();
}

std::optional<CommandResult> TextWindowSet(ScriptContext& c, int32_t n, const Param* p) {
    graphics::Layer* layer = graphics::findLayer(c, p[0].value);
    windowsOf(c).setCurrentWindow(p[0].value, layer != nullptr);
    if (layer && n >= 5) setRect(*layer, p + 1);
    return std::nullopt;
}

std::optional<CommandResult> NameWindowSet(ScriptContext& c, int32_t n, const Param* p) {
    windowsOf(c).nameWindow = p[0].value;
    graphics::Layer* layer = graphics::findLayer(c, p[0].value);
    if (layer && n >= 5) setRect(*layer, p + 1);
    return std::nullopt;
}

std::optional<CommandResult> DefaultTextWindowGroup(ScriptContext& c, int32_t n, const Param* p) {
    std::vector<int32_t> layers;
    for (int32_t i = 0; i < n; ++i) layers.push_back(p[i].value);
    windowsOf(c).setGroup(std::move(layers));
    return std::nullopt;
}

std::optional<CommandResult> TextWindowInvisible(ScriptContext& c, int32_t, const Param*) {
    windowErasePause(c);
    return std::nullopt;
}

std::optional<CommandResult> WindowNameSet(ScriptContext& c, int32_t, const Param* p) {
    if (c.services.window && p[0].text) c.services.window->setCaption(p[0].text);
    return std::nullopt;
}

std::optional<CommandResult> GraphicTextRect(ScriptContext& c, int32_t, const Param* p) {
    graphics::Layer* layer = graphics::findLayer(c, p[0].value);
    if (layer) setRect(*layer, p + 1);
    return std::nullopt;
}

std::optional<CommandResult> GraphicTextNoWait(ScriptContext& c, int32_t n, const Param* p) {
    graphics::Layer* layer = graphics::findLayer(c, p[0].value);
    if (layer) textOf(*layer).noWait = n < 2 || p[1].value != 0;
    return std::nullopt;
}

constexpr script::CommandBinding kRows[] = {
    {"TextWindowSet", TextWindowSet, "1+"},
    {"NameWindowSet", NameWindowSet, "1+"},
    {"DefaultTextWindowGroup", DefaultTextWindowGroup, "*"},
    {"TextWindowInvisible", TextWindowInvisible, "*"},
    {"WindowNameSet", WindowNameSet, "1+"},
    {"GraphicTextRect", GraphicTextRect, "5+"},
    {"GraphicTextNoWait", GraphicTextNoWait, "1+"},
};

}  // namespace

std::span<const script::CommandBinding> windowCommandRows() { return kRows; }

}  // namespace qeli::text
