// The platform's core: object table, device contexts, bitmaps and their DIB
// export, files, memory and strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "test_support.h"
#include "vxp/platform.h"
#include "vxp/testing.h"

namespace {

// Calls the platform's GDI, file, memory and string functions directly and compares return values,
// pixels and bytes with literals. Each test runs between two calls of vxp::testing::reset(), since
// several change state outside their own handles: the display depth, an armed call failure, the
// recording. The drawing tests share one path: a display DC gives the depth, a bitmap of that
// depth is selected into a memory DC, pixels are set and read back, and the old bitmap is selected
// again before anything is deleted. The file tests follow one handle from creation to close.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override { vxp::testing::reset(); }
    void TearDown() override { vxp::testing::reset(); }
};

TEST_F(PlatformTest, NewMemoryDcHoldsAOnePixelMonochromeBitmap) {
    HDC dc = CreateCompatibleDC(0);
    ASSERT_NE(dc, 0u);
    HGDIOBJ held = GetCurrentObject(dc, OBJ_BITMAP);
    BITMAP bm{};
    // GetObjectW returns the number of bytes it filled in, so a full BITMAP is the sign of
    // success.
    ASSERT_EQ(GetObjectW(held, sizeof bm, &bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    EXPECT_EQ(bm.bmPlanes, 1);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetBkColor(dc), 0x00FFFFFFu);
    EXPECT_EQ(GetTextColor(dc), 0u);
    EXPECT_EQ(GetPolyFillMode(dc), ALTERNATE);
    // The start value is deliberately not zero, so the two checks below show that the call wrote
    // the origin into p.
    POINT p{9, 9};
    ASSERT_TRUE(GetCurrentPositionEx(dc, &p));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc)) << "a deleted handle names nothing";
}

TEST_F(PlatformTest, SelectingReturnsThePreviousObjectOfThatKind) {
    // Counted before the first handle is made. The comparison at the end then also shows that the
    // refused selections and deletions in between leave no object behind.
    int base = vxp::testing::live_gdi_objects();
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(display);
    HBRUSH red = CreateSolidBrush(0xFF);
    EXPECT_EQ(SelectObject(dc, red), GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(DeleteObject(red)) << "a selected object is not deleted";
    // Selecting another brush is what releases red. The same DeleteObject call that failed above
    // succeeds after it.
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_BRUSH)), red);
    EXPECT_TRUE(DeleteObject(red));
    EXPECT_EQ(SelectObject(dc, red), 0u) << "a deleted brush cannot be selected";
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_PEN))) << "deleting a stock object is ignored";
    EXPECT_NE(GetObjectType(GetStockObject(BLACK_PEN)), 0u);

    HBITMAP bmp = CreateCompatibleBitmap(display, 4, 4);
    HDC other = CreateCompatibleDC(display);
    // The old handle is the bitmap the DC was created with. It has to go back in before bmp can be
    // deleted, because a selected object refuses deletion.
    HGDIOBJ old = SelectObject(dc, bmp);
    EXPECT_NE(old, 0u);
    EXPECT_EQ(SelectObject(other, bmp), 0u) << "a bitmap is in one DC at a time";
    EXPECT_EQ(SelectObject(display, bmp), 0u) << "bitmaps go only into memory DCs";
    EXPECT_EQ(SelectObject(dc, old), bmp);
    EXPECT_TRUE(DeleteObject(bmp));
    for (HDC d : {dc, other, display}) DeleteDC(d);
    EXPECT_EQ(vxp::testing::live_gdi_objects(), base);
}

// Zero is the failure value of these setters, and a refused value must leave the state alone.
// After 0 and 17, which lie either side of the valid range 1 to 16, the next SetROP2 still returns
// R2_XORPEN. The map mode is checked the same way: 9 is refused and MM_ANISOTROPIC comes back
// afterwards.
TEST_F(PlatformTest, StateSettersReturnThePreviousValueAndRefuseOthers) {
    HDC dc = CreateCompatibleDC(0);
    EXPECT_EQ(SetROP2(dc, R2_XORPEN), R2_COPYPEN);
    EXPECT_EQ(SetROP2(dc, 0), 0);
    EXPECT_EQ(SetROP2(dc, 17), 0);
    EXPECT_EQ(SetROP2(dc, R2_COPYPEN), R2_XORPEN);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, 3), 0);
    EXPECT_EQ(SetPolyFillMode(dc, WINDING), ALTERNATE);
    EXPECT_EQ(SetMapMode(dc, MM_ANISOTROPIC), MM_TEXT);
    EXPECT_EQ(SetMapMode(dc, 9), 0);
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_ANISOTROPIC);
    EXPECT_EQ(SetROP2(0xDEAD, R2_BLACK), 0);
    DeleteDC(dc);
}

// A 2 x 2 bitmap of known colours exported at every DIB depth.
TEST_F(PlatformTest, GetDIBitsConvertsToEveryDepth) {
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    HDC dc = CreateCompatibleDC(display);
    // Made compatible with the display, not with dc: a new memory DC still holds its monochrome
    // bitmap, and a bitmap made to match that could not hold red and blue.
    HBITMAP bmp = CreateCompatibleBitmap(display, 2, 2);
    HGDIOBJ old = SelectObject(dc, bmp);
    SetPixelV(dc, 0, 0, 0x000000FF);  // red, top left
    SetPixelV(dc, 1, 0, 0x00FFFFFF);
    SetPixelV(dc, 0, 1, 0x00000000);
    SetPixelV(dc, 1, 1, 0x00FF0000);  // blue, bottom right

    struct Case {
        WORD bits;
        std::vector<uint8_t> rows;  // bottom row first, padded to 4 bytes
    };
    // Pixels are stored blue first, so red is 0, 0, 255. At 16 bits each channel has five bits:
    // blue is 0x001F and red 0x7C00, low byte first. At 4 bits the left pixel takes the high half
    // of the byte, so red 9 and white 15 give 0x9F. At 1 bit the left pixel is the top bit, so red
    // as black and white as 1 give 0x40. At 24 bits a row is six bytes of colour and two of
    // padding.
    const Case cases[] = {
        {32, {0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 255, 255, 255, 0}},
        {24, {0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0}},
        {16, {0x00, 0x00, 0x1F, 0x00, 0x00, 0x7C, 0xFF, 0x7F}},
        {8, {0, 15, 0, 0, 190, 225, 0, 0}},  // black, blue; red, white (the colour cube)
        {4, {0x0C, 0, 0, 0, 0x9F, 0, 0, 0}},
        {1, {0x00, 0, 0, 0, 0x40, 0, 0, 0}},  // nearest of black and white
    };
    for (const Case &c : cases) {
        // BITMAPINFO declares a single colour entry, but an 8-bit export writes 256 of them behind
        // the header, so the block is sized for the largest table.
        std::vector<uint8_t> info_block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD), 0);
        auto *info = reinterpret_cast<BITMAPINFO *>(info_block.data());
        info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info->bmiHeader.biWidth = 2;
        info->bmiHeader.biHeight = 2;
        info->bmiHeader.biPlanes = 1;
        info->bmiHeader.biBitCount = c.bits;
        // Filled with a value no expected row contains, so padding bytes that the export fails to
        // clear show up as a mismatch.
        std::vector<uint8_t> bits(c.rows.size(), 0xEE);
        ASSERT_EQ(GetDIBits(dc, bmp, 0, 2, bits.data(), info, DIB_RGB_COLORS), 2) << c.bits;
        EXPECT_EQ(bits, c.rows) << c.bits << " bits";
        // Only depths up to 8 bits have a colour table. Its last entry is at 2 to the power of the
        // depth, minus 1: 1, 15 or 255.
        if (c.bits <= 8) {
            const RGBQUAD &first = info->bmiColors[0];
            const RGBQUAD &last = info->bmiColors[(1 << c.bits) - 1];
            EXPECT_EQ(first.rgbRed + first.rgbGreen + first.rgbBlue, 0) << "table starts black";
            EXPECT_EQ(last.rgbRed + last.rgbGreen + last.rgbBlue, 3 * 255) << "and ends white";
        }
    }
    SelectObject(dc, old);
    DeleteObject(bmp);
    DeleteDC(dc);
    DeleteDC(display);
}

TEST_F(PlatformTest, LowDepthDisplaysStoreTheNearestColour) {
    struct Case {
        int bits;
        COLORREF in, out;
    };
    // COLORREF keeps red in the low byte. At 16 bits, 0x123456 has red 0x56, which keeps its top
    // five bits (10) and widens back to 10 * 8 + 10 / 4 = 82, or 0x52. Green 0x34 has six bits and
    // survives, and blue 0x12 drops to 0x10. This differs from the 16-bit DIB export, which gives
    // green five bits. At 1 bit, 0xC0C0C0 is nearer to white than to black.
    for (const Case &c : {Case{16, 0x00123456, 0x00103452}, Case{8, 0x00FE0000, 0x00FF0000},
                          Case{4, 0x00808080, 0x00808080}, Case{1, 0x00C0C0C0, 0x00FFFFFF},
                          Case{24, 0x00123456, 0x00123456}}) {
        // The depth is set before the display DC is created, and both the DC and the bitmap made
        // from it then use that depth.
        ASSERT_TRUE(vxp::testing::set_display_bits_per_pixel(c.bits));
        HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
        EXPECT_EQ(GetDeviceCaps(display, BITSPIXEL), c.bits);
        HDC dc = CreateCompatibleDC(display);
        HBITMAP bmp = CreateCompatibleBitmap(display, 3, 3);
        HGDIOBJ old = SelectObject(dc, bmp);
        ASSERT_NE(old, 0u) << c.bits;
        SetPixelV(dc, 1, 1, c.in);
        EXPECT_EQ(GetPixel(dc, 1, 1), c.out) << c.bits << " bits";
        // Column 3 is the first one outside a bitmap three pixels wide.
        EXPECT_EQ(GetPixel(dc, 3, 1), CLR_INVALID);
        SelectObject(dc, old);
        DeleteObject(bmp);
        DeleteDC(dc);
        DeleteDC(display);
    }
    EXPECT_FALSE(vxp::testing::set_display_bits_per_pixel(7));
}

TEST_F(PlatformTest, BitmapsThePlatformCannotHoldAreRefused) {
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    // There are two limits. A side may be at most 32767, and the area is limited too: 16385 is a
    // valid side, but 16385 x 16385 is 268468225 pixels, just over 2 to the power of 28, and is
    // refused.
    for (auto [w, h] : {std::pair{-1, 5}, {5, -1}, {32768, 1}, {1, 32768}, {16385, 16385}})
        EXPECT_EQ(CreateCompatibleBitmap(display, w, h), 0u) << w << "x" << h;
    HBITMAP biggest_side = CreateCompatibleBitmap(display, 32767, 1);
    EXPECT_NE(biggest_side, 0u);
    DeleteObject(biggest_side);
    DeleteDC(display);
}

TEST_F(PlatformTest, FilesFollowTheirCreationFlags) {
    vxtest::ScratchDir dir;
    std::string name = dir.path("f.bin");
    EXPECT_EQ(CreateFileA(name.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, 0),
              INVALID_HANDLE_VALUE);
    // The share mode is 0, so while h is open even a reader that offers to share is turned away.
    HANDLE h = CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, 0);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_EQ(CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0),
              INVALID_HANDLE_VALUE)
        << "no sharing while open";
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
    EXPECT_EQ(n, 11u);
    EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
    // Zero-filled so that the five bytes read from offset 6 end in a terminator. Asking for 16
    // bytes with 5 left is a short read that still succeeds.
    char buf[16] = {};
    ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(n, 5u);
    EXPECT_STREQ(buf, "world");
    EXPECT_EQ(GetFileSize(h, nullptr), 11u);
    EXPECT_TRUE(CloseHandle(h));
    EXPECT_FALSE(CloseHandle(h));
    EXPECT_FALSE(WriteFile(h, "x", 1, &n, nullptr));

    EXPECT_EQ(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, 0),
              INVALID_HANDLE_VALUE);
    HANDLE r = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    HANDLE r2 = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, 0);
    EXPECT_NE(r, INVALID_HANDLE_VALUE);
    EXPECT_NE(r2, INVALID_HANDLE_VALUE) << "readers that share reading may open it twice";
    EXPECT_FALSE(WriteFile(r, "x", 1, &n, nullptr)) << "opened for reading only";
    CloseHandle(r);
    CloseHandle(r2);

    // CREATE_ALWAYS would create a missing file, so these fail because of the name itself: none,
    // an empty one, and a directory.
    for (const char *bad : {static_cast<const char *>(nullptr), "", "/"})
        EXPECT_EQ(CreateFileA(bad, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, 0), INVALID_HANDLE_VALUE);
}

// Writes may be gathered before they reach the file, but never so that a
// reader, a seek, a size query or a later open misses them.
TEST_F(PlatformTest, WrittenBytesAreThereForEveryoneWhoLooks) {
    vxtest::ScratchDir dir;
    std::string name = dir.path("w.bin");
    // Both handles need both flags, since each open must allow the access the other handle has: w
    // writes while r reads.
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
    HANDLE w = CreateFileA(name.c_str(), GENERIC_WRITE, share, nullptr, CREATE_ALWAYS, 0, 0);
    HANDLE r = CreateFileA(name.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, 0);
    ASSERT_NE(w, INVALID_HANDLE_VALUE);
    ASSERT_NE(r, INVALID_HANDLE_VALUE);
    DWORD n = 0;
    ASSERT_TRUE(WriteFile(w, "abc", 3, &n, nullptr));
    EXPECT_EQ(n, 3u);
    char got[4] = {};
    ASSERT_TRUE(ReadFile(r, got, 3, &n, nullptr));
    EXPECT_STREQ(got, "abc");
    EXPECT_EQ(GetFileSize(w, nullptr), 3u);

    // Three megabytes, written as a small piece and a very large one, to cover both sizes of write
    // after the first three bytes.
    std::vector<uint8_t> big(3u << 20);
    // Since 7 is odd, the pattern repeats only every 256 bytes, so most shifted or swapped pieces
    // show in the comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = uint8_t(i * 7);
    ASSERT_TRUE(WriteFile(w, big.data(), 1000, &n, nullptr));
    ASSERT_TRUE(WriteFile(w, big.data() + 1000, DWORD(big.size() - 1000), &n, nullptr));
    EXPECT_TRUE(CloseHandle(w));
    CloseHandle(r);
    auto bytes = vxtest::read_file(name);
    // The size must stop the test if it is wrong, because std::equal below reads big.size() bytes
    // from offset 3 without checking the end.
    ASSERT_EQ(bytes.size(), 3 + big.size());
    EXPECT_TRUE(std::equal(big.begin(), big.end(), bytes.begin() + 3));
}

TEST_F(PlatformTest, MemoryAndStrings) {
    auto *zeroed = static_cast<unsigned char *>(LocalAlloc(LPTR, 64));
    ASSERT_NE(zeroed, nullptr);
    for (int i = 0; i < 64; ++i) ASSERT_EQ(zeroed[i], 0);
    EXPECT_EQ(LocalFree(zeroed), nullptr);
    // A request for zero bytes still gives a pointer that must be freed, and is not to be confused
    // with the null of a failed call.
    void *empty = GlobalAlloc(GMEM_FIXED, 0);
    EXPECT_NE(empty, nullptr);
    GlobalFree(empty);
    vxp::testing::fail_call("LocalAlloc");
    EXPECT_EQ(LocalAlloc(LPTR, 8), nullptr);
    void *next = LocalAlloc(LPTR, 8);
    EXPECT_NE(next, nullptr) << "only the one call fails";
    LocalFree(next);

    EXPECT_EQ(lstrlenA(nullptr), 0);
    EXPECT_EQ(lstrlenA("abc"), 3);
    char buf[4];
    // The count includes the terminator, so a buffer of 4 takes three characters.
    lstrcpynA(buf, "abcdef", sizeof buf);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(lstrcmpiA("Arial", "ARIAL"), 0);
    EXPECT_LT(lstrcmpA("a", "b"), 0);
}

TEST_F(PlatformTest, RecordingListsCallsWithTheirArguments) {
    vxp::testing::start_recording();
    HDC dc = CreateCompatibleDC(0);
    MoveToEx(dc, 3, -4, nullptr);
    DeleteDC(dc);
    auto calls = vxp::testing::stop_recording();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "CreateCompatibleDC(0)");
    // Handles are recorded as decimal numbers, and the null pointer for the old position does not
    // appear among the arguments.
    EXPECT_EQ(calls[1], "MoveToEx(" + std::to_string(dc) + ",3,-4)");
}

}  // namespace
