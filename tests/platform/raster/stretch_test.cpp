// Nearest-pixel stretching through index tables: the row converters give
// what the format's colour conversion gives pixel by pixel, and a DIB
// stretched by a metafile record lands pixel for pixel where the record's
// rule, worked out for each pixel on its own, puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <random>
#include <vector>

#include "fixtures.h"
#include "metafile_builder.h"
#include "raster/pixel_format.h"
#include "raster/stretch.h"
#include "metafile/emf_records.h"

namespace {

namespace emr = vxp::metafile::emr;

TEST(StretchRows, ConvertAsTheFormatConvertsEachColour) {
    std::mt19937 rng(23);
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        const vxp::raster::PixelFormat &f = *vxp::raster::format_for_bits(bits);
        // Runs of equal colours, as pictures have, and a stray top byte.
        std::vector<uint32_t> src(300);
        for (size_t i = 0; i < src.size(); ++i) src[i] = i % 3 == 0 || i == 0 ? uint32_t(rng()) : src[i - 1];
        std::vector<int32_t> index(500);
        for (int32_t &k : index) k = int32_t(rng() % src.size());
        std::vector<uint32_t> converted(src.size()), stretched(index.size());
        vxp::raster::colors_to_native(src.data(), int(src.size()), converted.data(), f);
        vxp::raster::stretch_row(src.data(), index.data(), int(index.size()), stretched.data(), f);
        const auto one = [&](uint32_t p) { return f.from_color(vxp::raster::native_rgb(p & 0xFFFFFF)); };
        for (size_t i = 0; i < src.size(); ++i) ASSERT_EQ(converted[i], one(src[i])) << i;
        for (size_t i = 0; i < index.size(); ++i) ASSERT_EQ(stretched[i], one(src[size_t(index[i])])) << i;
    }
}

// The source pixel of the j-th of `dst` destination pixels, as the record's
// rule gives it for one pixel: shrinking keeps each block's last pixel,
// enlarging takes the pixel under the destination pixel's centre.
int source_index(int j, int dst, int src) {
    const int64_t k = src >= dst ? ((2 * (int64_t(j) + 1) * src - dst) + 2 * int64_t(dst) - 1) / (2 * int64_t(dst)) - 1
                                 : (2 * int64_t(j) + 1) * src / (2 * int64_t(dst));
    return int(std::clamp<int64_t>(k, 0, src - 1));
}

// A 100 x 100 bitmap of the display's depth, all black.
struct DisplaySurface {
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(display);
    HBITMAP bitmap = CreateCompatibleBitmap(display, 100, 100);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ~DisplaySurface() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        DeleteDC(display);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc, x, y); }
};

// Plays enhanced metafile bytes 1:1 onto the context's 100 x 100 pixels.
bool play_on(HDC dc, const std::vector<uint8_t> &bytes) {
    static const vxtest::ScratchDir dir;
    static int n = 0;
    const std::string path = dir.path(std::to_string(++n) + ".emf");
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    HENHMETAFILE m = GetEnhMetaFileA(path.c_str());
    std::remove(path.c_str());
    if (!m) return false;
    const RECT box{0, 0, 99, 99};
    PlayEnhMetaFile(dc, m, &box);
    DeleteEnhMetaFile(m);
    return true;
}

class StretchedDibs : public PlatformCalls, public ::testing::WithParamInterface<int> {};

// Random pictures, boxes (mirrored, reaching past the surface), source
// boxes (reaching past the picture) and clips with a hole, at each depth.
TEST_P(StretchedDibs, LandWhereTheRuleForEachPixelPutsThem) {
    ASSERT_TRUE(vxp::testing::set_display_bits_per_pixel(GetParam()));
    std::mt19937 rng(uint32_t(GetParam()) * 7919u);
    const auto between = [&](int lo, int hi) { return lo + int(rng() % uint32_t(hi - lo + 1)); };
    int drawn = 0;
    for (int round = 0; round < 40; ++round) {
        const int w = between(1, 40), h = between(1, 40);
        std::vector<uint32_t> pixels(size_t(w) * size_t(h));  // rows from the top
        for (uint32_t &p : pixels) p = uint32_t(rng()) & 0xFFFFFF;
        const bool top_down = rng() % 2;
        const int xs = between(-5, w - 1), ys = between(-5, h - 1), cxs = between(1, w + 5), cys = between(1, h + 5);
        const int x = between(-30, 90), y = between(-30, 90);
        const int cx = between(1, 130) * (rng() % 4 == 0 ? -1 : 1), cy = between(1, 130) * (rng() % 4 == 0 ? -1 : 1);
        SCOPED_TRACE(::testing::Message() << "round " << round << ": " << w << "x" << h << " (" << xs << "," << ys
                                          << " " << cxs << "x" << cys << ") onto (" << x << "," << y << " " << cx
                                          << "x" << cy << ")" << (top_down ? " top-down" : ""));
        mftest::Words dib = {40, w, top_down ? -h : h, 1 | (32 << 16), 0, 0, 0, 0, 0, 0};
        for (int r = 0; r < h; ++r) {
            const size_t from = size_t(top_down ? r : h - 1 - r) * size_t(w);  // storage row r
            for (int c = 0; c < w; ++c) dib.push_back(int32_t(pixels[from + size_t(c)]));
        }
        const int32_t bits_size = int32_t(size_t(w) * size_t(h) * 4);
        mftest::Words record = {-1, -1, -1, -1, x, y, xs, ys, cxs, cys, 80, 40, 120, bits_size, DIB_RGB_COLORS,
                                int32_t(SRCCOPY), cx, cy};
        mftest::append(record, dib);
        DisplaySurface played, expected;
        ASSERT_NE(played.old, HGDIOBJ(0));
        // A hole in the clip in every other round splits rows into runs.
        const int hx = between(0, 60), hy = between(0, 60);
        const RECT hole{hx, hy, hx + between(1, 40), hy + between(1, 40)};
        const bool holed = round % 2;
        if (holed) ExcludeClipRect(played.dc, hole.left, hole.top, hole.right, hole.bottom);
        ASSERT_TRUE(play_on(played.dc, mftest::Emf().rec(emr::STRETCHDIBITS, record).finish()));

        const int l = std::min(x, x + cx), r = std::max(x, x + cx), t = std::min(y, y + cy), b = std::max(y, y + cy);
        const int sy0 = h - ys - cys;  // the source box's top row, its y counted from the bottom
        for (int py = std::max(t, 0); py < std::min(b, 100); ++py) {
            const int j = cy < 0 ? py - t : b - 1 - py;
            const int v = sy0 + cys - 1 - source_index(j, b - t, cys);
            if (v < 0 || v >= h) continue;
            for (int px = std::max(l, 0); px < std::min(r, 100); ++px) {
                const int i = cx < 0 ? r - 1 - px : px - l;
                const int u = xs + source_index(i, r - l, cxs);
                if (u < 0 || u >= w) continue;
                if (holed && px >= hole.left && px < hole.right && py >= hole.top && py < hole.bottom) continue;
                ++drawn;
                SetPixel(expected.dc, px, py, vxp::raster::native_rgb(pixels[size_t(v) * size_t(w) + size_t(u)]));
            }
        }
        SelectClipRgn(played.dc, 0);  // GetPixel answers only inside the clip
        for (int py = 0; py < 100; ++py)
            for (int px = 0; px < 100; ++px)
                ASSERT_EQ(played.at(px, py), expected.at(px, py)) << "at (" << px << ", " << py << ")";
    }
    EXPECT_GT(drawn, 10000);
}

INSTANTIATE_TEST_SUITE_P(Depths, StretchedDibs, ::testing::Values(32, 16, 8));

}  // namespace
