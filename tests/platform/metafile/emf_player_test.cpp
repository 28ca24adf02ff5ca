// Playing enhanced metafiles built here record by record: clip and state
// records stay inside the picture, the frame lands on the box, and a
// malformed record ends playback keeping what was drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "fixtures.h"
#include "metafile_builder.h"
#include "vxp/platform.h"

namespace {

namespace emr = mftest::emr;

class Emf {
public:
    Emf() { bytes_.resize(108); }
    Emf &rec(uint32_t type, std::initializer_list<int32_t> values) {
        put(type);
        put(uint32_t(8 + 4 * values.size()));
        for (int32_t v : values) put(uint32_t(v));
        ++records_;
        return *this;
    }
    Emf &raw(const std::vector<uint8_t> &b) {
        bytes_.insert(bytes_.end(), b.begin(), b.end());
        return *this;
    }
    // A 100 x 100 pixel, 100 x 100 mm reference device; frame 0.01 mm.
    std::vector<uint8_t> finish(RECT bounds, RECT frame) {
        rec(emr::EOF_, {0, 16, 20});
        std::vector<uint8_t> out = bytes_;
        const uint32_t head[27] = {1, 108, uint32_t(bounds.left), uint32_t(bounds.top), uint32_t(bounds.right),
                                   uint32_t(bounds.bottom), uint32_t(frame.left), uint32_t(frame.top),
                                   uint32_t(frame.right), uint32_t(frame.bottom), ENHMETA_SIGNATURE, 0x10000,
                                   uint32_t(out.size()), records_ + 1, 4, 0, 0, 0, 100, 100, 100, 100};
        std::memcpy(out.data(), head, sizeof head);
        return out;
    }

private:
    void put(uint32_t v) {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        bytes_.insert(bytes_.end(), b, b + 4);
    }
    std::vector<uint8_t> bytes_;
    uint32_t records_ = 0;
};

constexpr int32_t kStock = int32_t(0x80000000u);

using mftest::Surface;

HENHMETAFILE load(const std::vector<uint8_t> &bytes, const char *path) {
    FILE *f = fopen(path, "wb");
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    return GetEnhMetaFileA(path);
}

class EmfPlayer : public PlatformCalls {};

TEST_F(EmfPlayer, ClipAndStateRecordsStayInsideThePicture) {
    Emf e;
    e.rec(emr::SAVEDC, {})                                   // SaveDC
        .rec(emr::INTERSECTCLIPRECT, {10, 10, 50, 50})                  // IntersectClipRect
        .rec(emr::CREATEBRUSHINDIRECT, {1, BS_SOLID, 0x0000FF, 0})        // a red brush in slot 1
        .rec(emr::SELECTOBJECT, {1})
        .rec(emr::SELECTOBJECT, {kStock | NULL_PEN})
        .rec(emr::RECTANGLE, {0, 0, 99, 99})                    // Rectangle, cut by the clip
        .rec(emr::RESTOREDC, {-1})                              // RestoreDC
        .rec(emr::RECTANGLE, {60, 60, 70, 70});                 // default pen and brush again
    HENHMETAFILE m = load(e.finish({0, 0, 99, 99}, {0, 0, 9900, 9900}), file("player_1.emf").c_str());
    ASSERT_NE(m, 0u);
    Surface s;
    const HGDIOBJ brush = GetCurrentObject(s.dc, OBJ_BRUSH);
    const RECT box{0, 0, 99, 99};
    EXPECT_TRUE(PlayEnhMetaFile(s.dc, m, &box));
    EXPECT_EQ(GetPixel(s.dc, 30, 30), 0x0000FFu);
    EXPECT_EQ(GetPixel(s.dc, 5, 5), 0xFF0000u) << "outside the picture's clip";
    EXPECT_EQ(GetPixel(s.dc, 55, 30), 0xFF0000u);
    EXPECT_EQ(GetPixel(s.dc, 60, 65), 0x000000u) << "the default pen after RestoreDC";
    EXPECT_EQ(GetPixel(s.dc, 65, 65), 0xFFFFFFu) << "the default brush after RestoreDC";
    // The context is as it was, and its clip is still none.
    EXPECT_EQ(GetCurrentObject(s.dc, OBJ_BRUSH), brush);
    EXPECT_EQ(GetMapMode(s.dc), MM_TEXT);
    EXPECT_EQ(GetGraphicsMode(s.dc), GM_COMPATIBLE);
    HRGN r = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(GetClipRgn(s.dc, r), 0);
    DeleteObject(r);
    EXPECT_TRUE(DeleteEnhMetaFile(m));
}

TEST_F(EmfPlayer, TheFrameLandsOnTheBoxThroughTheMetafilesMapping) {
    Emf e;
    // Logical units of a tenth: a window of 1000 onto a viewport of 100 pixels.
    e.rec(emr::SETMAPMODE, {MM_ANISOTROPIC})
        .rec(emr::SETWINDOWEXTEX, {1000, 1000})
        .rec(emr::SETVIEWPORTEXTEX, {100, 100})
        .rec(emr::SELECTOBJECT, {kStock | BLACK_BRUSH})
        .rec(emr::SELECTOBJECT, {kStock | NULL_PEN})
        .rec(emr::RECTANGLE, {0, 0, 500, 500});
    HENHMETAFILE m = load(e.finish({0, 0, 99, 99}, {0, 0, 9900, 9900}), file("player_2.emf").c_str());
    ASSERT_NE(m, 0u);
    Surface s;
    // The picture's 100 pixels onto a box of 50 at (20, 40): the rectangle
    // covers a quarter of it.
    const RECT box{20, 40, 70, 90};
    PlayEnhMetaFile(s.dc, m, &box);
    EXPECT_EQ(GetPixel(s.dc, 21, 41), 0u);
    EXPECT_EQ(GetPixel(s.dc, 43, 63), 0u);
    EXPECT_EQ(GetPixel(s.dc, 47, 67), 0xFF0000u);
    EXPECT_EQ(GetPixel(s.dc, 19, 41), 0xFF0000u);
    DeleteEnhMetaFile(m);
}

TEST_F(EmfPlayer, AMalformedRecordEndsPlaybackKeepingWhatWasDrawn) {
    Emf e;
    e.rec(emr::SELECTOBJECT, {kStock | BLACK_BRUSH}).rec(emr::RECTANGLE, {0, 0, 20, 20});
    e.raw({70, 0, 0, 0, 10, 0, 0, 0, 0, 0});  // a comment of 10 bytes: not a multiple of 4
    e.rec(emr::RECTANGLE, {50, 50, 70, 70});
    HENHMETAFILE m = load(e.finish({0, 0, 99, 99}, {0, 0, 9900, 9900}), file("player_3.emf").c_str());
    ASSERT_NE(m, 0u);
    Surface s;
    const RECT box{0, 0, 99, 99};
    PlayEnhMetaFile(s.dc, m, &box);
    EXPECT_EQ(GetPixel(s.dc, 10, 10), 0u);
    EXPECT_EQ(GetPixel(s.dc, 60, 60), 0xFF0000u);
    DeleteEnhMetaFile(m);
}

TEST_F(EmfPlayer, HeadersThatLieAreRefused) {
    Emf e;
    e.rec(emr::RECTANGLE, {0, 0, 20, 20});
    std::vector<uint8_t> b = e.finish({0, 0, 99, 99}, {0, 0, 9900, 9900});
    std::vector<uint8_t> longer = b, bad_sig = b;
    const uint32_t more = uint32_t(b.size() + 4), sig = 0x12345678;
    std::memcpy(longer.data() + 48, &more, 4);
    std::memcpy(bad_sig.data() + 40, &sig, 4);
    EXPECT_EQ(load(longer, file("player_4.emf").c_str()), 0u) << "nBytes past the file";
    EXPECT_EQ(load(bad_sig, file("player_5.emf").c_str()), 0u);
    EXPECT_EQ(load(std::vector<uint8_t>(b.begin(), b.begin() + 80), file("player_6.emf").c_str()), 0u);
}

// A CREATEDIBPATTERNBRUSHPT (or CREATEMONOBRUSH) record for slot 1 whose DIB
// is a 2 x 2 info header, its colour table and its bottom-up rows.
std::vector<int32_t> pattern_brush_record(uint32_t type, int bits, const std::vector<uint32_t> &colors,
                                          const std::vector<uint32_t> &rows) {
    const int32_t cb_bmi = int32_t(40 + 4 * colors.size()), cb_bits = int32_t(4 * rows.size());
    std::vector<int32_t> v = {int32_t(type), 32 + cb_bmi + cb_bits, 1, 0, 32, cb_bmi, 32 + cb_bmi, cb_bits,
                              40, 2, 2, 1 | (bits << 16), 0, 0, 0, 0, int32_t(colors.size()), 0};
    for (uint32_t c : colors) v.push_back(int32_t(c));
    for (uint32_t r : rows) v.push_back(int32_t(r));
    return v;
}

std::vector<uint8_t> as_bytes(const std::vector<int32_t> &words) {
    std::vector<uint8_t> b(words.size() * 4);
    std::memcpy(b.data(), words.data(), b.size());
    return b;
}

TEST_F(EmfPlayer, DibPatternBrushesTileFromTheDeviceOrigin) {
    // Rows bottom up, pixels as blue, green, red: the top row is red, green;
    // the bottom row white, black.
    const auto brush = pattern_brush_record(94, 32, {}, {0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00});
    Emf e;
    e.raw(as_bytes(brush)).rec(emr::SELECTOBJECT, {1}).rec(emr::SELECTOBJECT, {kStock | NULL_PEN}).rec(emr::RECTANGLE, {10, 10, 31, 31});
    HENHMETAFILE m = load(e.finish({0, 0, 99, 99}, {0, 0, 9900, 9900}), file("player_7.emf").c_str());
    ASSERT_NE(m, 0u);
    Surface s;
    const RECT box{0, 0, 99, 99};
    EXPECT_TRUE(PlayEnhMetaFile(s.dc, m, &box));
    EXPECT_EQ(GetPixel(s.dc, 10, 10), 0x0000FFu);
    EXPECT_EQ(GetPixel(s.dc, 11, 10), 0x00FF00u);
    EXPECT_EQ(GetPixel(s.dc, 12, 11), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(s.dc, 13, 11), 0x000000u);
    EXPECT_EQ(GetPixel(s.dc, 29, 29), 0x000000u);
    EXPECT_EQ(GetPixel(s.dc, 40, 40), 0xFF0000u) << "outside the rectangle";
    DeleteEnhMetaFile(m);
}

TEST_F(EmfPlayer, MonochromeBrushesKeepTheirColourTable) {
    // One bit a pixel, rows of 4 bytes: set bits on the top row's left pixel
    // and the bottom row's right one; clear bits red, set bits green.
    const auto brush = pattern_brush_record(93, 1, {0xFF0000, 0x00FF00}, {0x40, 0x80});
    Emf e;
    e.rec(emr::SETTEXTCOLOR, {0x000000})   // SetTextColor and SetBkColor play no part
        .rec(emr::SETBKCOLOR, {0xFFFFFF})
        .raw(as_bytes(brush))
        .rec(emr::SELECTOBJECT, {1})
        .rec(emr::SELECTOBJECT, {kStock | NULL_PEN})
        .rec(emr::RECTANGLE, {10, 10, 31, 31});
    HENHMETAFILE m = load(e.finish({0, 0, 99, 99}, {0, 0, 9900, 9900}), file("player_8.emf").c_str());
    ASSERT_NE(m, 0u);
    Surface s;
    const RECT box{0, 0, 99, 99};
    EXPECT_TRUE(PlayEnhMetaFile(s.dc, m, &box));
    EXPECT_EQ(GetPixel(s.dc, 10, 10), 0x00FF00u);
    EXPECT_EQ(GetPixel(s.dc, 11, 10), 0x0000FFu);
    EXPECT_EQ(GetPixel(s.dc, 10, 11), 0x0000FFu);
    EXPECT_EQ(GetPixel(s.dc, 11, 11), 0x00FF00u);
    DeleteEnhMetaFile(m);
}

TEST_F(EmfPlayer, PatternBrushRecordsThatLieEndPlaybackOrPaintNothing) {
    const auto good = pattern_brush_record(94, 32, {}, {0, 0, 0, 0});
    struct Case {
        const char *what;
        size_t word;
        int32_t value;
        bool ends;  // the record ends playback, or its brush paints nothing
    } cases[] = {
        {"the bits past the record", 6, 0x7FFFFFF0, true},
        {"the bits longer than the record", 7, 1000, true},
        {"the header past the record", 4, -8, true},
        {"a header too short", 5, 8, false},
        {"a header the reader does not know", 8, 7, false},
        {"a width beyond the bits", 9, 1 << 20, false},
    };
    for (const Case &c : cases) {
        std::vector<int32_t> brush = good;
        brush[c.word] = c.value;
        Emf e;
        e.rec(emr::SELECTOBJECT, {kStock | BLACK_BRUSH}).rec(emr::SELECTOBJECT, {kStock | NULL_PEN}).rec(emr::RECTANGLE, {0, 0, 21, 21});
        e.raw(as_bytes(brush)).rec(emr::SELECTOBJECT, {1}).rec(emr::RECTANGLE, {50, 50, 71, 71});
        e.rec(emr::SELECTOBJECT, {kStock | BLACK_BRUSH}).rec(emr::RECTANGLE, {80, 80, 91, 91});
        HENHMETAFILE m = load(e.finish({0, 0, 99, 99}, {0, 0, 9900, 9900}), file("player_9.emf").c_str());
        ASSERT_NE(m, 0u) << c.what;
        Surface s;
        const RECT box{0, 0, 99, 99};
        PlayEnhMetaFile(s.dc, m, &box);
        EXPECT_EQ(GetPixel(s.dc, 10, 10), 0u) << c.what;
        EXPECT_EQ(GetPixel(s.dc, 60, 60), 0xFF0000u) << c.what;
        EXPECT_EQ(GetPixel(s.dc, 85, 85), c.ends ? 0xFF0000u : 0u) << c.what;
        DeleteEnhMetaFile(m);
    }
}

// The 2 x 2 pattern of the tests above as a packed DIB: red, green over
// white, black.
std::vector<uint8_t> packed_dib() {
    const uint32_t words[] = {40, 2, 2, 1 | (32 << 16), 0, 0, 0, 0, 0, 0, 0xFFFFFF, 0x000000, 0xFF0000, 0x00FF00};
    std::vector<uint8_t> b(sizeof words);
    std::memcpy(b.data(), words, sizeof words);
    return b;
}

void expect_pattern_at(HDC dc, int x, int y) {
    EXPECT_EQ(GetPixel(dc, x, y), 0x0000FFu);
    EXPECT_EQ(GetPixel(dc, x + 1, y), 0x00FF00u);
    EXPECT_EQ(GetPixel(dc, x, y + 1), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc, x + 1, y + 1), 0x000000u);
}

TEST_F(EmfPlayer, PackedDibsMakePatternBrushes) {
    const std::vector<uint8_t> dib = packed_dib();
    EXPECT_EQ(CreateDIBPatternBrushPt(nullptr, DIB_RGB_COLORS), HBRUSH(0));
    std::vector<uint8_t> unknown = dib;
    unknown[0] = 7;
    EXPECT_EQ(CreateDIBPatternBrushPt(unknown.data(), DIB_RGB_COLORS), HBRUSH(0));
    HBRUSH brush = CreateDIBPatternBrushPt(dib.data(), DIB_RGB_COLORS);
    ASSERT_NE(brush, HBRUSH(0));
    Surface s;
    HGDIOBJ ob = SelectObject(s.dc, brush), op = SelectObject(s.dc, GetStockObject(NULL_PEN));
    Rectangle(s.dc, 20, 20, 41, 41);
    SelectObject(s.dc, ob);
    SelectObject(s.dc, op);
    DeleteObject(brush);
    expect_pattern_at(s.dc, 30, 30);
}

using mftest::wmf_of;

TEST_F(EmfPlayer, WindowsMetafileDibPatternBrushesBecomePatternBrushes) {
    std::vector<uint16_t> brush = {0x0142, 5 /* BS_DIBPATTERNPT */, DIB_RGB_COLORS};
    const std::vector<uint8_t> dib = packed_dib();
    for (size_t i = 0; i < dib.size(); i += 2) brush.push_back(uint16_t(dib[i] | (dib[i + 1] << 8)));
    const std::vector<uint8_t> bytes = wmf_of({brush,
                                            {0x012D, 0},                    // SelectObject
                                            {0x02FA, PS_NULL, 0, 0, 0, 0},  // a null pen in slot 1
                                            {0x012D, 1},
                                            {0x041B, 100, 100, 0, 0}});     // Rectangle(0, 0, 100, 100)
    HENHMETAFILE m = SetWinMetaFileBits(UINT(bytes.size()), bytes.data(), 0, nullptr);
    ASSERT_NE(m, HENHMETAFILE(0));
    Surface s;
    const RECT box{0, 0, 99, 99};
    EXPECT_TRUE(PlayEnhMetaFile(s.dc, m, &box));
    expect_pattern_at(s.dc, 40, 40);
    DeleteEnhMetaFile(m);
}

// A 10 x 10, 32-bit DIB whose pixel in storage row r and column c has red
// 16 r and green 16 c: its header and bits.
std::vector<int32_t> graded_dib(bool top_down) {
    std::vector<int32_t> v = {40, 10, top_down ? -10 : 10, 1 | (32 << 16), 0, 0, 0, 0, 0, 0};
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) v.push_back((r * 16) << 16 | (c * 16) << 8);
    return v;
}

struct SourceBox {
    int32_t x = 0, y = 0, cx = 10, cy = 10;
};

// A STRETCHDIBITS record of the graded DIB onto (x, y, cx, cy).
std::vector<int32_t> stretch_dibits_record(int32_t x, int32_t y, int32_t cx, int32_t cy, bool top_down = false,
                                           SourceBox src = {}) {
    std::vector<int32_t> v = {81,    80 + 40 + 400, 0,  0,  -1,  -1,  x,   y,
                              src.x, src.y,         src.cx, src.cy, 80, 40, 120, 400,
                              DIB_RGB_COLORS, int32_t(SRCCOPY), cx, cy};
    const std::vector<int32_t> dib = graded_dib(top_down);
    v.insert(v.end(), dib.begin(), dib.end());
    return v;
}

// A STRETCHBLT record of the graded DIB onto (x, y, cx, cy), the source
// context untransformed.
std::vector<int32_t> stretch_blt_record(int32_t x, int32_t y, int32_t cx, int32_t cy, bool top_down, SourceBox src) {
    std::vector<int32_t> v = {77, 108 + 40 + 400, 0, 0, -1, -1, x, y, cx, cy, int32_t(SRCCOPY), src.x, src.y,
                              0x3F800000, 0, 0, 0x3F800000, 0, 0, 0, DIB_RGB_COLORS, 108, 40, 148, 400,
                              src.cx, src.cy};
    const std::vector<int32_t> dib = graded_dib(top_down);
    v.insert(v.end(), dib.begin(), dib.end());
    return v;
}

TEST_F(EmfPlayer, ShrunkenBitmapsKeepTheLastSourcePixelOfEachBlockCountedFromTheBottom) {
    enum Kind { Dibits, Blt };
    struct Case {
        const char *what;
        Kind kind;
        bool top_down;
        SourceBox src;
        int32_t cx, cy;
        int x, y;      // a destination pixel, from the record's corner
        int row, col;  // the storage row and column it shows
    } cases[] = {
        {"ten columns onto two: the fifth", Dibits, false, {}, 2, 1, 0, 0, 9, 4},
        {"ten columns onto two: the tenth", Dibits, false, {}, 2, 1, 1, 0, 9, 9},
        {"ten rows onto one: the top one", Dibits, false, {}, 1, 1, 0, 0, 9, 9},
        {"ten rows onto two: the fifth from the bottom", Dibits, false, {}, 1, 2, 0, 1, 4, 9},
        {"ten rows onto three: the third from the bottom", Dibits, false, {}, 1, 3, 0, 2, 2, 9},
        {"ten rows onto three: the seventh", Dibits, false, {}, 1, 3, 0, 1, 6, 9},
        {"ten rows onto four: the second, a block end of 2.5 rounded down", Dibits, false, {}, 1, 4, 0, 3, 1, 9},
        {"ten rows onto four: the seventh, 7.5 rounded down", Dibits, false, {}, 1, 4, 0, 1, 6, 9},
        {"a top-down DIB counts its blocks from the bottom too", Dibits, true, {}, 1, 3, 0, 2, 7, 9},
        {"a top-down DIB onto three: the top row", Dibits, true, {}, 1, 3, 0, 0, 0, 9},
        {"a top-down DIB's source y counts from its bottom", Dibits, true, {2, 2, 8, 8}, 1, 4, 0, 0, 0, 9},
        {"a blit's source y counts from the bitmap's top", Blt, false, {2, 2, 8, 8}, 1, 3, 0, 0, 7, 9},
        {"a blit from a bottom-up DIB onto three: the bottom row", Blt, false, {2, 2, 8, 8}, 1, 3, 0, 2, 2, 9},
        {"a blit from a top-down DIB onto three: the middle row", Blt, true, {2, 2, 8, 8}, 1, 3, 0, 1, 5, 9},
        {"not shrunk: one to one", Dibits, false, {}, 10, 10, 3, 2, 7, 3},
        {"enlarged: the pixel under the centre", Dibits, false, {}, 20, 20, 7, 0, 9, 3},
    };
    for (const Case &c : cases) {
        Emf e;
        e.raw(as_bytes(c.kind == Dibits ? stretch_dibits_record(30, 30, c.cx, c.cy, c.top_down, c.src)
                                        : stretch_blt_record(30, 30, c.cx, c.cy, c.top_down, c.src)));
        HENHMETAFILE m = load(e.finish({0, 0, 99, 99}, {0, 0, 9900, 9900}), file("player_10.emf").c_str());
        ASSERT_NE(m, 0u) << c.what;
        Surface s;
        const RECT box{0, 0, 99, 99};
        EXPECT_TRUE(PlayEnhMetaFile(s.dc, m, &box));
        EXPECT_EQ(GetPixel(s.dc, 30 + c.x, 30 + c.y), RGB(c.row * 16, c.col * 16, 0)) << c.what;
        DeleteEnhMetaFile(m);
    }
}

TEST_F(EmfPlayer, BlitsWithoutABitmapMixTheBrushIntoTheBoxAsAMixModeWould) {
    struct Case {
        const char *what;
        uint32_t rop;
        int32_t brush;        // a stock brush
        COLORREF want;        // over the blue surface
    } cases[] = {
        {"DSTINVERT inverts", 0x00550009, kStock | NULL_BRUSH, 0x00FFFF},
        {"BLACKNESS paints black with a null brush", 0x00000042, kStock | NULL_BRUSH, 0x000000},
        {"WHITENESS", 0x00FF0062, kStock | BLACK_BRUSH, 0xFFFFFF},
        {"PATCOPY paints the brush", 0x00F00021, kStock | BLACK_BRUSH, 0x000000},
        {"PATINVERT mixes the brush by exclusive or", 0x005A0049, kStock | WHITE_BRUSH, 0x00FFFF},
        {"SRCCOPY needs the bitmap it lacks", 0x00CC0020, kStock | BLACK_BRUSH, 0xFF0000},
    };
    for (const Case &c : cases) {
        Emf e;
        e.rec(emr::SELECTOBJECT, {c.brush}).rec(emr::BITBLT, {0, 0, -1, -1, 20, 20, 10, 10, int32_t(c.rop), 0, 0, 0x3F800000, 0, 0,
                                     0x3F800000, 0, 0, 0, 0, 0, 0, 0, 0});
        HENHMETAFILE m = load(e.finish({0, 0, 99, 99}, {0, 0, 9900, 9900}), file("player_11.emf").c_str());
        ASSERT_NE(m, 0u) << c.what;
        Surface s;
        const RECT box{0, 0, 99, 99};
        EXPECT_TRUE(PlayEnhMetaFile(s.dc, m, &box));
        EXPECT_EQ(GetPixel(s.dc, 25, 25), c.want) << c.what;
        EXPECT_EQ(GetPixel(s.dc, 30, 30), 0xFF0000u) << c.what << ": right and bottom stay outside";
        DeleteEnhMetaFile(m);
    }
}

TEST_F(EmfPlayer, DamagedTextAndFontRecordsArePassedOverOtherDamagedRecordsEndPlayback) {
    // EXTTEXTOUTW: bounds, graphics mode, scales, then the text's reference
    // point, count, string offset, options, rectangle and spacing offset.
    const std::vector<int32_t> text = {0, 0, -1, -1, GM_COMPATIBLE, 0x3F800000, 0x3F800000, 10, 10, 2, 76, 0,
                                       0, 0, -1, -1, 0, 0x00420041};
    struct Case {
        const char *what;
        uint32_t type;
        std::vector<int32_t> values;
        bool goes_on;
    } cases[] = {
        {"a font record cut to its handle", 82, {2}, true},
        {"text whose count has its top bit set", 84, text, true},
        {"text whose string lies past the record", 84, text, true},
        {"a polyline whose count reaches past the record", 4, {0, 0, 10, 10, 50, 1, 1}, false},
    };
    cases[1].values[9] = int32_t(0x80000002u);
    cases[2].values[10] = 4000;
    for (const Case &c : cases) {
        Emf f;
        f.rec(emr::SELECTOBJECT, {kStock | BLACK_BRUSH}).rec(emr::RECTANGLE, {0, 0, 20, 20});
        std::vector<int32_t> words = {int32_t(c.type), int32_t(8 + 4 * c.values.size())};
        words.insert(words.end(), c.values.begin(), c.values.end());
        f.raw(as_bytes(words)).rec(emr::RECTANGLE, {50, 50, 70, 70});
        HENHMETAFILE m = load(f.finish({0, 0, 99, 99}, {0, 0, 9900, 9900}), file("player_13.emf").c_str());
        ASSERT_NE(m, 0u) << c.what;
        Surface s;
        const RECT box{0, 0, 99, 99};
        PlayEnhMetaFile(s.dc, m, &box);
        EXPECT_EQ(GetPixel(s.dc, 10, 10), 0u) << c.what;
        EXPECT_EQ(GetPixel(s.dc, 60, 60), c.goes_on ? 0u : 0xFF0000u) << c.what;
        DeleteEnhMetaFile(m);
    }
}

TEST_F(EmfPlayer, SourceBoxesPastTheBitmapDrawOnlyWhatLiesInsideIt) {
    // Ten by ten source pixels onto as many destination pixels, the source
    // box moved two pixels left of the bitmap: its first two columns draw
    // nothing.
    {
        std::vector<int32_t> rec = stretch_dibits_record(30, 30, 10, 10);
        rec[8] = -2;
        Emf e;
        e.raw(as_bytes(rec));
        HENHMETAFILE m = load(e.finish({0, 0, 99, 99}, {0, 0, 9900, 9900}), file("player_14.emf").c_str());
        ASSERT_NE(m, 0u);
        Surface s;
        const RECT box{0, 0, 99, 99};
        EXPECT_TRUE(PlayEnhMetaFile(s.dc, m, &box));
        EXPECT_EQ(GetPixel(s.dc, 31, 35), 0xFF0000u) << "left of the bitmap";
        EXPECT_EQ(GetPixel(s.dc, 32, 39), RGB(0, 0, 0)) << "storage row 0, column 0";
        EXPECT_EQ(GetPixel(s.dc, 39, 30), RGB(9 * 16, 7 * 16, 0));
        DeleteEnhMetaFile(m);
    }
    // A BITBLT whose source context's transform moves its source box back
    // onto the bitmap: source (5, 5) offset by (-5, -5).
    {
        std::vector<int32_t> rec = stretch_dibits_record(30, 30, 10, 10);
        std::vector<int32_t> blt = {76, 100 + 440, 0, 0, -1, -1, 30, 30, 10, 10, int32_t(SRCCOPY), 5, 5,
                                    0x3F800000, 0, 0, 0x3F800000, int32_t(0xC0A00000), int32_t(0xC0A00000), 0,
                                    DIB_RGB_COLORS, 100, 40, 140, 400};
        blt.insert(blt.end(), rec.begin() + 20, rec.end());
        Emf e;
        e.raw(as_bytes(blt));
        HENHMETAFILE m = load(e.finish({0, 0, 99, 99}, {0, 0, 9900, 9900}), file("player_15.emf").c_str());
        ASSERT_NE(m, 0u);
        Surface s;
        const RECT box{0, 0, 99, 99};
        EXPECT_TRUE(PlayEnhMetaFile(s.dc, m, &box));
        EXPECT_EQ(GetPixel(s.dc, 30, 39), RGB(0, 0, 0));
        EXPECT_EQ(GetPixel(s.dc, 39, 30), RGB(9 * 16, 9 * 16, 0));
        DeleteEnhMetaFile(m);
    }
}

TEST_F(EmfPlayer, RectanglesBrushTheirTopAndLeftFrameBeforeThePenDrawsIt) {
    // Exclusive or: the white brush turns the blue surface yellow, the black
    // pen leaves what it meets. The brush covers the rectangle up to the
    // right and bottom edge the pen takes in, so the top and left frame are
    // yellow as the inside is and the right and bottom frame stay blue; under
    // a mix mode that inverts, the top and left frame are inverted twice. A
    // rectangle mapped to no width is still brushed a column wide.
    struct Case {
        int rop2;
        int right;  // logical right edge
        COLORREF left_frame, right_frame, bottom_frame, inside;
    } cases[] = {
        {R2_XORPEN, 20, 0x00FFFF, 0xFF0000, 0xFF0000, 0x00FFFF},
        {R2_NOT, 20, 0xFF0000, 0x00FFFF, 0x00FFFF, 0x00FFFF},
        {R2_COPYPEN, 20, 0x000000, 0x000000, 0x000000, 0xFFFFFF},
        {R2_XORPEN, 10, 0x00FFFF, 0x00FFFF, 0xFF0000, 0x00FFFF},
    };
    for (const Case &c : cases) {
        Emf e;
        e.rec(emr::SETROP2, {c.rop2}).rec(emr::SELECTOBJECT, {kStock | WHITE_BRUSH}).rec(emr::SELECTOBJECT, {kStock | BLACK_PEN}).rec(emr::RECTANGLE, {10, 10, c.right, 20});
        HENHMETAFILE m = load(e.finish({0, 0, 99, 99}, {0, 0, 9900, 9900}), file("player_16.emf").c_str());
        ASSERT_NE(m, 0u);
        Surface s;
        const RECT box{0, 0, 100, 100};
        EXPECT_TRUE(PlayEnhMetaFile(s.dc, m, &box));
        const int mid = (10 + c.right) / 2;
        EXPECT_EQ(GetPixel(s.dc, 10, 15), c.left_frame) << c.rop2 << " " << c.right;
        EXPECT_EQ(GetPixel(s.dc, c.right, 15), c.right_frame) << c.rop2 << " " << c.right;
        EXPECT_EQ(GetPixel(s.dc, mid, 20), c.bottom_frame) << c.rop2 << " " << c.right;
        if (c.right > 11) EXPECT_EQ(GetPixel(s.dc, 15, 15), c.inside) << c.rop2;
        EXPECT_EQ(GetPixel(s.dc, c.right + 1, 15), 0xFF0000u) << c.rop2 << " " << c.right;
        DeleteEnhMetaFile(m);
    }
}

TEST_F(EmfPlayer, AConvertedMetafilesFrameIsItsBoundsCutDownToWholeHundredthsOfAMillimetre) {
    // Logical units are reference pixels; the rectangle covers 19..1014 by
    // 87..678, whose frame lies at 502.8, 2299.6, 26835.4 and 17921.1.
    const std::vector<uint8_t> bytes = wmf_of({{0x020C, 768, 1024},           // SetWindowExt
                                            {0x041B, 679, 1015, 87, 19}});  // Rectangle
    HENHMETAFILE m = SetWinMetaFileBits(UINT(bytes.size()), bytes.data(), 0, nullptr);
    ASSERT_NE(m, HENHMETAFILE(0));
    ENHMETAHEADER h{};
    ASSERT_NE(GetEnhMetaFileHeader(m, sizeof h, &h), 0u);
    EXPECT_EQ(h.rclBounds.left, 19);
    EXPECT_EQ(h.rclBounds.right, 1014);
    EXPECT_EQ(h.rclFrame.left, 502);
    EXPECT_EQ(h.rclFrame.top, 2299);
    EXPECT_EQ(h.rclFrame.right, 26835);
    EXPECT_EQ(h.rclFrame.bottom, 17921);
    DeleteEnhMetaFile(m);
}

// Without a pen a rectangle's whole box counts in the bounds, its right and
// bottom edge too; with one, the pixels it draws.
TEST_F(EmfPlayer, AConvertedMetafilesNullPenRectangleCountsItsWholeBox) {
    for (bool null_pen : {false, true}) {
        const std::vector<uint8_t> bytes = wmf_of({{0x020C, 768, 1024},                         // SetWindowExt
                                                {0x02FA, uint16_t(null_pen ? PS_NULL : PS_SOLID), 1, 0, 0, 0},
                                                {0x012D, 0},                                 // SelectObject
                                                {0x041B, 679, 1015, 87, 19}});               // Rectangle
        HENHMETAFILE m = SetWinMetaFileBits(UINT(bytes.size()), bytes.data(), 0, nullptr);
        ASSERT_NE(m, HENHMETAFILE(0));
        ENHMETAHEADER h{};
        ASSERT_NE(GetEnhMetaFileHeader(m, sizeof h, &h), 0u);
        EXPECT_EQ(h.rclBounds.right, null_pen ? 1015 : 1014);
        EXPECT_EQ(h.rclBounds.bottom, null_pen ? 679 : 678);
        DeleteEnhMetaFile(m);
    }
}

// A converted metafile's bounds take in each line of text as the cell of the
// font it is drawn in: advances at the mapped height, however the mapping
// stretches x, and the ascent and descent about the baseline.
TEST_F(EmfPlayer, AConvertedMetafilesBoundsHoldItsTextCells) {
    HDC dc = CreateCompatibleDC(0);
    HFONT font = CreateFontA(-100, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SIZE ww{};
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextExtentPoint32A(dc, "WW", 2, &ww));
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    SelectObject(dc, old);
    DeleteObject(font);
    DeleteDC(dc);
    for (uint16_t ext_x : {uint16_t(1024), uint16_t(4096)}) {
        const std::vector<uint8_t> bytes = wmf_of({{0x020C, 768, ext_x},  // SetWindowExt
                                                {0x02FB, uint16_t(-100), 0, 0, 0, 400, 0, 0, 'A' | 'r' << 8,
                                                 'i' | 'a' << 8, 'l', 0},  // CreateFontIndirect
                                                {0x012D, 0},               // SelectObject
                                                {0x012E, TA_BASELINE},     // SetTextAlign
                                                {0x0A32, 600, 2000, 2, 0, 'W' | 'W' << 8}});  // ExtTextOut
        HENHMETAFILE m = SetWinMetaFileBits(UINT(bytes.size()), bytes.data(), 0, nullptr);
        ASSERT_NE(m, HENHMETAFILE(0));
        ENHMETAHEADER h{};
        ASSERT_NE(GetEnhMetaFileHeader(m, sizeof h, &h), 0u);
        const LONG x = LONG(2000) * 1024 / ext_x;
        EXPECT_EQ(h.rclBounds.right, x + ww.cx - 1) << ext_x;
        EXPECT_EQ(h.rclBounds.bottom, 600 + tm.tmDescent - 1) << ext_x;
        DeleteEnhMetaFile(m);
    }
}

}  // namespace

// A SMALLTEXTOUT record's rectangle clips its text even without
// ETO_CLIPPED: an empty one leaves nothing, a box keeps the text inside.
TEST_F(EmfPlayer, SmallTextIsClippedToItsRectangle) {
    auto small_text = [](RECT clip) {
        const char text[] = "WWWWWWWWWW";
        std::vector<int32_t> v = {5, 20, 10, 0x200, GM_COMPATIBLE, 0x3F800000, 0x3F800000,
                                  int32_t(clip.left), int32_t(clip.top), int32_t(clip.right), int32_t(clip.bottom)};
        std::vector<uint8_t> b;
        auto put = [&](uint32_t x) {
            for (int i = 0; i < 4; ++i) b.push_back(uint8_t(x >> (8 * i)));
        };
        put(108);
        put(uint32_t(8 + 4 * v.size() + 12));
        for (int32_t x : v) put(uint32_t(x));
        b.insert(b.end(), text, text + 10);
        b.resize(b.size() + 2);
        return b;
    };
    auto inked = [](Surface &s, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = x0; x < x1; ++x) n += GetPixel(s.dc, x, y) != 0xFF0000u;
        return n;
    };
    const RECT box{0, 0, 100, 100};
    for (int pass = 0; pass < 2; ++pass) {
        Emf e;
        e.raw(small_text(pass == 0 ? RECT{0, 0, -1, -1} : RECT{0, 0, 40, 60}));
        HENHMETAFILE m = load(e.finish({0, 0, 99, 99}, {0, 0, 9900, 9900}), file("player_text.emf").c_str());
        ASSERT_NE(m, 0u);
        Surface s;
        PlayEnhMetaFile(s.dc, m, &box);
        if (pass == 0) {
            EXPECT_EQ(inked(s, 0, 100), 0) << "an empty rectangle keeps nothing";
        } else {
            EXPECT_GT(inked(s, 0, 40), 0);
            EXPECT_EQ(inked(s, 40, 100), 0) << "nothing right of the rectangle";
        }
        DeleteEnhMetaFile(m);
    }
}
