// Icon files at a requested size: which entry of the file is drawn, and how
// an entry's pixels meet when it is shrunk.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "fixtures.h"
#include "vxp/platform.h"
#include "vxp/testing.h"

namespace {

struct Entry {
    int w, h;
    std::vector<COLORREF> pixels;  // top-down, w * h
};

Entry solid(int w, int h, COLORREF c) { return Entry{w, h, std::vector<COLORREF>(size_t(w * h), c)}; }

void put16(std::vector<uint8_t> &o, int v) {
    o.push_back(uint8_t(v));
    o.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t> &o, uint32_t v) {
    put16(o, int(v & 0xFFFF));
    put16(o, int(v >> 16));
}

// A 24-bit entry with an all-opaque mask, rows bottom-up as a DIB keeps them.
std::vector<uint8_t> entry_bits(const Entry &e) {
    std::vector<uint8_t> o;
    put32(o, 40);
    put32(o, uint32_t(e.w));
    put32(o, uint32_t(e.h * 2));
    put16(o, 1);
    put16(o, 24);
    for (int i = 0; i < 6; ++i) put32(o, 0);
    const int stride = (e.w * 3 + 3) & ~3, mask_stride = ((e.w + 31) / 32) * 4;
    for (int y = e.h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(size_t(stride), 0);
        for (int x = 0; x < e.w; ++x) {
            const COLORREF c = e.pixels[size_t(y * e.w + x)];
            row[size_t(x * 3)] = GetBValue(c);
            row[size_t(x * 3 + 1)] = GetGValue(c);
            row[size_t(x * 3 + 2)] = GetRValue(c);
        }
        o.insert(o.end(), row.begin(), row.end());
    }
    o.insert(o.end(), size_t(mask_stride * e.h), 0);
    return o;
}

std::string write_icon(const std::string &name, const std::vector<Entry> &entries) {
    std::vector<uint8_t> head, body;
    put16(head, 0);
    put16(head, 1);
    put16(head, int(entries.size()));
    uint32_t offset = uint32_t(6 + 16 * entries.size());
    for (const Entry &e : entries) {
        const std::vector<uint8_t> bits = entry_bits(e);
        head.push_back(uint8_t(e.w));
        head.push_back(uint8_t(e.h));
        head.push_back(0);
        head.push_back(0);
        put16(head, 1);
        put16(head, 24);
        put32(head, uint32_t(bits.size()));
        put32(head, offset);
        offset += uint32_t(bits.size());
        body.insert(body.end(), bits.begin(), bits.end());
    }
    static const vxtest::ScratchDir dir;
    const std::string path = dir.path(name);
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char *>(head.data()), std::streamsize(head.size()));
    f.write(reinterpret_cast<const char *>(body.data()), std::streamsize(body.size()));
    return path;
}

// The icon loaded at w x h (or at its own size) and drawn at w x h onto
// white, on a bitmap of the display's depth.
std::vector<COLORREF> draw(const std::string &path, int w, int h, bool load_at_own_size = false) {
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(display);
    HBITMAP bitmap = CreateCompatibleBitmap(display, w, h);
    DeleteDC(display);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixelV(dc, x, y, RGB(255, 255, 255));
    std::vector<COLORREF> out;
    HICON icon = load_at_own_size ? HICON(LoadImageA(0, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE))
                                  : HICON(LoadImageA(0, path.c_str(), IMAGE_ICON, w, h, LR_LOADFROMFILE));
    if (icon) {
        DrawIconEx(dc, 0, 0, icon, w, h, 0, 0, DI_NORMAL);
        DestroyIcon(icon);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.push_back(GetPixel(dc, x, y));
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return out;
}

class IconChoice : public PlatformCalls {};

TEST_F(IconChoice, NearestSizeByTheSumOfItsGapsAndTheFirstInTheFileOnATie) {
    // One colour per size, so the colour drawn names the entry chosen.
    const int sizes[] = {16, 24, 32, 48, 64};
    auto colour = [](int size) { return COLORREF(RGB(size, 255 - size, size * 3 % 256)); };
    std::vector<Entry> up, down;
    for (int s : sizes) up.push_back(solid(s, s, colour(s)));
    for (auto it = std::rbegin(sizes); it != std::rend(sizes); ++it) down.push_back(solid(*it, *it, colour(*it)));
    const std::string up_path = write_icon("icon_choice_up.ico", up);
    const std::string down_path = write_icon("icon_choice_down.ico", down);
    struct Case {
        int w, h, ascending, descending;  // the sizes chosen in either file
    } cases[] = {
        {16, 16, 16, 16}, {48, 48, 48, 48}, {21, 21, 24, 24}, {39, 39, 32, 32},
        {100, 90, 64, 64}, {8, 8, 16, 16},
        // Ties between two sizes go to the one met first (the depths are the
        // same here; a deeper entry off by as much on each side wins).
        {20, 20, 16, 24}, {40, 40, 32, 48}, {28, 28, 24, 32},
        {32, 48, 32, 48}, {48, 32, 32, 48}, {37, 21, 24, 32}, {13, 50, 16, 48},
    };
    for (const Case &c : cases) {
        const std::vector<COLORREF> a = draw(up_path, c.w, c.h), d = draw(down_path, c.w, c.h);
        ASSERT_FALSE(a.empty());
        ASSERT_FALSE(d.empty());
        EXPECT_EQ(a[0], colour(c.ascending)) << c.w << "x" << c.h << " smallest first";
        EXPECT_EQ(d[0], colour(c.descending)) << c.w << "x" << c.h << " largest first";
    }
}

TEST_F(IconChoice, ShrinkingJoinsAPixelOnAnEdgeWithTheOneBeforeIt) {
    // Three pixels into two: the middle one's centre lies on the edge between
    // the two, and is ANDed into the first (left, or above).
    const COLORREF white = RGB(255, 255, 255), red = RGB(255, 0, 0), green = RGB(0, 255, 0);
    const std::string row = write_icon("icon_shrink_row.ico", {Entry{3, 1, {white, red, green}}});
    const std::string column = write_icon("icon_shrink_column.ico", {Entry{1, 3, {white, red, green}}});
    EXPECT_EQ(draw(row, 2, 1), (std::vector<COLORREF>{red, green}));
    EXPECT_EQ(draw(column, 1, 2), (std::vector<COLORREF>{red, green}));
}

// The source pixels meeting in each destination pixel along one axis, as
// the scaling rule gives them for one pixel: growing, the source pixel
// under the centre stepped in 16.16 fixed point; shrinking, every source
// pixel whose centre falls in it, a centre on an edge going before it.
std::vector<std::pair<int, int>> meeting(int n, int src) {
    std::vector<std::pair<int, int>> out(size_t(n), {-1, -1});
    for (int d = 0; d < n; ++d) {
        if (n >= src) {
            const int64_t step = (int64_t(src) << 16) / n;
            const int s = int((int64_t(d) * step + step / 2) >> 16);
            out[size_t(d)] = {s, s};
            continue;
        }
        for (int s = 0; s < src; ++s)
            if (int((int64_t(2 * s + 1) * n - 1) / (int64_t(2) * src)) == d) {
                if (out[size_t(d)].first < 0) out[size_t(d)].first = s;
                out[size_t(d)].second = s;
            }
    }
    return out;
}

// Scaled when loaded or when drawn, at each depth of the display: the
// drawn colours are those the depth holds of the AND of the pixels meeting
// in each pixel.
class ScaledIcons : public PlatformCalls, public ::testing::WithParamInterface<int> {};

TEST_P(ScaledIcons, AreTheAndOfThePixelsMeetingInEachPixel) {
    ASSERT_TRUE(vxp::testing::set_display_bits_per_pixel(GetParam()));
    std::mt19937 rng(64);
    // What the depth makes of a colour: a pixel set to it and read back.
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC probe = CreateCompatibleDC(display);
    HBITMAP one = CreateCompatibleBitmap(display, 1, 1);
    DeleteDC(display);
    HGDIOBJ old = SelectObject(probe, one);
    const auto held = [&](COLORREF c) {
        SetPixelV(probe, 0, 0, c);
        return GetPixel(probe, 0, 0);
    };
    for (int round = 0; round < 30; ++round) {
        const int sw = 1 + int(rng() % 40), sh = 1 + int(rng() % 40);
        const int w = 1 + int(rng() % 70), h = 1 + int(rng() % 70);
        const bool when_drawn = round % 2;
        SCOPED_TRACE(::testing::Message() << sw << "x" << sh << " at " << w << "x" << h
                                          << (when_drawn ? ", scaled when drawn" : ", scaled when loaded"));
        Entry e{sw, sh, {}};
        for (int i = 0; i < sw * sh; ++i) e.pixels.push_back(COLORREF(rng() & 0xFFFFFF));
        // Each depth runs in a process of its own: its own file.
        const std::string file = write_icon("icon_scaled_" + std::to_string(GetParam()) + ".ico", {e});
        const std::vector<COLORREF> got = draw(file, w, h, when_drawn);
        ASSERT_EQ(got.size(), size_t(w) * size_t(h));
        const auto xs = meeting(w, sw), ys = meeting(h, sh);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                COLORREF want = 0xFFFFFF;
                for (int sy = ys[size_t(y)].first; sy <= ys[size_t(y)].second; ++sy)
                    for (int sx = xs[size_t(x)].first; sx <= xs[size_t(x)].second; ++sx)
                        want &= e.pixels[size_t(sy * sw + sx)];
                ASSERT_EQ(got[size_t(y * w + x)], held(want)) << "at (" << x << ", " << y << ")";
            }
    }
    SelectObject(probe, old);
    DeleteObject(one);
    DeleteDC(probe);
}

INSTANTIATE_TEST_SUITE_P(Depths, ScaledIcons, ::testing::Values(32, 24, 16, 8));

}  // namespace
