#include "text/text_output.h"

#include <algorithm>
#include <string_view>

#include "graphics/command_support.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/text_encoding.h"
#include "script/wait.h"
#include "text/layer_text.h"
#include "text/text_layout.h"
#include "text/text_services.h"

namespace qeli::text {

namespace {

using graphics::Layer;

struct OutputText {
    Layer* layer = nullptr;
    std::string_view text;
    int32_t* progress = nullptr;
    bool complete() const { return size_t(*progress) >= text.size(); }
};

std::string_view textOf(const script::Param& p) { return p.text ? std::string_view(p.text) : std::string_view(); }

// One text for the current window, or up to sixteen pairs (the progress positions there are).
std::vector<OutputText> collectTexts(script::ScriptContext& c, int32_t count, const script::Param* p,
                                     std::span<int32_t> progress) {
    graphics::LayerSet* set = graphics::layersOf(c);
    std::vector<OutputText> texts;
    if (count == 1) {
        texts.push_back({set ? windowsOf(c).currentLayer(*set) : nullptr, textOf(p[0]), &progress[0]});
        return texts;
    }
    const size_t pairs = std::min(size_t(count / 2), progress.size());
    for (size_t i = 0; i < pairs; ++i)
        texts.push_back({graphics::findLayer(c, p[2 * i].value), textOf(p[2 * i + 1]), &progress[i]});
    return texts;
}

void showLayerNotFound(std::string_view text) {
    platform::showMessageBox("No Graphic Layer",
                             "String Output Graphic Layer Not Found\n\nCommand   :StrOutNWC()\nOutputText:" +
                                 platform::cp932ToUtf8(text),
                             platform::BoxButtons::Ok, platform::BoxIcon::Warning);
}

// Each text centred between the cursor and the right edge of its window's rectangle.
void centreTexts(script::ScriptContext& c, const std::vector<OutputText>& texts) {
    for (const OutputText& t : texts) {
        if (!t.layer) {
            showLayerNotFound(t.text);
            continue;
        }
        LayerText& state = text::textOf(*t.layer);
        const int32_t width = fontsOf(c).measure(state.fontSlot, t.text).width;
        state.cursorX = state.lastX =
            wrapped(int64_t{state.cursorX} + (int64_t{state.rect.right} - state.cursorX - width) / 2);
    }
}

// The page is full: the player sees it and turns it, and the current window starts a new page.
void turnPage(script::ScriptContext& c, Layer& layer) {
    graphics::Renderer& renderer = graphics::rendererOf(c);
    const bool stopped = renderer.drawStopped();
    renderer.setDrawStopped(false);
    renderer.drawNow();
    renderer.pictureShown();
    if (c.services.reading) c.services.reading->waitForPlayer(c, script::PlayerWait::PageTurn);
    graphics::LayerSet* set = graphics::layersOf(c);
    Layer* current = set ? windowsOf(c).currentLayer(*set) : nullptr;
    // The voice goes on over the next page, so its names stay for that page too.
    if (c.services.history) c.services.history->recordTextWindows(c, true);
    if (current) clearPage({current});
    text::textOf(layer).home();
    text::textOf(layer).pageFull = false;
    renderer.drawNow();
    renderer.setDrawStopped(stopped);
}

// The first step decides for the whole text: shown whole, or character by character.
void beginOutput(script::ScriptContext& c, int32_t speed, bool noWaitWindow) {
    TextWindows& windows = windowsOf(c);
    graphics::Renderer& renderer = graphics::rendererOf(c);
    const bool whole = c.skipping() || speed == 0 || (c.alreadyRead && windows.alreadyNoWait) || noWaitWindow;
    windows.output.switchedDrawStop = whole && !renderer.drawStopped();
    if (windows.output.switchedDrawStop) renderer.setDrawStopped(true);
    windows.output.wheelSnapshot = c.services.reading ? c.services.reading->wheelTotal() : 0;
    windows.output.alreadyReadColouring = c.alreadyRead && windows.alreadyReadColour != kDefaultColour;
}

// The character delay: the picture is shown and the player given the text speed to read it; a
// turn of the wheel meanwhile counts as a Decide press, which hurries the rest on.
void characterDelay(script::ScriptContext& c, int32_t speed) {
    graphics::rendererOf(c).drawNow();
    script::waitFor(c, script::WaitRule::forTime(platform::nowMs(), uint32_t(speed)));
    script::ReadingRules* reading = c.services.reading;
    if (reading && reading->wheelTotal() != windowsOf(c).output.wheelSnapshot) reading->countDecidePress();
}

}  // namespace

void startRun(script::ScriptContext& c) {
    TextWindows& windows = windowsOf(c);
    windows.startRun();
    if (!windows.output.switchedDrawStop) return;
    windows.output.switchedDrawStop = false;
    graphics::rendererOf(c).setDrawStopped(false);
}

TextWriter writerFor(script::ScriptContext& c) {
    return {fontsOf(c), windowsOf(c), [&c](Layer& layer) { turnPage(c, layer); }};
}

void outputStep(script::ScriptContext& c, int32_t count, const script::Param* params, OutputKind kind,
                std::span<int32_t> progress) {
    TextWindows& windows = windowsOf(c);
    // A negative speed would wait for weeks between characters: it shows the text at once, as 0 does.
    const int32_t speed = kind == OutputKind::Timed ? std::max(0, windows.textSpeed()) : 0;
    std::vector<OutputText> texts = collectTexts(c, count, params, progress);
    const bool noWaitWindow = count == 1 && texts[0].layer && text::textOf(*texts[0].layer).noWait;
    if (progress[0] == 0) {
        beginOutput(c, speed, noWaitWindow);
        if (kind == OutputKind::NoWaitCentred) centreTexts(c, texts);
    }
    TextWriter writer = writerFor(c);
    for (OutputText& t : texts) {
        // A text whose window does not exist counts as shown.
        if (!t.layer) *t.progress = int32_t(t.text.size());
        if (t.complete()) continue;
        LayerText& state = text::textOf(*t.layer);
        const int32_t colour = state.colours.text;
        if (windows.output.alreadyReadColouring) state.colours.text = windows.alreadyReadColour;
        *t.progress += int32_t(outputUnit(writer, *t.layer, t.text, size_t(*t.progress)));
        state.colours.text = colour;
    }
    const bool whole = windows.output.switchedDrawStop;
    if (whole && std::all_of(texts.begin(), texts.end(), [](const OutputText& t) { return t.complete(); })) {
        windows.output.switchedDrawStop = false;
        graphics::rendererOf(c).startDrawing();
    }
    if (!(c.skipping() || speed == 0 || whole || noWaitWindow)) characterDelay(c, speed);
    windows.characterWaitTotal = wrapped(int64_t{windows.characterWaitTotal} + windows.autoCharacterWait);
}

}  // namespace qeli::text
