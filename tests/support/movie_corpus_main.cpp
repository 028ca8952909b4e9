// Writes the movie corpus of tests/malformed/movie into the folder given: a tiny movie of each kind
// the games shipped, each also cut in half and with every 61st byte past its first quarter damaged.
// `movie_corpus tests/malformed/movie` writes them again.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/movie_writer.h"

namespace {

std::vector<char> readAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const std::filesystem::path& path, const std::vector<char>& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: movie_corpus FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (auto kind : qeli::testing::shippedMovieKinds()) {
        kind.recipe.width = 32;
        kind.recipe.height = 32;
        kind.recipe.frames = 3;
        kind.recipe.colours = {0xFF0000, 0x0000FF};
        const auto whole = folder / (kind.name + ".movie");
        if (!qeli::testing::writeMovie(kind.recipe, whole.string())) return 1;
        const auto bytes = readAll(whole);
        writeAll(folder / (kind.name + "_cut.movie"), {bytes.begin(), bytes.begin() + std::ptrdiff_t(bytes.size() / 2)});
        auto damaged = bytes;
        for (size_t i = damaged.size() / 4; i < damaged.size(); i += 61) damaged[i] = char(damaged[i] ^ 0x5A);
        writeAll(folder / (kind.name + "_damaged.movie"), damaged);
    }
    return 0;
}
