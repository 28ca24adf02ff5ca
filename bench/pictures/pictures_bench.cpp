// Pictures against their floors:
//
// - DrawBitmapFile: 1,000 ImageDrawBitmap calls of a 64 x 64 24-bit file,
//   each opening and reading the file, against DrawBitmapFloor: the same
//   1,000 opens and reads of the file plus a 64-row memcpy each.
// - PatternFill: 10,000 rectangles filled with an 8 x 8 pattern brush,
//   against SolidFill: the same rectangles with a solid brush.
// - BitBlt32: BitBlt between two 32-bit surfaces, against Memcpy32: memcpy of
//   the same rows.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "vartelix.h"
#include "vxp/platform.h"

namespace {

// Low byte first whatever the host's byte order, as BMP headers need: 54 goes out as 36 00 in hex.
// Bits above the low 16 are dropped.
void put16(std::vector<uint8_t> &b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t> &b, uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A w x h 24-bit BMP file of a colour ramp, written to a scratch file.
std::string write_bmp(int w, int h, int bits, const char *name) {
    // BMP rows are padded to whole 4-byte units: 64 pixels of 24 bits are 1536 bits, so 192 bytes;
    // 8 pixels give 24.
    const int stride = ((w * bits + 31) / 32) * 4;
    std::vector<uint8_t> f = {'B', 'M'};
    // 54 is the 14-byte file header plus the 40-byte info header. No colour table is written, so
    // bits has to be a depth that needs none, such as 24. A 64 x 64 file comes to 54 + 192 * 64 =
    // 12342 bytes.
    put32(f, uint32_t(54 + stride * h));
    put32(f, 0);
    put32(f, 54);
    put32(f, 40);
    put32(f, uint32_t(w));
    // A positive height means the rows are stored bottom-up, so y = 0 below is the bottom row.
    put32(f, uint32_t(h));
    put16(f, 1);
    put16(f, uint32_t(bits));
    for (int i = 0; i < 6; ++i) put32(f, 0);
    for (int y = 0; y < h; ++y)
        for (int i = 0; i < stride; ++i) f.push_back(uint8_t(i * 7 + y * 13));
    // The process id keeps runs at the same time apart, and name keeps the files of one run apart.
    std::string path = "/tmp/vartelix_bench_" + std::to_string(getpid()) + "_" + name;
    FILE *out = std::fopen(path.c_str(), "wb");
    std::fwrite(f.data(), 1, f.size(), out);
    std::fclose(out);
    return path;
}

// Owns the scratch file and removes it at scope end. A copy would remove it too, so pass it by
// reference.
struct File {
    std::string path;
    explicit File(std::string p) : path(std::move(p)) {}
    ~File() { std::remove(path.c_str()); }
};

void DrawBitmapFile(benchmark::State &state) {
    File f(write_bmp(64, 64, 24, "draw.bmp"));
    BeginImage(256, 256, 0xFFFFFF);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) ImageDrawBitmap(f.path.c_str(), i % 192, (i * 7) % 192);
    EndImage(nullptr);
}
BENCHMARK(DrawBitmapFile)->Unit(benchmark::kMillisecond);

void DrawBitmapFloor(benchmark::State &state) {
    File f(write_bmp(64, 64, 24, "floor.bmp"));
    // The rows are already 32-bit pixels, so the floor holds no conversion from 24 bits.
    std::vector<uint32_t> canvas(256 * 256), rows(64 * 64);
    // 64 KiB takes the whole 12342-byte file in one read.
    std::vector<uint8_t> bytes(64 * 1024);
    for (auto _ : state)
        for (int i = 0; i < 1000; ++i) {
            int fd = open(f.path.c_str(), O_RDONLY);
            ssize_t n = read(fd, bytes.data(), bytes.size());
            close(fd);
            benchmark::DoNotOptimize(n);
            // Both offsets stay below 192 = 256 - 64, so the picture fits the canvas: i = 100
            // gives x = 100, y = 700 % 192 = 124.
            const int x = i % 192, y = (i * 7) % 192;
            for (int r = 0; r < 64; ++r)
                std::memcpy(&canvas[size_t(y + r) * 256 + x], &rows[size_t(r) * 64], 64 * 4);
            benchmark::ClobberMemory();
        }
}
BENCHMARK(DrawBitmapFloor)->Unit(benchmark::kMillisecond);

struct Box {
    int l, t, r, b;
};
std::vector<Box> boxes() {
    // The fixed seed gives the pattern and solid runs the same rectangles.
    std::mt19937 rng(7);
    std::vector<Box> v;
    for (int i = 0; i < 10000; ++i) {
        int w = 1 + int(rng() % 64), h = 1 + int(rng() % 64);
        // x is at most 1023 - w, so x + w stays within the 1024-pixel width; likewise y + h within
        // 768.
        int x = int(rng() % (1024 - w)), y = int(rng() % (768 - h));
        v.push_back({x, y, x + w, y + h});
    }
    return v;
}

void fill_boxes(benchmark::State &state, bool pattern) {
    File f(write_bmp(8, 8, 24, "pattern.bmp"));
    const std::vector<Box> v = boxes();
    BeginImage(1024, 768, 0xFFFFFF);
    // The fill is chosen once, outside the timed loop; the calls below pass only coordinates and
    // rely on it.
    if (pattern) ImageBitmapFill(f.path.c_str());
    else ImageSolidFill(0x3060C0);
    for (auto _ : state)
        for (const Box &b : v) ImageFillRectEx(b.l, b.t, b.r, b.b);
    EndImage(nullptr);
}
void PatternFill(benchmark::State &state) { fill_boxes(state, true); }
void SolidFill(benchmark::State &state) { fill_boxes(state, false); }
BENCHMARK(PatternFill)->Unit(benchmark::kMillisecond);
BENCHMARK(SolidFill)->Unit(benchmark::kMillisecond);

constexpr int kBlitW = 1024, kBlitH = 1024;

void BitBlt32(benchmark::State &state) {
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC a = CreateCompatibleDC(display), b = CreateCompatibleDC(display);
    // Made from the display DC, because a new memory DC holds a monochrome bitmap and would give a
    // monochrome match.
    HBITMAP ba = CreateCompatibleBitmap(display, kBlitW, kBlitH);
    HBITMAP bb = CreateCompatibleBitmap(display, kBlitW, kBlitH);
    HGDIOBJ oa = SelectObject(a, ba), ob = SelectObject(b, bb);
    for (auto _ : state) BitBlt(b, 0, 0, kBlitW, kBlitH, a, 0, 0, SRCCOPY);
    state.SetBytesProcessed(int64_t(state.iterations()) * kBlitW * kBlitH * 4);
    // The first bitmaps go back in before the deletes, since a bitmap should not be deleted while
    // selected into a DC.
    SelectObject(a, oa);
    SelectObject(b, ob);
    DeleteObject(ba);
    DeleteObject(bb);
    DeleteDC(a);
    DeleteDC(b);
    DeleteDC(display);
}
BENCHMARK(BitBlt32)->Unit(benchmark::kMicrosecond);

void Memcpy32(benchmark::State &state) {
    // Both vectors are written here, so first-touch page faults stay out of the times.
    std::vector<uint32_t> a(size_t(kBlitW) * kBlitH, 1), b(size_t(kBlitW) * kBlitH);
    for (auto _ : state) {
        for (int y = 0; y < kBlitH; ++y)
            std::memcpy(&b[size_t(y) * kBlitW], &a[size_t(y) * kBlitW], kBlitW * 4);
        // Makes the compiler treat the copied rows as read, so it can't drop the copies.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kBlitW * kBlitH * 4);
}
BENCHMARK(Memcpy32)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
