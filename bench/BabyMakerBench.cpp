// The services stand-in's baby picture: finding both parents' faces, blending, softening, the
// rounding warp, the tint and the JPEG, for two face photos and for a pair where one parent has no
// face (the centre square).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/services/BabyMaker.h"

namespace {

std::string readPhoto(const char* name) {
    const char* root = std::getenv("ZENTROVA_TEST_PHOTOS");
    const auto path = std::filesystem::path(root ? root : "build/testphotos") / name;
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_MakeBaby(benchmark::State& state, const char* father, const char* mother) {
    const std::string fatherBytes = readPhoto(father);
    const std::string motherBytes = readPhoto(mother);
    if (fatherBytes.empty() || motherBytes.empty()) {
        state.SkipWithError("test photo missing: run scripts/bootstrap");
        return;
    }
    const nlohmann::json keys = {{"baby_template_code", "white_girl_classic"}};
    for (auto _ : state) {
        auto picture = services::makeBabyPicture(fatherBytes, motherBytes, 0.5, keys);
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK_CAPTURE(BM_MakeBaby, two_faces, "grace_hopper.jpg", "astronaut.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MakeBaby, one_without_face, "grace_hopper.jpg", "chelsea.png")
    ->Unit(benchmark::kMillisecond);

}  // namespace
