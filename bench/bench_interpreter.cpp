// Commands per second through the interpreter (a command with three integer parameters) beside a
// plain loop calling the same handler through a function pointer.
#include <benchmark/benchmark.h>

#include "files/engine_settings.h"
#include "files/program_data.h"
#include "saved/preferences.h"
#include "platform/backend.h"
#include "platform/main_thread.h"
#include "saved/read_text_record.h"
#include "saved/system_data.h"
#include "script/interpreter.h"
#include "script/script_loader.h"
#include "script/script_context.h"
#include "support/qls_writer.h"

namespace {

using namespace qeli;

// The number of Wait calls in the compiled script and of direct handler calls per reference
// iteration. Both benchmarks report kCommands items per iteration.
constexpr int kCommands = 10'000;
// Both benchmarks add every parameter into this global, so the handler's work has a visible effect
// and cannot be optimised away.
int64_t g_sum = 0;

// Adds the count parameters into g_sum and returns no result. For the calls built here that adds i
// + 2 + 3 each time.
std::optional<script::CommandResult> Probe(script::ScriptContext&, int32_t count, const script::Param* params) {
    for (int i = 0; i < count; ++i) g_sum += params[i].value;
    return std::nullopt;
}

// The fields are built in declaration order and context is last because it takes references to all
// the others. Reordering them would hand it members that are not yet constructed.
struct Engine {
    files::GameFiles files;
    files::EngineSettings settings;
    saved::Preferences preferences;
    saved::SystemData system;
    saved::ReadTextRecord readText;
    script::CommandTable table;
    script::ScriptContext context{table, files, settings, preferences, system, readText};

    // A headless backend is installed only when none exists, so the second benchmark in the same
    // process reuses the first one's.
    Engine() {
        if (!platform::hasBackend()) {
            platform::installBackend(platform::makeHeadlessBackend({}));
            platform::setMainThread();
        }
        // Probe is bound under the command name "Wait", so every Wait in the compiled script
        // dispatches to it.
        static constexpr script::CommandBinding kProbe[] = {{"Wait", Probe, "1+"}};
        table.bind(kProbe);
        testing::QlsWriter w;
        for (int i = 0; i < kCommands; ++i) w.call("Wait", {w.intConstant(i), w.intConstant(2), w.intConstant(3)});
        auto script = script::parseCompiledScript(w.build());
        script::ScriptRecord& record = context.push();
        record.setTables(std::move(*script));
        record.readFlags = readText.flagsFor("bench.qls", record.codeLength());
    }
};

void interpreter(benchmark::State& s) {
    Engine engine;
    // The record pushed in the constructor. Rewinding its currentPosition to 0 makes every
    // iteration step through the same 10,000 calls from the start.
    script::ScriptRecord& record = *engine.context.top();
    for (auto _ : s) {
        record.currentPosition = 0;
        script::step(engine.context);
    }
    benchmark::DoNotOptimize(g_sum);
    s.SetItemsProcessed(s.iterations() * kCommands);
}

void reference(benchmark::State& s) {
    Engine engine;
    // The handler is looked up once, outside the timed loop. Passing it to DoNotOptimize keeps the
    // compiler from seeing through the pointer and inlining Probe.
    script::CommandHandler handler = engine.table.row(engine.table.find("Wait")).handler;
    benchmark::DoNotOptimize(handler);
    script::Param params[3];
    for (auto _ : s) {
        for (int i = 0; i < kCommands; ++i) {
            params[0].value = i;
            params[1].value = 2;
            params[2].value = 3;
            // Forces the parameter values to be written for each call, as the interpreter has to
            // fill them for each command.
            benchmark::DoNotOptimize(params);
            handler(engine.context, 3, params);
        }
    }
    benchmark::DoNotOptimize(g_sum);
    s.SetItemsProcessed(s.iterations() * kCommands);
}

}  // namespace

BENCHMARK(interpreter)->Name("Interpreter:three_int_params");
BENCHMARK(reference)->Name("Interpreter:reference");
BENCHMARK_MAIN();
