// The platform's picture calls and the picture exports on small files made
// for each case.
#include <gtest/gtest.h>

#include "bmp_builder.h"
#include "fixtures.h"
#include "test_support.h"
#include "vartelix.h"

using vxtest::BmpLayout;

namespace {

// A w x h 4-bit file whose pixel (x, y) has colour-table entry (x + 2y) % 4.
std::vector<uint8_t> quarter_file(int w, int h) {
    BmpLayout s;
    s.width = w, s.height = h, s.bits = 4;
    s.palette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    // Rows are padded to 32 bits: 5 pixels take 20 bits and get 4 bytes, 11 pixels take 44 bits
    // and get 8.
    const int stride = ((w * 4 + 31) / 32) * 4;
    s.pixels.assign(size_t(stride * h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The file stores its bottom row first, so y = 0 goes to row h - 1.
            const int v = (x + 2 * y) % 4, row = h - 1 - y;
            // Two pixels share a byte, the even x in the high half. The top row therefore begins
            // 0x01, 0x23. The OR relies on the bytes having been set to 0 above.
            s.pixels[size_t(row * stride + x / 2)] |= uint8_t(x % 2 ? v : v << 4);
        }
    return vxtest::build_bmp(s);
}

// What quarter_file's pixel should read back as. The table repeats that function's palette in the
// same order and must change with it; there red is the high byte, while RGB puts it in the low
// one. Neither coordinate may be negative, or the index could be too, so the callers ask only for
// pixels inside the picture.
COLORREF quarter_colour(int x, int y) {
    const COLORREF c[4] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 0)};
    return c[(x + 2 * y) % 4];
}

class PictureCalls : public PlatformCalls {};

}  // namespace

TEST_F(PictureCalls, ABitmapFileIsADibSectionOfItsOwnDepthThatCopiesAnywhere) {
    const std::string file = dir_.path("q.bmp");
    vxtest::write_file(file, quarter_file(5, 3));
    // The display's depth is set apart from the file's, so a loader that converted to the display
    // would report 16 bits below and not 4.
    ASSERT_TRUE(vxp::testing::set_display_bits_per_pixel(16));
    HBITMAP b = HBITMAP(LoadImageA(0, file.c_str(), IMAGE_BITMAP, 0, 0, 0x2050));
    ASSERT_NE(b, 0u);
    BITMAP bm{};
    ASSERT_EQ(GetObjectW(b, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 5);
    EXPECT_EQ(bm.bmHeight, 3);
    EXPECT_EQ(bm.bmBitsPixel, 4);
    EXPECT_EQ(bm.bmWidthBytes, 4);
    // Back to 32 before the canvas is made, because a compatible bitmap takes its depth from the
    // display's context. The copy below thus converts from 4 bits to 32.
    vxp::testing::set_display_bits_per_pixel(32);

    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC src = CreateCompatibleDC(display), dst = CreateCompatibleDC(display);
    HBITMAP canvas = CreateCompatibleBitmap(display, 8, 8);
    HGDIOBJ old_src = SelectObject(src, b), old_dst = SelectObject(dst, canvas);
    ASSERT_NE(old_src, 0u);
    // The target spans x -1 to 3 and y 6 to 8. On the 8 x 8 canvas that leaves columns 0 to 3,
    // showing source columns 1 to 4, and rows 6 and 7, showing source rows 0 and 1.
    EXPECT_TRUE(BitBlt(dst, -1, 6, 5, 3, src, 0, 0, SRCCOPY));  // cut at the left and bottom
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x < 4 && y >= 6;
            EXPECT_EQ(GetPixel(dst, x, y), inside ? quarter_colour(x + 1, y - 6) : 0u) << x << "," << y;
        }
    // The earlier bitmaps go back first, since a bitmap still selected into a context cannot be
    // deleted and the last check expects the deletion to succeed.
    SelectObject(src, old_src);
    SelectObject(dst, old_dst);
    DeleteObject(canvas);
    DeleteDC(src);
    DeleteDC(dst);
    DeleteDC(display);
    EXPECT_TRUE(DeleteObject(b));
}

TEST_F(PictureCalls, APatternBrushKeepsItsPatternAndTilesFromTheOrigin) {
    const std::string file = dir_.path("q.bmp");
    vxtest::write_file(file, quarter_file(3, 2));
    HBITMAP b = HBITMAP(LoadImageA(0, file.c_str(), IMAGE_BITMAP, 0, 0, 0x2050));
    HBRUSH brush = CreatePatternBrush(b);
    ASSERT_NE(brush, 0u);
    // Deleted before the brush is ever used, so the tiles below can only come from what the brush
    // keeps itself.
    DeleteObject(b);
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(display);
    HBITMAP canvas = CreateCompatibleBitmap(display, 12, 9);
    HGDIOBJ old = SelectObject(dc, canvas);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    // With no pen the rectangle's fill stops one pixel earlier at the right and bottom: 4, 1, 13,
    // 10 fills x 4 to 11 and y 1 to 8, just up to the canvas edges.
    HGDIOBJ old_pen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 4, 1, 13, 10);
    // The pattern is counted from the canvas origin, not from the rectangle's corner: pixel (4, 1)
    // shows pattern pixel (1, 1), entry 3, where tiling from the corner would give entry 0.
    for (int y = 1; y < 9; ++y)
        for (int x = 4; x < 12; ++x) EXPECT_EQ(GetPixel(dc, x, y), quarter_colour(x % 3, y % 2));
    SelectObject(dc, old_pen);
    SelectObject(dc, old_brush);
    SelectObject(dc, old);
    DeleteObject(brush);
    DeleteObject(canvas);
    DeleteDC(dc);
    DeleteDC(display);
}

TEST_F(PictureCalls, LoadersRefuseWhatIsNoFileOfTheirKind) {
    const std::string bmp = dir_.path("q.bmp");
    vxtest::write_file(bmp, quarter_file(2, 2));
    EXPECT_EQ(LoadImageA(0, bmp.c_str(), IMAGE_BITMAP, 0, 0, 0), 0u) << "not from a file";
    EXPECT_EQ(LoadImageA(0, dir_.path("").c_str(), IMAGE_BITMAP, 0, 0, 0x10), 0u) << "a folder";
    EXPECT_EQ(LoadImageA(0, bmp.c_str(), IMAGE_ICON, 32, 32, 0x10), 0u) << "a bitmap as an icon";
    EXPECT_EQ(LoadImageA(0, nullptr, IMAGE_BITMAP, 0, 0, 0x10), 0u);
    EXPECT_EQ(ImageList_LoadImageA(0, bmp.c_str(), -4, 0, CLR_NONE, IMAGE_BITMAP, 0x10), 0u);  // width 0 loads: see below
    // Null handles are refused with FALSE by both icon calls.
    EXPECT_FALSE(DrawIconEx(0, 0, 0, 0, 0, 0, 0, 0, DI_NORMAL));
    EXPECT_FALSE(DestroyIcon(0));
    EXPECT_EQ(GetSystemMetrics(SM_CXICON), 32);
    EXPECT_EQ(GetSystemMetrics(SM_CYICON), 32);
}

TEST_F(PictureCalls, AnImageListIsCutIntoWholeImagesAndDrawsOnlyThose) {
    const std::string file = dir_.path("strip.bmp");
    vxtest::write_file(file, quarter_file(11, 2));
    HIMAGELIST list = ImageList_LoadImageA(0, file.c_str(), 4, 0, CLR_NONE, IMAGE_BITMAP, 0x10);
    ASSERT_NE(list, 0u);
    // 11 columns cut into images 4 wide give two whole ones; the 3 columns left over belong to no
    // image.
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(display);
    HBITMAP canvas = CreateCompatibleBitmap(display, 6, 3);
    HGDIOBJ old = SelectObject(dc, canvas);
    // Index 2 is the first past the end. Both refused draws come before the good one, so the pixel
    // check also shows that they painted nothing.
    EXPECT_FALSE(ImageList_Draw(list, 2, dc, 0, 0, ILD_TRANSPARENT));
    EXPECT_FALSE(ImageList_Draw(list, -1, dc, 0, 0, ILD_TRANSPARENT));
    EXPECT_TRUE(ImageList_Draw(list, 1, dc, 1, 1, ILD_TRANSPARENT));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {
            // Image 1 begins at strip column 4, hence the + 4: canvas pixel (1, 1) shows strip
            // pixel (4, 0).
            const bool inside = x >= 1 && x < 5 && y >= 1;
            EXPECT_EQ(GetPixel(dc, x, y), inside ? quarter_colour(x - 1 + 4, y - 1) : 0u);
        }
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    DeleteDC(display);
    EXPECT_TRUE(ImageList_Destroy(list));
    // The first call ended the list, so its handle is refused the second time.
    EXPECT_FALSE(ImageList_Destroy(list));
}

// As the exports' edge cases say: a 10 x 20 bitmap at (5, 5) covers exactly
// x 5 to 14 and y 5 to 24, and the canvas edge cuts what lies beyond.
TEST_F(PictureCalls, ImageDrawBitmapCopiesTheFileAtItsOwnSize) {
    const std::string file = dir_.path("q.bmp");
    // At y = 5 the 20 rows would reach y = 24, but the canvas ends at 21, so the last three rows
    // are cut off.
    vxtest::write_file(file, quarter_file(10, 20));
    ASSERT_NE(BeginImage(20, 22, 0x00808080), 0);
    ImageDrawBitmap(file.c_str(), 5, 5);
    for (int y = 0; y < 22; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 5 && x <= 14 && y >= 5;
            EXPECT_EQ(uint32_t(GetPixelEx(x, y)), inside ? quarter_colour(x - 5, y - 5) : 0x808080u);
        }
    ImageDrawBitmap(dir_.path("missing.bmp").c_str(), 0, 0);  // draws nothing
    // (0, 0) lies outside the picture drawn before, so it still has the ground colour unless the
    // missing file painted something.
    EXPECT_EQ(uint32_t(GetPixelEx(0, 0)), 0x808080u);
    EndImage(nullptr);
}

// 32-bit strips: an image whose fourth bytes are not all 0 is blended by
// them onto the canvas and its mask colour plays no part; an image whose
// alpha is 0 throughout is drawn and masked as any other. Only a layout
// whose colours sit in their usual places has alpha. A width of 0 makes
// square images.
TEST_F(PictureCalls, ImageListsOfThirtyTwoBitStripsAndOfWidthZero) {
    // Two 1x1 images: white with alpha 0, then white with alpha 51.
    auto strip = [](uint32_t header, std::vector<uint32_t> masks) {
        BmpLayout s;
        s.width = 2, s.height = 1, s.bits = 32, s.header_size = header;
        // Compression 3 tells a reader that the colour positions come from the masks. Without
        // masks both fields keep the layout's defaults.
        if (!masks.empty()) s.compression = 3, s.masks = masks;
        s.pixels = {0xFF, 0xFF, 0xFF, 0, 0xFF, 0xFF, 0xFF, 51};
        return s;
    };
    // Multiplied by 204 / 255 these channels are 25.6, 51.2 and 102.4, which round to the 26, 51
    // and 102 added below.
    const COLORREF under = RGB(0x20, 0x40, 0x80);
    // 0xFF * 51 / 255 rounded down, plus the canvas times 204 / 255 rounded.
    const COLORREF blended = RGB(51 + 26, 51 + 51, 51 + 102);
    struct Case {
        const char *name;
        BmpLayout layout;
        COLORREF mask;
        COLORREF first, second;
    };
    // The white mask removes the first image, whose alpha is 0, but not the second, which is
    // blended. The last case swaps the red and green fields; white looks the same either way, so
    // its result shows only whether the fourth byte was used.
    const Case cases[] = {
        {"no bit fields, no mask", strip(40, {}), CLR_NONE, RGB(255, 255, 255), blended},
        {"no bit fields, white masked", strip(40, {}), RGB(255, 255, 255), under, blended},
        {"usual fields and alpha", strip(124, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}), RGB(255, 255, 255), under,
         blended},
        {"other fields: no alpha", strip(124, {0xFF00, 0xFF0000, 0xFF, 0xFF000000}), CLR_NONE, RGB(255, 255, 255),
         RGB(255, 255, 255)},
    };
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(display);
    HBITMAP canvas = CreateCompatibleBitmap(display, 2, 1);
    HGDIOBJ old = SelectObject(dc, canvas);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = dir_.path("strip32.bmp");
        vxtest::write_file(file, vxtest::build_bmp(c.layout));
        HIMAGELIST list = ImageList_LoadImageA(0, file.c_str(), 1, 0, c.mask, IMAGE_BITMAP, 0x2010);
        ASSERT_NE(list, 0u);
        // Both pixels are painted afresh, because the case before has drawn over them and blending
        // depends on what lies beneath.
        SetPixel(dc, 0, 0, under);
        SetPixel(dc, 1, 0, under);
        EXPECT_TRUE(ImageList_Draw(list, 0, dc, 0, 0, ILD_TRANSPARENT));
        EXPECT_TRUE(ImageList_Draw(list, 1, dc, 1, 0, ILD_TRANSPARENT));
        EXPECT_EQ(GetPixel(dc, 0, 0), c.first);
        EXPECT_EQ(GetPixel(dc, 1, 0), c.second);
        ImageList_Destroy(list);
    }
    SelectObject(dc, old);
    DeleteObject(canvas);
    DeleteDC(dc);
    DeleteDC(display);

    const std::string file = dir_.path("square.bmp");
    vxtest::write_file(file, quarter_file(11, 2));
    // Width 0 takes the strip's height of 2, and 11 / 2 gives five whole images with one column
    // left over. A negative width, tried last, is refused.
    HIMAGELIST list = ImageList_LoadImageA(0, file.c_str(), 0, 0, CLR_NONE, IMAGE_BITMAP, 0x2010);
    ASSERT_NE(list, 0u);
    EXPECT_EQ(ImageList_GetImageCount(list), 5);  // 2 wide, as the strip is tall
    ImageList_Destroy(list);
    EXPECT_EQ(ImageList_LoadImageA(0, file.c_str(), -1, 0, CLR_NONE, IMAGE_BITMAP, 0x2010), 0u);
}
