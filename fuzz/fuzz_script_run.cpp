// Fuzzes running a script: the input is loaded as a compiled script or compiled as source text, and
// run with every command handler of the engine on a headless engine of its own for a bounded number
// of steps, so that hostile parameters reach the handlers, the waits and the run control.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "app/application.h"
#include "fuzz_support.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/main_thread.h"
#include "script/interpreter.h"
#include "script/script_loader.h"

using namespace qeli;

namespace {

// Enough for a script to reach most of its commands. A step may load and compile a script (a call),
// so a script that calls itself stops here long before the engine's call-depth limit.
constexpr int kMaxSteps = 300;
// Waits take no real time, but each step of a long wait is a look at the clock (and the run's time
// limit is an hour).
constexpr uint64_t kMaxVirtualMs = 600'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh headless backend: virtual time from 0 and no boxes recorded, so no input runs into the
    // time limit that the ones before it used up. At the limit the run stops, as `qeli` stops it.
    static script::RunControl* running = nullptr;
    platform::HeadlessOptions options;
    options.onTimeLimit = [] {
        if (running) running->stop(script::EndReason::TimeLimit);
    };
    platform::installBackend(platform::makeHeadlessBackend(std::move(options)));
    platform::setMainThread();
    fuzzing::enterScratchFolderOnce("qeli-fuzz-script-run");
    // A missing picture adds a line to error.log: a log of every input before would grow without end.
    std::filesystem::remove("error.log");
    std::ofstream("fuzz.qls", std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                      static_cast<std::streamsize>(size));
    // A fresh engine for every input: nothing one script sets reaches the next.
    auto engine = std::make_unique<app::Application>();
    engine->renderer.setFrameSize(640, 480);
    engine->renderer.newLayerSet();
    script::ScriptContext& context = engine->context;
    running = &context.run;
    // A script that loops without waiting is ended after one check, as a headless run ends it.
    context.run.runawayChecks = 1;
    script::loadScript(context, "fuzz.qls");
    for (int i = 0; i < kMaxSteps && context.top() && !context.run.interrupted(); ++i) {
        if (platform::elapsedMs() > kMaxVirtualMs) break;
        script::step(context);
        if (script::ScriptRecord* current = context.top(); current && current->atEnd()) context.pop(current);
    }
    context.popAll();
    running = nullptr;
    return 0;
}
