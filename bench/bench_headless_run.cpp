// A headless game of 60 s of virtual time with a full-screen layer rotating and fading the whole
// time, start to finish as `qeli --headless` runs it: how many times faster than real time it runs.
// No one looks at the frame of a headless run, so it is composed only for the last picture.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "app/application.h"
#include "platform/backend.h"
#include "platform/main_thread.h"
#include "support/files_helpers.h"
#include "support/picture_writer.h"

namespace {

using namespace qeli;

constexpr int kSeconds = 60;

std::string rotatingAndFadingScript() {
    std::string text = "GraphicLoad(1, \"full.bmp\")\nGraphicRotateScrollLoop(1, 2000, 1000)\n";
    for (int second = 0; second < kSeconds; second += 2)
        text += "GraphicTransmittanceScroll(1, 800, 1000) Wait(1000)\nGraphicTransmittanceScroll(1, 0, 1000) Wait(1000)\n";
    return text;
}

std::filesystem::path gameFolder() {
    auto folder = std::filesystem::temp_directory_path() / ("qeli-bench-run-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    testing::BmpFixture picture;
    picture.width = 640;
    picture.height = 480;
    picture.pixels.resize(size_t(640) * 480 * 3);
    for (size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = static_cast<uint8_t>(i * 7);
    testing::writeFile(folder / "full.bmp", testing::bmpFile(picture));
    testing::writeFile(folder / "start.qls", rotatingAndFadingScript());
    return folder;
}

void BM_HeadlessRun(benchmark::State& state) {
    const auto previous = std::filesystem::current_path();
    const auto folder = gameFolder();
    std::filesystem::current_path(folder);
    double virtualMs = 0, realMs = 0;
    for (auto _ : state) {
        platform::installBackend(platform::makeHeadlessBackend({}));
        platform::setMainThread();
        auto application = std::make_unique<app::Application>();
        app::CommandLine line;
        line.headless = true;
        auto start = std::chrono::steady_clock::now();
        app::runApplication(*application, line);
        realMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        virtualMs += static_cast<double>(platform::elapsedMs());
        application.reset();
        platform::uninstallBackend();
    }
    state.counters["x real time"] = virtualMs / realMs;
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_HeadlessRun)->Name("HeadlessRun60s:rotating_fading_layer")->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
