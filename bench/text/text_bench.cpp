// Drawing and measuring text, and listing a thousand font families.
//
//   text_bench --benchmark_filter=.
//
// Goals, measured in the same run:
//   - 2,000 strings "The quick brown fox 0123" at 16 pixels in DejaVu Sans on
//     a 1920x1080 canvas (ImageTextOut/2000) at least as fast as Cairo
//     drawing the same strings on an image surface (Cairo/2000);
//   - ImageGetTextSize of 10,000 strings (Measure/10000) at least 10 times
//     faster than drawing them (ImageTextOut/10000);
//   - EnumSystemFonts over 1,000 families (EnumSystemFonts1000), sort
//     included, well under 100 ms. The families are made for the run:
//     fontconfig is pointed at a folder of 1,000 links to one font, each
//     renamed at scan time to a family of its own, in shuffled order.
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "text/font_mapper.h"
#include "vartelix.h"

namespace {

const char *kText = "The quick brown fox 0123";
const char *kFace = "DejaVu Sans";
const char *kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Where the n-th string goes: rows of 18 pixels, 8 to a row, wrapping.
void place(int n, int &x, int &y) {
    x = (n % 8) * 235 + 4;
    y = ((n / 8) % 59) * 18 + 2;
}

void ImageTextOutStrings(benchmark::State &state) {
    const int n = int(state.range(0));
    BeginImage(1920, 1080, 0xFFFFFF);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            int x, y;
            place(i, x, y);
            ImageTextOut(kText, x, y, kFace, 16, 400, 0, 0, 0, 0);
        }
    }
    EndImage(nullptr);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(ImageTextOutStrings)->Name("ImageTextOut")->Arg(2000)->Arg(10000)->Unit(benchmark::kMillisecond);

void CairoStrings(benchmark::State &state) {
    const int n = int(state.range(0));
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1920, 1080);
    cairo_t *cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, kFace, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 16);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) {
            int x, y;
            place(i, x, y);
            cairo_move_to(cr, x, y + 15);
            cairo_show_text(cr, kText);
        }
        cairo_surface_flush(s);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(CairoStrings)->Name("Cairo")->Arg(2000)->Unit(benchmark::kMillisecond);

void MeasureStrings(benchmark::State &state) {
    const int n = int(state.range(0));
    BeginImage(1920, 1080, 0xFFFFFF);
    int32_t w = 0, h = 0;
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) ImageGetTextSize(kText, &w, &h, kFace, 16, 400, 0, 0, 0);
        benchmark::DoNotOptimize(w);
    }
    EndImage(nullptr);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(MeasureStrings)->Name("Measure")->Arg(10000)->Unit(benchmark::kMillisecond);

// A thousand families for fontconfig: links to one font file, renamed as
// they are scanned.
class ThousandFamilies {
public:
    ThousandFamilies() {
        namespace fs = std::filesystem;
        char tmpl[] = "/tmp/vartelix-text-bench-XXXXXX";
        dir_ = mkdtemp(tmpl);
        fs::create_directories(dir_ + "/fonts");
        std::vector<int> ids(1000);
        for (int i = 0; i < 1000; ++i) ids[size_t(i)] = i;
        std::shuffle(ids.begin(), ids.end(), std::mt19937(7));
        std::ofstream conf(dir_ + "/fonts.conf");
        conf << "<?xml version=\"1.0\"?>\n<fontconfig>\n<dir>" << dir_ << "/fonts</dir>\n<cachedir>"
             << dir_ << "/cache</cachedir>\n";
        for (int i = 0; i < 1000; ++i) {
            char file[64], family[64];
            std::snprintf(file, sizeof file, "/fonts/f%04d.ttf", i);
            std::snprintf(family, sizeof family, "Family %s %04d", (ids[size_t(i)] % 2) ? "odd" : "Even", ids[size_t(i)]);
            fs::create_symlink(kFontFile, dir_ + file);
            conf << "<match target=\"scan\"><test name=\"file\"><string>" << dir_ << file
                 << "</string></test><edit name=\"family\" mode=\"assign_replace\"><string>" << family
                 << "</string></edit></match>\n";
        }
        conf << "</fontconfig>\n";
        conf.close();
        if (const char *old = std::getenv("FONTCONFIG_FILE")) old_ = old, had_ = true;
        setenv("FONTCONFIG_FILE", (dir_ + "/fonts.conf").c_str(), 1);
        vxp::text::reload_fonts();
    }
    ~ThousandFamilies() {
        if (had_) setenv("FONTCONFIG_FILE", old_.c_str(), 1);
        else unsetenv("FONTCONFIG_FILE");
        vxp::text::reload_fonts();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::string dir_, old_;
    bool had_ = false;
};

void EnumThousand(benchmark::State &state) {
    ThousandFamilies families;
    int count = 0;
    for (auto _ : state) {
        count = EnumSystemFonts(0);
        benchmark::DoNotOptimize(count);
    }
    state.counters["families"] = count;
    if (count != 1000) state.SkipWithError("the fonts did not give 1000 families");
}
BENCHMARK(EnumThousand)->Name("EnumSystemFonts1000")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
