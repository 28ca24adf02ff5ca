// A canvas for text tests, reached both through the exports and through the
// platform calls on its device context, with direct reads of its pixels.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "canvas/canvas.h"
#include "gdi/objects.h"
#include "vartelix.h"
#include "vxp/platform.h"
#include "vxp/testing.h"

// Starts inside out, which empty() reads as no pixels; the first add(5, 7) pulls the four edges in
// to 5, 7, 5, 7.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -(1 << 30), bottom = -(1 << 30);  // inclusive
    bool empty() const { return right < left; }
    void add(int x, int y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
};

class TextCanvas : public ::testing::Test {
protected:
    void SetUp() override { vxp::testing::reset(); }
    void TearDown() override {
        // The font is taken out of the device context before it is deleted, and both happen before
        // EndImage, while dc() still names the canvas's context.
        if (font_) {
            SelectObject(dc(), previous_);
            DeleteObject(font_);
        }
        EndImage(nullptr);
        vxp::testing::stop_recording();
        vxp::testing::reset();
    }
    void canvas(int w, int h, COLORREF bg = 0xFFFFFF) {
        ASSERT_NE(BeginImage(w, h, bg), 0);
        w_ = w, h_ = h;
    }
    HDC dc() const { return vartelix::g_canvas.dc; }
    // Selects a font made here (the one selected before goes back at the end).
    void use_font(const char *face, int height, int weight = 400, bool italic = false,
                  bool underline = false, bool strike = false) {
        HFONT f = CreateFontA(height, 0, 0, 0, weight, italic, underline, strike, 0, 0, 0, 0, 0, face);
        ASSERT_NE(f, 0u);
        HGDIOBJ old = SelectObject(dc(), f);
        // Only the first call stores what was selected before, for TearDown() to put back; from
        // the second on, the fixture's earlier font is deleted, once f has replaced it in the
        // context.
        if (font_) DeleteObject(font_);
        else previous_ = old;
        font_ = f;
    }
    SIZE extent(const std::string &s) {
        SIZE sz{-1, -1};
        EXPECT_TRUE(GetTextExtentPoint32A(dc(), s.c_str(), int(s.size()), &sz));
        return sz;
    }
    COLORREF pixel(int x, int y) const {
        auto *s = vxp::gdi::dc_of(dc())->surface();
        // Rows hold 0xRRGGBB and a COLORREF is 0xBBGGRR, so red and blue change places and the top
        // byte is dropped: 0xFF8000 comes out as 0x0080FF. The coordinates are not checked here
        // and must lie on the canvas.
        uint32_t n = s->row(y)[x];
        return ((n >> 16) & 0xFF) | (n & 0xFF00) | ((n & 0xFF) << 16);
    }
    void clear(COLORREF c = 0xFFFFFF) { ImageFillRect(0, 0, w_ - 1, h_ - 1, c); }
    // The box of pixels that are not `bg`.
    Box ink(COLORREF bg = 0xFFFFFF) const {
        Box b;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (pixel(x, y) != bg) b.add(x, y);
        return b;
    }
    int count(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) n += pixel(x, y) == c;
        return n;
    }
    // Any colour other than the two given counts, so text drawn in another colour needs its own
    // fg, or its solid pixels answer true.
    bool has_grey(COLORREF bg = 0xFFFFFF, COLORREF fg = 0) const {
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                COLORREF p = pixel(x, y);
                if (p != bg && p != fg) return true;
            }
        return false;
    }

    int w_ = 0, h_ = 0;
    HFONT font_ = 0;
    HGDIOBJ previous_ = 0;
};
