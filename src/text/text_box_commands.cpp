// The text box commands, and StrIn, which reads back the text output into a layer.
#include "graphics/command_support.h"
#include "graphics/layer.h"
#include "script/script_context.h"
#include "text/message_commands.h"
#include "text/text_box.h"

namespace qeli::text {

namespace {

using script::CommandResult;

TextBox* boxOf(script::ScriptContext& context) { return context.services.textBox; }

// TextBoxSet(x, y, width, height [, colour]): a new, empty box replaces the old one.
std::optional<CommandResult> TextBoxSet(script::ScriptContext& context, int32_t count, const script::Param* params) {
    if (TextBox* box = boxOf(context))
        box->open({params[0].value, params[1].value, params[2].value, params[3].value, count >= 5 ? params[4].value : 0});
    return std::nullopt;
}

std::optional<CommandResult> TextBoxDelete(script::ScriptContext& context, int32_t, const script::Param*) {
    if (TextBox* box = boxOf(context)) box->close();
    return std::nullopt;
}

// An empty box, and no box at all, read as an empty string.
std::optional<CommandResult> TextBoxStringGet(script::ScriptContext& context, int32_t, const script::Param*) {
    TextBox* box = boxOf(context);
    return CommandResult::string(box ? box->text() : std::string());
}

std::optional<CommandResult> TextBoxStringSet(script::ScriptContext& context, int32_t, const script::Param* params) {
    if (TextBox* box = boxOf(context)) box->setText(params[0].str());
    return std::nullopt;
}

// The layer's text as it was output: characters and captions as they are, image-font glyphs as the
// markup that writes them.
std::optional<CommandResult> StrIn(script::ScriptContext& context, int32_t, const script::Param* params) {
    std::lock_guard lock(graphics::layerLock(context));
    std::string text;
    if (const graphics::Layer* layer = graphics::findLayer(context, params[0].value)) {
        for (const auto& sprite : layer->sprites()) {
            switch (sprite->type) {
            case graphics::SpriteType::Glyph: text += sprite->text; break;
            case graphics::SpriteType::FontGlyph: text += "@o(" + std::to_string(sprite->character) + ")"; break;
            case graphics::SpriteType::GraphicFontGlyph: text += "@g(" + std::to_string(sprite->character) + ")"; break;
            default: break;
            }
        }
    }
    return CommandResult::string(std::move(text));
}

constexpr script::CommandBinding kRows[] = {
    {"TextBoxSet", TextBoxSet, "4+"},
    {"TextBoxDelete", TextBoxDelete, "*"},
    {"TextBoxStringGet", TextBoxStringGet, "*"},
    {"TextBoxStringSet", TextBoxStringSet, "1+"},
    {"StrIn", StrIn, {"1+", script::kEmptyResult}},
};

}  // namespace

std::span<const script::CommandBinding> textBoxCommandRows() { return kRows; }

}  // namespace qeli::text
