// Making, filling and writing the canvas, against memset and a plain file
// write of the same number of bytes, measured in the same run.
//
//   canvas_bench --benchmark_filter=.   (sizes 1920x1080 and 7680x4320)
//
// Goals: the background fill at least half the speed of memset over the same
// bytes; EndImage within 1.5 times the plain write; the peak memory EndImage
// adds (counter extra_peak_canvases) at most one canvas-sized buffer.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "vartelix.h"

namespace {

const char *kFile = "/tmp/vartelix_canvas_bench.bmp";

size_t canvas_bytes(const benchmark::State &s) { return size_t(s.range(0)) * size_t(s.range(1)) * 4; }

// Peak resident memory since the last reset, in bytes (Linux).
long vm_kb(const char *key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + std::strlen(key));
    return 0;
}
void reset_peak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

void BM_RefillCanvas(benchmark::State &s) {
    BeginImage(int(s.range(0)), int(s.range(1)), 0);
    for (auto _ : s) BeginImage(int(s.range(0)), int(s.range(1)), 0x00336699);
    EndImage(nullptr);
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(canvas_bytes(s)));
}

void BM_MemsetSameBytes(benchmark::State &s) {
    size_t n = canvas_bytes(s);
    auto *p = static_cast<unsigned char *>(std::malloc(n));
    std::memset(p, 1, n);
    for (auto _ : s) {
        std::memset(p, 0x33, n);
        benchmark::DoNotOptimize(p);
        benchmark::ClobberMemory();
    }
    std::free(p);
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(n));
}

void BM_BeginImageNewCanvas(benchmark::State &s) {
    for (auto _ : s) {
        BeginImage(int(s.range(0)), int(s.range(1)), 0x00336699);
        s.PauseTiming();
        EndImage(nullptr);
        s.ResumeTiming();
    }
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(canvas_bytes(s)));
}

void BM_MallocMemsetFree(benchmark::State &s) {
    size_t n = canvas_bytes(s);
    for (auto _ : s) {
        auto *p = static_cast<unsigned char *>(std::malloc(n));
        std::memset(p, 0x33, n);
        benchmark::DoNotOptimize(p);
        s.PauseTiming();
        std::free(p);
        s.ResumeTiming();
    }
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(n));
}

void BM_EndImage(benchmark::State &s) {
    double extra = 0;
    for (auto _ : s) {
        s.PauseTiming();
        BeginImage(int(s.range(0)), int(s.range(1)), 0x00336699);
        long before = vm_kb("VmRSS:");
        reset_peak();
        s.ResumeTiming();
        EndImage(kFile);
        s.PauseTiming();
        long peak = vm_kb("VmHWM:");
        extra = double(peak - before) * 1024.0 / double(canvas_bytes(s));
        s.ResumeTiming();
    }
    s.counters["extra_peak_canvases"] = extra;
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(canvas_bytes(s)));
    std::remove(kFile);
}

// The file format asks for the rows in pieces of at most 65535 bytes; with
// piece = 0 the bytes go in one write.
void plain_write(benchmark::State &s, size_t piece) {
    size_t n = canvas_bytes(s);
    auto *p = static_cast<unsigned char *>(std::malloc(n));
    std::memset(p, 0x33, n);
    for (auto _ : s) {
        int fd = open(kFile, O_WRONLY | O_CREAT | O_TRUNC, 0644);
        size_t done = 0;
        while (done < n) {
            size_t chunk = piece ? std::min(piece, n - done) : n - done;
            ssize_t w = write(fd, p + done, chunk);
            if (w <= 0) break;
            done += size_t(w);
        }
        close(fd);
    }
    std::free(p);
    std::remove(kFile);
    s.SetBytesProcessed(int64_t(s.iterations()) * int64_t(n));
}

void BM_PlainWriteSameBytes(benchmark::State &s) { plain_write(s, 0); }
void BM_PlainWriteIn65535BytePieces(benchmark::State &s) { plain_write(s, 65535); }

#define SIZES ->Args({1920, 1080})->Args({7680, 4320})->Unit(benchmark::kMillisecond)
// Pixels through the exports: each one an export, its error boundary and one
// platform call, so what a call carries around its work shows here, the
// platform's test controls included where the build has them (the context
// line test_controls says which).
void BM_PixelCalls(benchmark::State &s) {
    BeginImage(256, 256, 0);
    for (auto _ : s) {
        for (int i = 0; i < 4096; ++i) {
            PutPixelEx(i & 255, (i >> 4) & 255, vx_color(i));
            benchmark::DoNotOptimize(GetPixelEx(255 - (i & 255), (i >> 4) & 255));
        }
    }
    s.SetItemsProcessed(int64_t(s.iterations()) * 8192);
    EndImage(nullptr);
}
BENCHMARK(BM_PixelCalls);

const bool kContext = [] {
    benchmark::AddCustomContext("test_controls", VXP_TEST_CONTROLS ? "built in" : "compiled out");
    return true;
}();

BENCHMARK(BM_RefillCanvas) SIZES;
BENCHMARK(BM_MemsetSameBytes) SIZES;
BENCHMARK(BM_BeginImageNewCanvas) SIZES;
BENCHMARK(BM_MallocMemsetFree) SIZES;
BENCHMARK(BM_EndImage) SIZES;
BENCHMARK(BM_PlainWriteSameBytes) SIZES;
BENCHMARK(BM_PlainWriteIn65535BytePieces) SIZES;

}  // namespace

BENCHMARK_MAIN();
