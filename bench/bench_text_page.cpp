// A full page of 200 characters from `StrOut` to the composed frame, in virtual time: the output
// step, layout, glyph rendering and the character delay's wait, per character. `StrOutNW` is the
// same page without the delay; the reference places the same glyphs straight into the layer.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>
#include <unistd.h>

#include "app/engine_commands.h"
#include "files/engine_settings.h"
#include "files/program_data.h"
#include "graphics/renderer.h"
#include "interaction/interaction.h"
#include "platform/backend.h"
#include "platform/main_thread.h"
#include "saved/preferences.h"
#include "saved/read_text_record.h"
#include "saved/system_data.h"
#include "script/interpreter.h"
#include "script/script_context.h"
#include "script/script_loader.h"
#include "support/files_helpers.h"
#include "text/fonts.h"
#include "text/layer_text.h"
#include "text/text_windows.h"

namespace {

using namespace qeli;

constexpr int kCharacters = 200;

// Two hundred characters of kana and kanji, with the punctuation of running prose.
std::string pageScript(const char* command) {
    const std::string line = "\x82\xA0\x82\xA2\x88\xEA\x89\x4A\x81\x41\x82\xA4\x82\xA6\x89\xB9\x81\x42";  // 9
    std::string text;
    while (text.size() + line.size() <= size_t(2 * kCharacters)) text += line;
    while (text.size() < size_t(2 * kCharacters)) text += "\x82\xA8";
    return std::string(command) + "(\"" + text + "\")\n";
}

// The page's characters, one or two bytes each.
std::vector<std::string> pageCharacters() {
    const std::string script = pageScript("x");
    const std::string text = script.substr(3, script.size() - 6);
    std::vector<std::string> characters;
    for (size_t at = 0; at < text.size(); at += 2) characters.push_back(text.substr(at, 2));
    return characters;
}

struct Engine {
    files::GameFiles files;
    files::EngineSettings settings;
    saved::Preferences preferences;
    saved::SystemData system;
    saved::ReadTextRecord readText;
    interaction::Interaction interaction;
    graphics::Renderer renderer{preferences.effectLevel, files};
    text::Fonts fonts{settings, system};
    text::TextWindows windows{preferences.textSpeed, settings.lineHeadCharacters};
    script::ScriptContext context{app::engineCommandTable(), files, settings, preferences, system, readText};

    Engine() {
        context.services.renderer = &renderer;
        context.services.fonts = &fonts;
        context.services.textWindows = &windows;
        context.services.interaction = &interaction;
        context.services.reading = &interaction;
        renderer.setGlyphSource(&fonts);
        renderer.wakeOnFrame(context.wake);
        renderer.setFrameSize(640, 480);
        renderer.attach({[](const graphics::Surface&, const graphics::Rect&) {}, true});
        renderer.start();
    }
    ~Engine() { renderer.stop(); }

    // A fresh window that holds the page: 24 characters a line, twenty lines.
    void freshWindow() {
        graphics::LayerLock lock(renderer.lock());
        graphics::Layer& window = renderer.newLayerSet().create(10);
        window.visible = true;
        text::LayerText& state = text::textOf(window);
        state.rect = {0, 0, 600, 480};
        state.home();
        windows.startRun();
    }
};

// Runs `onePage` into a fresh window and composes the frame, per iteration, in a scratch folder
// that holds `script` as page.txt.
void withEngine(benchmark::State& state, const std::string& script, const std::function<void(Engine&)>& onePage) {
    // Every page takes six seconds of virtual time: no limit the benchmark could reach.
    platform::HeadlessOptions options;
    options.timeLimitMs = uint64_t(1) << 50;
    platform::installBackend(platform::makeHeadlessBackend(std::move(options)));
    platform::setMainThread();
    const auto previous = std::filesystem::current_path();
    const auto folder = std::filesystem::temp_directory_path() / ("qeli-bench-text-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    testing::writeFile("page.txt", script);
    {
        Engine engine;
        for (auto _ : state) {
            engine.freshWindow();
            onePage(engine);
            graphics::LayerLock lock(engine.renderer.lock());
            benchmark::DoNotOptimize(engine.renderer.currentFrame().colourRow(0));
        }
    }
    state.counters["per character"] =
        benchmark::Counter(double(state.iterations()) * kCharacters, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
    platform::uninstallBackend();
}

void page(benchmark::State& state, const char* command) {
    withEngine(state, pageScript(command), [](Engine& engine) {
        script::loadScript(engine.context, "page.txt");
        script::run(engine.context);
    });
}

void reference(benchmark::State& state) {
    const std::vector<std::string> characters = pageCharacters();
    withEngine(state, "", [&characters](Engine& engine) {
        graphics::LayerLock lock(engine.renderer.lock());
        graphics::Layer& window = *engine.renderer.layers()->find(10);
        for (size_t i = 0; i < characters.size(); ++i)
            engine.fonts.placeCharacter(window, 0, {}, int32_t(i % 24) * 24, int32_t(i / 24) * 24, characters[i]);
    });
}

}  // namespace

BENCHMARK(reference)->Name("TextPage:reference")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(page, strout, "StrOut")->Name("TextPage:StrOut_200_characters")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(page, stroutnw, "StrOutNW")->Name("TextPage:StrOutNW_200_characters")->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
