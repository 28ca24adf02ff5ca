// A 512 x 512 24-bit bitmap stretched into 1024 x 768 by a metafile's
// STRETCHDIBITS record on a 1920 x 1080 canvas, against the stretch floor
// in the same rounds: a plain nearest-neighbour loop over the same pixels
// (a 32-bit source, the source index worked out per pixel).
//
// - paired_stretch_draw: ImageDrawEMF, reading and decoding the file each
//   time, against the floor.
// - paired_stretch_play: PlayEnhMetaFile of the metafile loaded once (the
//   record's DIB is still decoded at every play) against the floor.
// - paired_stretch_cairo: Cairo painting the bitmap, already loaded, scaled
//   with its nearest filter, against the floor.
//
// - paired_icon_grow: a 32 x 32 24-bit icon loaded from its file once and
//   drawn at 256 x 256 by DrawIconEx (scaled at every draw, then its mask
//   and colours painted), against the floor over the 256 x 256 pixels.
//
// Goal: a stretch at most 1.5 times its floor.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "emf_writer.h"
#include "paired.h"
#include "vartelix.h"
#include "vxp/platform.h"

namespace {

constexpr int kW = 1920, kH = 1080, kSrc = 512, kDstW = 1024, kDstH = 768;

std::string stretch_emf() {
    const std::vector<uint8_t> dib = bench_emf::dib24(kSrc, kSrc);
    const int32_t bits = int32_t(dib.size() - 40);
    bench_emf::Emf emf(kDstW, kDstH);
    emf.rec(81, {0, 0, kDstW - 1, kDstH - 1, 0, 0, 0, 0, kSrc, kSrc, 80, 40, 120, bits, DIB_RGB_COLORS,
                 int32_t(SRCCOPY), kDstW, kDstH},
            dib);
    return emf.write("stretch.emf");
}

struct Floor {
    std::vector<uint32_t> src = std::vector<uint32_t>(size_t(kSrc) * kSrc, 0x123456);
    std::vector<uint32_t> dst = std::vector<uint32_t>(size_t(kW) * kH);
    void run() {
        for (int y = 0; y < kDstH; ++y) {
            const uint32_t *s = &src[size_t(y * kSrc / kDstH) * kSrc];
            uint32_t *d = &dst[size_t(y + 100) * kW + 100];
            for (int x = 0; x < kDstW; ++x) d[x] = s[x * kSrc / kDstW];
        }
        benchmark::DoNotOptimize(dst.data());
        benchmark::ClobberMemory();
    }
};

void paired_stretch_draw(benchmark::State &s) {
    const std::string path = stretch_emf();
    Floor floor;
    BeginImage(kW, kH, 0xFFFFFF);
    bench_pair::paired(
        s, [&] { ImageDrawEMF(path.c_str(), 100, 100, 100 + kDstW - 1, 100 + kDstH - 1, 0); }, [&] { floor.run(); });
    EndImage(nullptr);
    std::remove(path.c_str());
}

void paired_stretch_play(benchmark::State &s) {
    const std::string path = stretch_emf();
    HENHMETAFILE m = GetEnhMetaFileA(path.c_str());
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(display);
    HBITMAP bitmap = CreateCompatibleBitmap(display, kW, kH);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT box{100, 100, 100 + kDstW - 1, 100 + kDstH - 1};
    Floor floor;
    bench_pair::paired(s, [&] { PlayEnhMetaFile(dc, m, &box); }, [&] { floor.run(); });
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteDC(display);
    DeleteEnhMetaFile(m);
    std::remove(path.c_str());
}

void paired_stretch_cairo(benchmark::State &s) {
    cairo_surface_t *canvas = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kW, kH);
    cairo_surface_t *image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSrc, kSrc);
    std::memset(cairo_image_surface_get_data(image), 0x40, size_t(cairo_image_surface_get_stride(image)) * kSrc);
    cairo_surface_mark_dirty(image);
    cairo_t *cr = cairo_create(canvas);
    Floor floor;
    bench_pair::paired(
        s,
        [&] {
            cairo_save(cr);
            cairo_translate(cr, 100, 100);
            cairo_scale(cr, double(kDstW) / kSrc, double(kDstH) / kSrc);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
            cairo_paint(cr);
            cairo_restore(cr);
            cairo_surface_flush(canvas);
        },
        [&] { floor.run(); });
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    cairo_surface_destroy(canvas);
}

// A one-entry icon file of a w x h 24-bit picture with an all-opaque mask.
std::string icon_file(int w, int h) {
    std::vector<uint8_t> bits;
    const auto put = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bits.push_back(uint8_t(v >> (8 * i)));
    };
    put(40, 4), put(uint32_t(w), 4), put(uint32_t(h * 2), 4), put(1, 2), put(24, 2);
    for (int i = 0; i < 6; ++i) put(0, 4);
    const int stride = (w * 3 + 3) & ~3, mask_stride = ((w + 31) / 32) * 4;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < stride; ++x) bits.push_back(uint8_t(x * 5 + y * 11));
    bits.insert(bits.end(), size_t(mask_stride) * size_t(h), 0);
    std::vector<uint8_t> file;
    const auto put_file = [&](uint32_t v, int n) {
        for (int i = 0; i < n; ++i) file.push_back(uint8_t(v >> (8 * i)));
    };
    put_file(0, 2), put_file(1, 2), put_file(1, 2);
    file.push_back(uint8_t(w)), file.push_back(uint8_t(h)), file.push_back(0), file.push_back(0);
    put_file(1, 2), put_file(24, 2), put_file(uint32_t(bits.size()), 4), put_file(22, 4);
    file.insert(file.end(), bits.begin(), bits.end());
    const std::string path = "/tmp/vartelix_bench_" + std::to_string(getpid()) + "_grow.ico";
    FILE *f = std::fopen(path.c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);
    return path;
}

void paired_icon_grow(benchmark::State &s) {
    constexpr int kSide = 256, kIcon = 32;
    const std::string path = icon_file(kIcon, kIcon);
    HICON icon = HICON(LoadImageA(0, path.c_str(), IMAGE_ICON, kIcon, kIcon, LR_LOADFROMFILE));
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(display);
    HBITMAP bitmap = CreateCompatibleBitmap(display, kW, kH);
    HGDIOBJ old = SelectObject(dc, bitmap);
    std::vector<uint32_t> src(size_t(kIcon) * kIcon, 0x123456), dst(size_t(kW) * kH);
    bench_pair::paired(
        s, [&] { DrawIconEx(dc, 10, 10, icon, kSide, kSide, 0, 0, DI_NORMAL); },
        [&] {
            for (int y = 0; y < kSide; ++y) {
                const uint32_t *r = &src[size_t(y * kIcon / kSide) * kIcon];
                uint32_t *d = &dst[size_t(y + 10) * kW + 10];
                for (int x = 0; x < kSide; ++x) d[x] = r[x * kIcon / kSide];
            }
            benchmark::DoNotOptimize(dst.data());
            benchmark::ClobberMemory();
        });
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    DeleteDC(display);
    DestroyIcon(icon);
    std::remove(path.c_str());
}

}  // namespace

BENCHMARK(paired_icon_grow)->Unit(benchmark::kMicrosecond);
BENCHMARK(paired_stretch_draw)->Unit(benchmark::kMillisecond);
BENCHMARK(paired_stretch_play)->Unit(benchmark::kMillisecond);
BENCHMARK(paired_stretch_cairo)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
