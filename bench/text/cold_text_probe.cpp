// The first text of a fresh process, timed from inside it: 2,000 strings of
// 16-pixel DejaVu Sans on a 1920x1080 picture, by vartelix or by Cairo, with
// fontconfig's set-up and the first glyphs in the time. The picture itself is
// made before the clock starts. Prints the milliseconds on stdout; run by
// cold_text_bench, one process per round.
//
//   cold_text_probe vartelix|cairo
#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "vartelix.h"

namespace {

const char *kText = "The quick brown fox 0123";
const char *kFace = "DejaVu Sans";

void place(int n, int &x, int &y) {
    x = (n % 8) * 235 + 4;
    y = ((n / 8) % 59) * 18 + 2;
}

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

double vartelix_strings() {
    BeginImage(1920, 1080, 0xFFFFFF);
    auto t0 = Clock::now();
    for (int i = 0; i < 2000; ++i) {
        int x, y;
        place(i, x, y);
        ImageTextOut(kText, x, y, kFace, 16, 400, 0, 0, 0, 0);
    }
    double t = ms_since(t0);
    EndImage(nullptr);
    return t;
}

double cairo_strings() {
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 1080);
    cairo_t *cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    auto t0 = Clock::now();
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 16);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int i = 0; i < 2000; ++i) {
        int x, y;
        place(i, x, y);
        cairo_move_to(cr, x, y + 15);
        cairo_show_text(cr, kText);
    }
    cairo_surface_flush(s);
    double t = ms_since(t0);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return t;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) return 2;
    double t;
    if (std::strcmp(argv[1], "vartelix") == 0) t = vartelix_strings();
    else if (std::strcmp(argv[1], "cairo") == 0) t = cairo_strings();
    else return 2;
    std::printf("%.4f\n", t);
    return 0;
}
