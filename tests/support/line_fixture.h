// A memory device context with a 32-bit bitmap, for drawing lines through
// the platform's calls and reading the pixels back.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "vxp/platform.h"

namespace linetest {

using Pixel = std::pair<int, int>;  // (x, y)
using PixelSet = std::set<Pixel>;

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kBlue = 0xFF0000;

class LineCanvas : public ::testing::Test {
protected:
    void SetUp() override { make(64, 64); }
    void TearDown() override;

    // A fresh canvas of the given size painted `background`.
    void make(int width, int height, COLORREF background = kWhite);
    // Selects a new pen (the previous one is deleted unless stock).
    void pen(int style, int width, COLORREF color);

    // Every pixel of exactly that colour.
    PixelSet pixels_of(COLORREF color) const;
    // Every pixel that is not the background.
    PixelSet painted() const;
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

    HDC dc_ = 0;
    HBITMAP bitmap_ = 0;
    HGDIOBJ old_bitmap_ = 0;
    HGDIOBJ old_pen_ = 0;
    int width_ = 0, height_ = 0;
    COLORREF background_ = kWhite;

private:
    void release();
};

// "(x,y) (x,y) ..." for failure messages.
std::string describe(const PixelSet &s);

}  // namespace linetest
