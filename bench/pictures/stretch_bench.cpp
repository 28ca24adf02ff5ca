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

}  // namespace

BENCHMARK(paired_stretch_draw)->Unit(benchmark::kMillisecond);
BENCHMARK(paired_stretch_play)->Unit(benchmark::kMillisecond);
BENCHMARK(paired_stretch_cairo)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
