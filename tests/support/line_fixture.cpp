/*
 * Sets up and frees the memory bitmap that line tests draw on, and scans it back into sets of
 * coordinates. make() has to run before the pens and scans, and the original bitmap and pen it
 * remembers are put back before anything is deleted.
 */
#include "line_fixture.h"

#include <sstream>

#include "vxp/testing.h"

namespace linetest {

void LineCanvas::release() {
    if (!dc_) return;
    HGDIOBJ mine = SelectObject(dc_, old_pen_);
    // A pen still selected at the end was made by pen() and is deleted; the device context's
    // original pen is not ours to delete.
    if (mine && mine != old_pen_) DeleteObject(mine);
    SelectObject(dc_, old_bitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    // Makes a second release() a no-op.
    dc_ = 0;
}

void LineCanvas::TearDown() {
    release();
    vxp::testing::reset();
}

void LineCanvas::make(int width, int height, COLORREF background) {
    release();
    HDC screen = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    dc_ = CreateCompatibleDC(screen);
    // Made from the screen because a new memory context holds a monochrome bitmap, and a bitmap
    // compatible with that would be monochrome too.
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    DeleteDC(screen);
    old_bitmap_ = SelectObject(dc_, bitmap_);
    old_pen_ = GetCurrentObject(dc_, OBJ_PEN);
    width_ = width;
    height_ = height;
    background_ = background;
    HBRUSH brush = CreateSolidBrush(background);
    HGDIOBJ old_brush = SelectObject(dc_, brush);
    HGDIOBJ null_pen = SelectObject(dc_, GetStockObject(NULL_PEN));
    // Without a pen, Rectangle fills one pixel less on the right and bottom, hence the + 1: 65
    // covers columns 0 to 63.
    Rectangle(dc_, 0, 0, width + 1, height + 1);
    SelectObject(dc_, null_pen);
    SelectObject(dc_, old_brush);
    DeleteObject(brush);
}

void LineCanvas::pen(int style, int width, COLORREF color) {
    HPEN p = CreatePen(style, width, color);
    ASSERT_NE(p, HPEN(0));
    HGDIOBJ previous = SelectObject(dc_, p);
    if (previous != old_pen_) DeleteObject(previous);
}

PixelSet LineCanvas::pixels_of(COLORREF color) const {
    PixelSet s;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (GetPixel(dc_, x, y) == color) s.insert({x, y});
    return s;
}

PixelSet LineCanvas::painted() const {
    PixelSet s;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (GetPixel(dc_, x, y) != background_) s.insert({x, y});
    return s;
}

std::string describe(const PixelSet &s) {
    std::ostringstream o;
    // The set orders by x and then y, so pixels are listed column by column.
    for (const Pixel &p : s) o << "(" << p.first << "," << p.second << ") ";
    return o.str();
}

}  // namespace linetest
