// TextOutA and the measurements it must agree with, in real installed fonts.
#include <vector>

#include "text_fixture.h"

namespace {

bool out(HDC dc, int x, int y, const std::string &s) { return TextOutA(dc, x, y, s.c_str(), int(s.size())); }

}  // namespace

// At every size from 6 to 200 pixels, of both signs, the ink of "Hg" lies
// in the cell the extent gives (the descender of g included), reaches near
// its top and bottom, and the cell grows with the size.
TEST_F(TextCanvas, InkLiesInTheMeasuredCellAtEverySize) {
    canvas(300, 260);
    for (int sign : {1, -1}) {
        int last_height = 0;
        for (int size = 6; size <= 200; ++size) {
            SCOPED_TRACE("height " + std::to_string(-sign * size));
            clear();
            use_font("Arial", -sign * size);
            SIZE sz = extent("Hg");
            TEXTMETRICA tm{};
            ASSERT_TRUE(GetTextMetricsA(dc(), &tm));
            EXPECT_EQ(sz.cy, tm.tmAscent + tm.tmDescent);
            EXPECT_GE(sz.cy, last_height);
            last_height = sz.cy;
            if (sign < 0) {
                EXPECT_LE(std::abs(sz.cy - size), 1) << "a cell height is matched to one pixel";
            }
            ASSERT_TRUE(out(dc(), 10, 5, "Hg"));
            Box b = ink();
            ASSERT_FALSE(b.empty());
            EXPECT_GE(b.left, 10 - 1);
            EXPECT_LE(b.right, 10 + sz.cx);
            EXPECT_GE(b.top, 5 + tm.tmInternalLeading - 1) << "caps start below the internal leading";
            EXPECT_LE(b.bottom, 5 + sz.cy) << "a smoothed edge may reach one row past the cell";
            EXPECT_GE(b.bottom, 5 + tm.tmAscent) << "the descender of g reaches below the baseline";
        }
    }
}

// Smoothed or black-and-white as each font's gasp table asks: Liberation
// Sans in black and white from 9 to 17 pixels, Liberation Serif from 11 to
// 17, DejaVu smoothed at every size.
TEST_F(TextCanvas, SmoothingFollowsTheFontsGaspTable) {
    canvas(200, 40);
    struct Case { const char *face; int size; bool grey; } cases[] = {
        {"Arial", 6, true}, {"Arial", 8, true}, {"Arial", 9, false}, {"Arial", 12, false},
        {"Arial", 16, false}, {"Arial", 17, false}, {"Arial", 18, true}, {"Arial", 24, true},
        {"Times New Roman", 10, true}, {"Times New Roman", 11, false}, {"Times New Roman", 17, false},
        {"Times New Roman", 18, true}, {"Courier New", 12, false},
        {"DejaVu Sans", 8, true}, {"DejaVu Sans", 11, true}, {"DejaVu Sans", 16, true},
        {"DejaVu Sans Mono", 12, true},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.size));
        clear();
        use_font(c.face, -c.size);
        out(dc(), 2, 2, "Rag ow");
        EXPECT_EQ(has_grey(), c.grey);
    }
}

// Smoothed edges paint nothing fainter than 16/255 of the way from the
// ground to the text colour: a title shrunk to a pixel's height keeps only
// its darkest specks, as the reference's metafile pictures show, while
// text of a readable size keeps its grey edges.
TEST_F(TextCanvas, FaintestSmoothedPixelsAreLeftUnpainted) {
    canvas(220, 40);
    struct Case { const char *face; int size; bool some_ink; } cases[] = {
        {"Arial", 1, false}, {"Arial", 2, true}, {"Arial", 5, true}, {"Arial", 24, true},
        {"Times New Roman", 1, false}, {"DejaVu Sans", 3, true}, {"DejaVu Sans", 16, true},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.face) + " " + std::to_string(c.size));
        clear();
        use_font(c.face, -c.size);
        out(dc(), 2, 10, "Frequency of cells");
        int painted = 0, faint = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 220; ++x) {
                COLORREF p = pixel(x, y);
                if (p == 0xFFFFFF) continue;
                ++painted;
                if (255 - int(p & 0xFF) < 16) ++faint;
            }
        EXPECT_EQ(faint, 0);
        if (c.some_ink) EXPECT_GT(painted, 0);
        else EXPECT_LT(painted, 6) << "a one-pixel title leaves at most a few specks";
    }
}

TEST_F(TextCanvas, BoldWidensItalicSlantsAndLinesKeepTheExtent) {
    canvas(200, 40);
    use_font("Arial", -16);
    EXPECT_EQ(extent("Hello, World").cx, 88);
    EXPECT_EQ(extent("Hello, World").cy, 17);
    use_font("Arial", -16, 700);
    EXPECT_EQ(extent("Hello, World").cx, 92);
    for (int weight : {0, 100}) {
        use_font("Arial", -16, weight);
        EXPECT_EQ(extent("Hello, World").cx, 88) << weight;
    }
    use_font("Arial", -16, 900);
    EXPECT_EQ(extent("Hello, World").cx, 92);
    use_font("Arial", -16, 400, false, true, true);
    EXPECT_EQ(extent("Hello, World").cx, 88);

    // An upright l has its ink in the same columns at the top and the bottom;
    // an italic one leans right.
    auto lean = [&](bool italic) {
        clear();
        use_font("Arial", -40, 400, italic);
        out(dc(), 10, 0, "l");
        Box top, bottom;
        for (int x = 0; x < w_; ++x) {
            if (pixel(x, 12) != 0xFFFFFF) top.add(x, 12);
            if (pixel(x, 32) != 0xFFFFFF) bottom.add(x, 32);
        }
        return top.left - bottom.left;
    };
    EXPECT_LE(std::abs(lean(false)), 0);
    EXPECT_GE(lean(true), 4);
}

// The underline is a bar under the baseline and the strike-out one above
// it, each as long as the measured text, in the text colour.
TEST_F(TextCanvas, UnderlineAndStrikeOutSpanTheMeasuredWidth) {
    canvas(200, 40);
    for (int which : {0, 1}) {
        clear();
        use_font("Arial", -20, 400, false, which == 0, which == 1);
        SetTextColor(dc(), 0x0000FF);
        SetBkMode(dc(), TRANSPARENT);
        std::string s = "a  b";
        SIZE sz = extent(s);
        TEXTMETRICA tm{};
        GetTextMetricsA(dc(), &tm);
        out(dc(), 10, 5, s);
        int baseline = 5 + tm.tmAscent;
        int bar = -1;
        for (int y = 5; y < 5 + sz.cy && bar < 0; ++y) {
            bool full = true;
            for (int x = 10; x < 10 + sz.cx; ++x) full = full && pixel(x, y) == 0x0000FF;
            if (full) bar = y;
        }
        ASSERT_GE(bar, 0) << "no bar across the text";
        if (which == 0) EXPECT_GE(bar, baseline);
        else EXPECT_LT(bar, baseline - 2);
        EXPECT_NE(pixel(9, bar), 0x0000FFu);
        EXPECT_NE(pixel(10 + sz.cx, bar), 0x0000FFu);
    }
}

// Opaque mode fills exactly the cells with the background colour first;
// transparent mode touches nothing but glyph pixels.
TEST_F(TextCanvas, OpaqueModeFillsTheCells) {
    canvas(200, 40);
    use_font("Arial", -16);
    SetBkColor(dc(), 0x00FF00);
    SetBkMode(dc(), OPAQUE);
    SIZE sz = extent("Hi there");
    out(dc(), 20, 10, "Hi there");
    Box b = ink();
    EXPECT_EQ(b.left, 20);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.right, 20 + sz.cx - 1);
    EXPECT_EQ(b.bottom, 10 + sz.cy - 1);
    EXPECT_EQ(pixel(20, 10), 0x00FF00u);

    clear();
    SetBkMode(dc(), TRANSPARENT);
    out(dc(), 20, 10, "Hi there");
    EXPECT_EQ(count(0x00FF00), 0);
    EXPECT_EQ(pixel(20, 10), 0xFFFFFFu);
}

// Text ignores the mix mode: XOR draws what COPYPEN draws.
TEST_F(TextCanvas, MixModeDoesNotApplyToText) {
    canvas(120, 30);
    use_font("DejaVu Sans", -20);
    std::vector<COLORREF> copy, xored;
    for (int rop : {R2_COPYPEN, R2_XORPEN}) {
        clear();
        SetROP2(dc(), rop);
        SetTextColor(dc(), 0x203040);
        SetBkMode(dc(), TRANSPARENT);
        out(dc(), 3, 3, "Mix it");
        auto &v = rop == R2_COPYPEN ? copy : xored;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) v.push_back(pixel(x, y));
    }
    EXPECT_EQ(copy, xored);
}

// Through a clip region only the pixels inside change, and those exactly as
// without the clip.
TEST_F(TextCanvas, ClipRegionCutsGlyphsAndBackground) {
    canvas(160, 40);
    use_font("Arial", -24);
    SetBkColor(dc(), 0xFF0000);
    SetBkMode(dc(), OPAQUE);
    out(dc(), 5, 5, "Clipped");
    std::vector<COLORREF> whole;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) whole.push_back(pixel(x, y));
    clear();
    HRGN r = CreateRectRgn(30, 12, 90, 22);
    HRGN r2 = CreateRectRgn(100, 0, 110, 40);
    CombineRgn(r, r, r2, RGN_OR);
    SelectClipRgn(dc(), r);
    out(dc(), 5, 5, "Clipped");
    SelectClipRgn(dc(), 0);
    DeleteObject(r);
    DeleteObject(r2);
    int inside = 0;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            bool in = (x >= 30 && x < 90 && y >= 12 && y < 22) || (x >= 100 && x < 110);
            COLORREF want = in ? whole[size_t(y * w_ + x)] : 0xFFFFFF;
            ASSERT_EQ(pixel(x, y), want) << x << "," << y;
            inside += in && want != 0xFFFFFF;
        }
    EXPECT_GT(inside, 100);
}

// Inside an open path TextOutA records the outlines and draws nothing; the
// path fills to the glyphs' shapes (the hole of the O stays empty) and
// makes a clip region.
TEST_F(TextCanvas, TextInAPathGivesFillableOutlines) {
    canvas(120, 60);
    use_font("DejaVu Sans", -48);
    SetBkMode(dc(), OPAQUE);
    ASSERT_TRUE(BeginPath(dc()));
    ASSERT_TRUE(out(dc(), 10, 0, "O"));
    ASSERT_TRUE(EndPath(dc()));
    EXPECT_EQ(count(0xFFFFFF), w_ * h_) << "nothing drawn while the path is open";
    int n = GetPath(dc(), nullptr, nullptr, 0);
    ASSERT_GT(n, 8);
    std::vector<POINT> pts(static_cast<size_t>(n));
    std::vector<BYTE> types(static_cast<size_t>(n));
    GetPath(dc(), pts.data(), types.data(), n);
    int moves = 0, beziers = 0, closes = 0;
    for (BYTE t : types) {
        moves += t == PT_MOVETO;
        beziers += (t & ~PT_CLOSEFIGURE) == PT_BEZIERTO;
        closes += (t & PT_CLOSEFIGURE) != 0;
    }
    EXPECT_EQ(moves, 2) << "the O is two contours";
    EXPECT_EQ(closes, 2);
    EXPECT_GT(beziers, 0);
    EXPECT_EQ(beziers % 3, 0);

    SIZE sz = extent("O");
    HBRUSH black = CreateSolidBrush(0);
    HGDIOBJ old = SelectObject(dc(), black);
    SelectObject(dc(), GetStockObject(NULL_PEN));
    FillPath(dc());
    SelectObject(dc(), old);
    SelectObject(dc(), GetStockObject(BLACK_PEN));
    DeleteObject(black);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc(), &tm);
    int cx = 10 + sz.cx / 2, cy = tm.tmAscent - tm.tmAscent * 36 / 100;  // the middle of the O
    EXPECT_EQ(pixel(cx, cy), 0xFFFFFFu) << "the hole is not filled";
    Box b = ink();
    ASSERT_FALSE(b.empty());
    EXPECT_EQ(pixel((b.left + b.right) / 2, b.top + 2), 0u) << "the ring is filled";
    EXPECT_LE(b.right, 10 + sz.cx);

    // The same outlines as a clip region: a fill lands only on the glyph.
    clear();
    BeginPath(dc());
    out(dc(), 10, 0, "O");
    EndPath(dc());
    ASSERT_NE(SelectClipPath(dc(), RGN_COPY), 0);
    ImageFillRect(0, 0, w_ - 1, h_ - 1, 0x0000FF);
    EXPECT_EQ(pixel(cx, cy), 0xFFFFFFu);
    EXPECT_EQ(pixel(2, 2), 0xFFFFFFu);
    EXPECT_GT(count(0x0000FF), 200);
}

// Text is read as UTF-8 where the bytes are UTF-8 and as Windows-1252 byte
// by byte where they are not.
TEST_F(TextCanvas, CodePageReadsUtf8AndFallsBackToWindows1252) {
    canvas(200, 40);
    use_font("DejaVu Sans", -16);
    struct Case { const char *a, *b; } same[] = {
        {"caf\xC3\xA9", "caf\xE9"},            // UTF-8 e acute, or one 1252 byte
        {"\xC3", "\xC3\x83"},                  // a lone lead byte is 1252 A tilde
        {"\xE9\x80", "\xC3\xA9\xE2\x82\xAC"},  // two 1252 bytes: e acute, euro
        {"\xC0\xAF", "\xC3\x80\xC2\xAF"},      // an overlong form is two 1252 bytes
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},  // no surrogates
        {"\x80", "\xE2\x82\xAC"},
    };
    for (auto c : same) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(extent(c.a).cx, extent(c.b).cx);
    }
    EXPECT_LT(extent("\xE2\x82\xAC").cx, extent("\xE2\x82").cx) << "one glyph against two";

    // A tab is the missing glyph: as wide as a character the font lacks,
    // and drawn blank.
    EXPECT_EQ(extent("\t").cx, extent("\xEE\x80\x80").cx);  // U+E000, in no font here
    EXPECT_GT(extent("\t").cx, 0);
    clear();
    out(dc(), 10, 10, "\t\t\t");
    EXPECT_TRUE(ink().empty());
}

// A new device context measures with the stock system font, and a display
// context from the window manager takes text without drawing anywhere.
TEST_F(TextCanvas, StockFontAndDesktopContext) {
    HDC mem = CreateCompatibleDC(0);
    SIZE sz{0, 0};
    ASSERT_TRUE(GetTextExtentPoint32A(mem, "Hi", 2, &sz));
    EXPECT_GT(sz.cx, 0);
    EXPECT_GT(sz.cy, 10);
    EXPECT_EQ(GetCurrentObject(mem, OBJ_FONT), GetStockObject(SYSTEM_FONT));
    EXPECT_TRUE(DeleteObject(GetStockObject(SYSTEM_FONT)));
    EXPECT_TRUE(GetTextExtentPoint32A(mem, "Hi", 2, &sz));
    DeleteDC(mem);

    HDC desk = GetDC(GetDesktopWindow());
    ASSERT_NE(desk, 0u);
    EXPECT_TRUE(TextOutA(desk, 0, 0, "Hi", 2));
    EXPECT_EQ(ReleaseDC(GetDesktopWindow(), desk), 1);
    EXPECT_EQ(ReleaseDC(GetDesktopWindow(), desk), 0) << "released once only";
    EXPECT_EQ(GetDC(12345), 0u) << "no such window";
}

TEST_F(TextCanvas, BadArgumentsFailWithoutDrawing) {
    canvas(50, 20);
    use_font("Arial", -12);
    SIZE sz{7, 7};
    EXPECT_FALSE(GetTextExtentPoint32A(dc(), "abc", -1, &sz));
    EXPECT_FALSE(GetTextExtentPoint32A(dc(), nullptr, 3, &sz));
    EXPECT_FALSE(GetTextExtentPoint32A(0, "abc", 3, &sz));
    EXPECT_FALSE(TextOutA(dc(), 0, 0, "abc", -1));
    EXPECT_FALSE(TextOutA(0, 0, 0, "abc", 3));
    EXPECT_TRUE(TextOutA(dc(), 0, 0, "abc", 0));
    // Far off the canvas, in both directions and at the edges of int.
    EXPECT_TRUE(TextOutA(dc(), INT32_MAX - 5, INT32_MIN + 5, "abc", 3));
    EXPECT_TRUE(TextOutA(dc(), -100000, 5, "abc", 3));
    EXPECT_EQ(count(0xFFFFFF), w_ * h_);
    // A huge size is measured at the largest em size, 16384 pixels, and
    // drawn without running out of memory.
    use_font("Arial", -100000);
    EXPECT_EQ(extent("W").cx, 15464);
    EXPECT_TRUE(TextOutA(dc(), -10, -10, "W", 1));
}

// At every display depth the glyphs' solid pixels take the nearest colour
// the format holds and the smoothed ones lie between text and background.
TEST_F(TextCanvas, DrawsAtEveryDisplayDepth) {
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        SCOPED_TRACE(bits);
        ASSERT_TRUE(vxp::testing::set_display_bits_per_pixel(bits));
        ASSERT_NE(BeginImage(120, 40, 0xFFFFFF), 0);
        w_ = 120, h_ = 40;
        ImageTextOut("Depth", 4, 4, "DejaVu Sans", 24, 400, 0, 0, 0, 0x000000);
        int black = 0;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) black += GetPixel(dc(), x, y) == 0;
        EXPECT_GT(black, 40);
        EndImage(nullptr);
    }
    vxp::testing::reset();
}

// A glyph far larger than any mask kept in the cache is still drawn.
TEST_F(TextCanvas, HugeGlyphsAreDrawnWithoutBeingKept) {
    canvas(400, 400);
    use_font("Arial", -1500);
    SetBkMode(dc(), TRANSPARENT);
    for (int i = 0; i < 2; ++i) {
        clear();
        ASSERT_TRUE(TextOutA(dc(), -200, -300, "W", 1));
        EXPECT_GT(count(0), 10000) << "pass " << i;
    }
}

// With glyphs hidden the opaque cells are still painted and nothing else,
// and each line notes its colour and a box holding both the cells and the
// ink the line draws when shown.
TEST_F(TextCanvas, HiddenGlyphsLeaveTheCellsAndNoteInkAndBox) {
    canvas(200, 60);
    use_font("Times New Roman", -30);
    SetTextColor(dc(), 0x123456);
    SIZE sz = extent("fgj");
    vxp::testing::take_text_notes();
    vxp::testing::hide_glyphs(true);
    SetBkColor(dc(), 0x00FF00);
    SetBkMode(dc(), OPAQUE);
    out(dc(), 20, 10, "fgj");
    vxp::testing::hide_glyphs(false);
    EXPECT_EQ(count(0x00FF00), sz.cx * sz.cy);
    auto notes = vxp::testing::take_text_notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].ink, 0x123456u);
    EXPECT_LE(notes[0].left, 20);
    EXPECT_LE(notes[0].top, 10);
    EXPECT_GE(notes[0].right, 20 + sz.cx);
    EXPECT_GE(notes[0].bottom, 10 + sz.cy);

    clear();
    SetBkMode(dc(), TRANSPARENT);
    out(dc(), 20, 10, "fgj");
    Box shown = ink();
    EXPECT_TRUE(vxp::testing::take_text_notes().empty()) << "shown text notes nothing";
    EXPECT_GE(shown.left, notes[0].left);
    EXPECT_LT(shown.right, notes[0].right);
    EXPECT_LT(shown.bottom, notes[0].bottom);
}
