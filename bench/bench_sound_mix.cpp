// Mixing 32 streamed Ogg Vorbis sounds at 44.1 kHz (decoding, ring refills, conversion and the mix)
// beside decoding the same data with ov_read alone (over the same memory reader). Both report the share of one core needed to keep
// up with real time ("core"); the mixer's own part is the difference.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "files/program_data.h"
#include "sound/mixer.h"
#include "sound/ogg_stream.h"
#include "sound/sound_manager.h"
#include "support/sound_writer.h"

namespace {

constexpr int kSounds = 32;
constexpr int kSeconds = 2;

const std::vector<uint8_t>& testOgg() {
    static const std::vector<uint8_t> file = qeli::testing::sineOgg(44'100, 330, 0.3, kSeconds * 1000);
    return file;
}

// The game folder the manager reads the sounds from.
struct Folder {
    Folder() {
        path = std::filesystem::temp_directory_path() / "qeli-bench-sound";
        std::filesystem::create_directories(path);
        std::ofstream(path / "tone.ogg", std::ios::binary)
            .write(reinterpret_cast<const char*>(testOgg().data()), std::streamsize(testOgg().size()));
        std::filesystem::current_path(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// Seconds of work per second of sound: the time measured divided by the sound's length.
void reportCore(benchmark::State& state) {
    double audioSeconds = double(state.iterations()) * kSeconds;
    state.counters["core"] = benchmark::Counter(audioSeconds, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Mix32Streams(benchmark::State& state) {
    Folder folder;
    qeli::files::GameFiles files;
    for (auto _ : state) {
        qeli::testing::SoundRig rig{files};
        for (int n = 0; n < kSounds; ++n) {
            auto& sound = rig.manager.getOrCreate(n);
            rig.manager.load(sound, "tone.ogg");
            sound.streaming = true;
            rig.manager.play(sound);
        }
        rig.run(kSeconds * 1000);
        benchmark::DoNotOptimize(rig.captured.data());
    }
    reportCore(state);
}
BENCHMARK(BM_Mix32Streams)->Name("SoundMix32:variant")->Unit(benchmark::kMillisecond);

// ov_read over the same bytes, through the engine's memory reader and nothing else.
void BM_Decode32Streams(benchmark::State& state) {
    std::vector<uint8_t> out(qeli::sound::kRefillBytes);
    for (auto _ : state) {
        for (int n = 0; n < kSounds; ++n) {
            auto stream = qeli::sound::OggStream::open(testOgg());
            while (stream->read(out) > 0) {
            }
        }
    }
    reportCore(state);
}
BENCHMARK(BM_Decode32Streams)->Name("SoundMix32:reference")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
