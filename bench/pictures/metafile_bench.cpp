// Drawing metafiles on a 1920 x 1080 canvas, against the floor every drawn
// metafile pays: two copies of the whole canvas (memcpy), measured in the
// same run.
//
//   metafile_bench --benchmark_filter=.
//
// Goals: a small EMF (three shapes) within 1.5 times the floor; each EMF of
// the map-mode set within 3 times it.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "vartelix.h"

namespace {

constexpr int kW = 1920, kH = 1080;

const char *const kMapModes[] = {"text", "lometric", "himetric", "loenglish", "hienglish",
                                 "twips", "isotropic", "anisotropic"};

std::string data(const std::string &rel) { return std::string(VARTELIX_DATA_DIR) + "/" + rel; }

void BM_TwoCanvasCopies(benchmark::State &s) {
    const size_t n = size_t(kW) * kH * 4;
    std::vector<unsigned char> a(n, 1), b(n, 2);
    for (auto _ : s) {
        std::memcpy(b.data(), a.data(), n);
        benchmark::ClobberMemory();
        std::memcpy(a.data(), b.data(), n);
        benchmark::ClobberMemory();
    }
}

void draw_emf(benchmark::State &s, const std::string &path, int keep) {
    BeginImage(kW, kH, 0xFFFFFF);
    for (auto _ : s) ImageDrawEMF(path.c_str(), 100, 100, 700, 500, keep);
    EndImage(nullptr);
}

void BM_SmallEmf(benchmark::State &s) { draw_emf(s, data("reference/files/bounds_wide_frame_tall.emf"), int(s.range(0))); }

void BM_MapModeEmf(benchmark::State &s) {
    draw_emf(s, data(std::string("corpora/libuemf/test_mm_") + kMapModes[s.range(0)] + "_ref.emf"), 0);
    s.SetLabel(kMapModes[s.range(0)]);
}

void BM_PlacedWmf(benchmark::State &s) {
    BeginImage(kW, kH, 0xFFFFFF);
    const std::string path = data("reference/files/placeable.wmf");
    for (auto _ : s) ImageDrawWMF(path.c_str(), 100, 100, 700, 500, 1);
    EndImage(nullptr);
}

}  // namespace

BENCHMARK(BM_TwoCanvasCopies)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SmallEmf)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MapModeEmf)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlacedWmf)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
