// The services stand-in's face finding: one face check's search over a test photo (the cascade is
// loaded once, outside the measured loop), with and without a face to find.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/services/FaceDetect.h"

namespace {

std::string readPhoto(const char* name) {
    const char* root = std::getenv("ZENTROVA_TEST_PHOTOS");
    const auto path = std::filesystem::path(root ? root : "build/testphotos") / name;
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void BM_FindFaces(benchmark::State& state, const char* photo) {
    const std::string bytes = readPhoto(photo);
    if (bytes.empty()) {
        state.SkipWithError("test photo missing: run scripts/bootstrap");
        return;
    }
    benchmark::DoNotOptimize(services::findFaces(bytes));
    for (auto _ : state) {
        auto faces = services::findFaces(bytes);
        benchmark::DoNotOptimize(faces);
    }
}
BENCHMARK_CAPTURE(BM_FindFaces, astronaut_png_512, "astronaut.png")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindFaces, grace_hopper_jpg_512x600, "grace_hopper.jpg")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindFaces, coffee_png_no_face, "coffee.png")->Unit(benchmark::kMillisecond);

}  // namespace
