// Renders each sound recipe into a WAV file of the same name in upper case
// (bomb.txt -> BOMB.WAV) and reports its length and loudness, so a recipe
// that turns out silent or feeble shows up in the build log.
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tools/sounds/recipe.h"
#include "tools/sounds/synth.h"

namespace {

constexpr std::streamoff MAX_RECIPE_BYTES = 64 * 1024;

std::string wavName(const std::filesystem::path& recipe) {
    std::string name = recipe.stem().string();
    for (char& c : name) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return name + ".WAV";
}

// Returns an empty string on success, otherwise what went wrong.
std::string build(const std::filesystem::path& source, const std::filesystem::path& target) {
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        return "cannot be read";
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (static_cast<std::streamoff>(text.str().size()) > MAX_RECIPE_BYTES) {
        return "is too long for a recipe";
    }
    sk::tools::Recipe recipe;
    const std::string problem = sk::tools::parseRecipe(text.str(), recipe);
    if (!problem.empty()) {
        return problem;
    }
    const std::vector<int16_t> samples = sk::tools::finishSamples(sk::tools::renderRecipe(recipe));
    const sk::tools::SoundStats stats = sk::tools::measure(samples);
    if (stats.peakDbfs < -100.0) {
        return "renders to silence";
    }
    const std::vector<uint8_t> bytes = sk::tools::encodeWav(samples);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        return "cannot write " + target.string();
    }
    std::printf("%-13s %5.3f s  peak %5.1f dBFS  rms %5.1f dBFS\n", target.filename().string().c_str(),
                stats.seconds, stats.peakDbfs, stats.rmsDbfs);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: mksounds OUTPUT_DIR RECIPE.txt...\n");
        return 2;
    }
    const std::filesystem::path outputDir = argv[1];
    int failures = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path source = argv[i];
        const std::string problem = build(source, outputDir / wavName(source));
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: %s\n", argv[i], problem.c_str());
            ++failures;
        }
    }
    return failures > 0 ? 1 : 0;
}
