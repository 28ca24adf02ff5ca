// Copying pixels between device contexts: which pixels arrive, how colours
// cross formats, copies within one bitmap, and the calls refused.
#include <gtest/gtest.h>

#include <vector>

#include "fixtures.h"
#include "vxp/platform.h"
#include "vxp/testing.h"

namespace {

// A memory device context holding its own bitmap.
struct Canvas {
    // The order of these fields matters: members are initialised as declared, and old comes from
    // selecting bitmap into dc, so both must exist first.
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    int w, h;
    Canvas(int width, int height, int bits)
        : dc(CreateCompatibleDC(0)), bitmap(CreateBitmap(width, height, 1, bits, nullptr)),
          old(SelectObject(dc, bitmap)), w(width), h(height) {}
    ~Canvas() {
        // The bitmap is swapped out before it is deleted, since GDI does not delete a bitmap that
        // is still selected into a device context.
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // Row by row from the top, so pixel (x, y) sits at index y * w + x.
    std::vector<COLORREF> pixels() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) out.push_back(GetPixel(dc, x, y));
        return out;
    }
    // Every pixel a colour of its own (as far as the depth allows).
    void pattern() {
        // RGB keeps the low byte of each part, so at 32 bits colours stay distinct only while x
        // and y are below 16.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) SetPixelV(dc, x, y, RGB(x * 16, y * 16, (x + y) % 2 ? 255 : 0));
    }
};

class Blit : public PlatformCalls {};

TEST_F(Blit, CopiesOnlyWhereBothBitmapsHavePixels) {
    Canvas src(6, 5, 32), dst(8, 7, 32);
    src.pattern();
    const std::vector<COLORREF> before = dst.pixels();
    // Starts left of and above the destination and runs past the source.
    ASSERT_TRUE(BitBlt(dst.dc, -1, 2, 10, 10, src.dc, 1, 0, SRCCOPY));
    for (int y = 0; y < dst.h; ++y)
        for (int x = 0; x < dst.w; ++x) {
            // The blit pairs destination (-1, 2) with source (1, 0), hence x + 2 and y - 2.
            // Destination x = 3 reads source column 5, the last one, and x = 4 already falls
            // outside. As sx is never negative, only its upper bound needs a test.
            const int sx = x + 2, sy = y - 2;
            const bool from_source = sx < src.w && sy >= 0 && sy < src.h;
            EXPECT_EQ(GetPixel(dst.dc, x, y), from_source ? GetPixel(src.dc, sx, sy) : before[size_t(y * dst.w + x)])
                << x << "," << y;
        }
}

TEST_F(Blit, ColoursCrossFormatsAsDocumented) {
    Canvas mono(4, 1, 1), colour(4, 1, 32);
    SetPixelV(mono.dc, 1, 0, RGB(255, 255, 255));
    SetPixelV(mono.dc, 3, 0, RGB(255, 255, 255));
    SetTextColor(colour.dc, RGB(200, 0, 0));
    SetBkColor(colour.dc, RGB(0, 0, 90));
    ASSERT_TRUE(BitBlt(colour.dc, 0, 0, 4, 1, mono.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(colour.pixels(), (std::vector<COLORREF>{RGB(200, 0, 0), RGB(0, 0, 90), RGB(200, 0, 0), RGB(0, 0, 90)}))
        << "white source pixels take the background colour, black ones the text colour";

    // Back to monochrome: the source context's background colour is white.
    SetBkColor(colour.dc, RGB(200, 0, 0));
    // The first copy left red, blue, red, blue in the source. Red now equals the background and
    // turns white, anything else black, so the result is the inverse of the original monochrome
    // row.
    ASSERT_TRUE(BitBlt(mono.dc, 0, 0, 4, 1, colour.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(mono.pixels(), (std::vector<COLORREF>{RGB(255, 255, 255), 0, RGB(255, 255, 255), 0}));

    // A 16-colour bitmap can only be selected while the display has that depth.
    SetPixelV(colour.dc, 0, 0, RGB(250, 5, 5));
    // The depth is changed before the display context and its compatible bitmap are made, so that
    // both take it up.
    ASSERT_TRUE(vxp::testing::set_display_bits_per_pixel(4));
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC low = CreateCompatibleDC(display);
    HBITMAP low_bitmap = CreateCompatibleBitmap(display, 2, 1);
    HGDIOBJ old = SelectObject(low, low_bitmap);
    ASSERT_TRUE(BitBlt(low, 0, 0, 1, 1, colour.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(low, 0, 0), RGB(255, 0, 0)) << "the nearest colour of the depth";
    SelectObject(low, old);
    DeleteObject(low_bitmap);
    DeleteDC(low);
    DeleteDC(display);
}

TEST_F(Blit, CopiesWithinOneBitmapAsFromASnapshot) {
    // Both signs on each axis, because a plain loop in one fixed order fails for some of them:
    // with (2, 1), pixel (1, 1) lands on (3, 2), which is itself still to be read.
    const struct {
        int dx, dy;
    } shifts[] = {{2, 1}, {-2, -1}, {3, 0}, {-3, 0}, {0, 2}, {0, -2}, {1, -2}};
    for (auto [dx, dy] : shifts) {
        SCOPED_TRACE(::testing::Message() << dx << "," << dy);
        Canvas c(9, 7, 32), snapshot(9, 7, 32);
        c.pattern();
        snapshot.pattern();
        // The expected picture starts from the same pattern but is copied from a separate bitmap,
        // so no overlap can affect it.
        Canvas want(9, 7, 32);
        want.pattern();
        ASSERT_TRUE(BitBlt(want.dc, 1 + dx, 1 + dy, 6, 5, snapshot.dc, 1, 1, SRCCOPY));
        ASSERT_TRUE(BitBlt(c.dc, 1 + dx, 1 + dy, 6, 5, c.dc, 1, 1, SRCCOPY));
        EXPECT_EQ(c.pixels(), want.pixels());
    }
}

TEST_F(Blit, RefusesWhatItCannotCopy) {
    Canvas a(3, 3, 32), b(3, 3, 32);
    a.pattern();
    const std::vector<COLORREF> before = b.pixels();
    EXPECT_FALSE(BitBlt(b.dc, 0, 0, 3, 3, a.dc, 0, 0, 0x00EE0086)) << "SRCPAINT is not offered";
    EXPECT_FALSE(BitBlt(b.dc, 0, 0, 3, 3, 0, 0, 0, SRCCOPY));
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_FALSE(BitBlt(b.dc, 0, 0, 3, 3, display, 0, 0, SRCCOPY)) << "the display has no pixels here";
    DeleteDC(display);
    // Empty or wholly outside rectangles succeed without copying, unlike the refused calls above.
    EXPECT_TRUE(BitBlt(b.dc, 0, 0, 0, 3, a.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(BitBlt(b.dc, 0, 0, -3, 3, a.dc, 0, 0, SRCCOPY));
    // Adding the width to this x would overflow a 32-bit int.
    EXPECT_TRUE(BitBlt(b.dc, 2147483647, 0, 3, 3, a.dc, -2147483647 - 1, 0, SRCCOPY));
    // One comparison at the end covers the refused and the empty calls alike.
    EXPECT_EQ(b.pixels(), before);
}

}  // namespace
