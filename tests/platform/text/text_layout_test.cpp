// How ExtTextOutW lays a line out: spacing arrays, the escapement, the
// current position, symbol fonts and glyphs widened by a world transform.
#include <functional>
#include <vector>

#include "text_fixture.h"

namespace {

std::vector<uint16_t> wide(const std::string &s) { return std::vector<uint16_t>(s.begin(), s.end()); }

bool ext_out(HDC dc, int x, int y, const std::string &s, const std::vector<INT> &dx = {}, UINT options = 0,
             const RECT *rect = nullptr) {
    std::vector<uint16_t> w = wide(s);
    return ExtTextOutW(dc, x, y, options, rect, w.data(), UINT(w.size()), dx.empty() ? nullptr : dx.data());
}

// Columns holding ink, left to right.
std::vector<int> inked_columns(const Box &b, const std::function<COLORREF(int, int)> &px) {
    std::vector<int> cols;
    for (int x = b.left; x <= b.right; ++x)
        for (int y = b.top; y <= b.bottom; ++y)
            if (px(x, y) != 0xFFFFFF) {
                cols.push_back(x);
                break;
            }
    return cols;
}

}  // namespace

class TextLayout : public TextCanvas {
protected:
    void font(int height, int escapement = 0, int charset = 0, const char *face = "Arial") {
        HFONT f = CreateFontA(height, 0, escapement, escapement, 400, 0, 0, 0, DWORD(charset), 0, 0, 0, 0, face);
        ASSERT_NE(f, 0u);
        HGDIOBJ old = SelectObject(dc(), f);
        if (font_) DeleteObject(font_);
        else previous_ = old;
        font_ = f;
    }
    std::function<COLORREF(int, int)> px() {
        return [this](int x, int y) { return pixel(x, y); };
    }
};

// The spacing array places each character; without it the font's advances do.
TEST_F(TextLayout, SpacingArrayPlacesEachCharacter) {
    canvas(300, 60);
    font(-20);
    ASSERT_TRUE(ext_out(dc(), 10, 10, "II", {60, 5}));
    std::vector<int> cols = inked_columns(ink(), px());
    ASSERT_FALSE(cols.empty());
    // Two narrow stems about 60 pixels apart.
    int gaps = 0, gap_at = 0;
    for (size_t i = 1; i < cols.size(); ++i)
        if (cols[i] - cols[i - 1] > 1) ++gaps, gap_at = cols[i] - cols[0];
    EXPECT_EQ(gaps, 1);
    EXPECT_NEAR(gap_at, 60, 1);

    clear();
    ASSERT_TRUE(ext_out(dc(), 10, 10, "II"));
    Box plain = ink();
    EXPECT_LT(plain.right - plain.left, 20) << "the font's own advance keeps them close";
}

// Escapement 900 turns the line to run upwards from its reference point.
TEST_F(TextLayout, EscapementTurnsTheLine) {
    canvas(120, 260);
    font(-20);
    SIZE sz = extent("Hello world");
    ASSERT_TRUE(ext_out(dc(), 10, 10, "Hello world"));
    Box flat = ink();
    clear();
    font(-20, 900);
    ASSERT_TRUE(ext_out(dc(), 30, 240, "Hello world"));
    Box up = ink();
    ASSERT_FALSE(up.empty());
    EXPECT_GT(up.bottom - up.top, 3 * (up.right - up.left)) << "a tall strip";
    EXPECT_NEAR(up.bottom - up.top, flat.right - flat.left, 2);
    EXPECT_LE(up.bottom, 240);
    EXPECT_GE(up.top, 240 - sz.cx - 1);
    // Turned counter-clockwise, a top-aligned cell lies to the right of the
    // upward baseline through the reference point.
    EXPECT_GE(up.left, 30);
    EXPECT_LE(up.right, 30 + sz.cy);
}

// With TA_UPDATECP the line starts at the current position and leaves it at
// its end, so two calls draw what one does.
TEST_F(TextLayout, UpdateCpChainsLines) {
    canvas(300, 60);
    font(-20);
    ASSERT_TRUE(ext_out(dc(), 15, 12, "Hello world"));
    Box one = ink();
    clear();
    SetTextAlign(dc(), TA_UPDATECP);
    MoveToEx(dc(), 15, 12, nullptr);
    ASSERT_TRUE(ext_out(dc(), 200, 40, "Hello"));
    ASSERT_TRUE(ext_out(dc(), 200, 40, " world"));
    POINT at{};
    MoveToEx(dc(), 0, 0, &at);
    SetTextAlign(dc(), TA_TOP);
    Box two = ink();
    EXPECT_EQ(at.x, 15 + extent("Hello").cx + extent(" world").cx);
    EXPECT_EQ(at.y, 12);
    EXPECT_EQ(two.left, one.left);
    EXPECT_NEAR(two.right, one.right, 1);
    EXPECT_EQ(two.top, one.top);
}

// A symbol-charset font without a symbol face shows the missing glyph (a
// box in Liberation Sans) for every character; control characters stay
// blank in any font.
TEST_F(TextLayout, SymbolCharactersWithoutASymbolFaceShowTheMissingGlyph) {
    canvas(200, 60);
    font(-30, 0, SYMBOL_CHARSET, "Symbol");
    ASSERT_TRUE(ext_out(dc(), 10, 10, "("));
    Box a = ink();
    clear();
    ASSERT_TRUE(ext_out(dc(), 10, 10, "D"));
    Box b = ink();
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.bottom, b.bottom);
    EXPECT_GT(a.right - a.left, 10) << "a box, wider than a parenthesis";
    EXPECT_GT(pixel((a.left + a.right) / 2, (a.top + a.bottom) / 2), 0x808080u) << "hollow";

    clear();
    font(-30);
    ASSERT_TRUE(ext_out(dc(), 10, 10, std::string("\x01\x09", 2)));
    EXPECT_TRUE(ink().empty());
}

// A world transform that doubles x widens the glyphs; the mapping mode's
// own stretch does not (it sizes them by height alone).
TEST_F(TextLayout, WorldStretchWidensGlyphsAndPageStretchDoesNot) {
    canvas(400, 80);
    font(-20);
    ASSERT_TRUE(ext_out(dc(), 10, 10, "Hello"));
    Box plain = ink();
    clear();
    SetGraphicsMode(dc(), GM_ADVANCED);
    XFORM x2{2, 0, 0, 1, 0, 0};
    SetWorldTransform(dc(), &x2);
    ASSERT_TRUE(ext_out(dc(), 5, 10, "Hello"));
    Box world = ink();
    XFORM one{1, 0, 0, 1, 0, 0};
    SetWorldTransform(dc(), &one);
    SetGraphicsMode(dc(), GM_COMPATIBLE);
    clear();
    SetMapMode(dc(), MM_ANISOTROPIC);
    SetWindowExtEx(dc(), 1, 1, nullptr);
    SetViewportExtEx(dc(), 2, 1, nullptr);
    ASSERT_TRUE(ext_out(dc(), 5, 10, "Hello"));
    Box page = ink();
    SetMapMode(dc(), MM_TEXT);
    const int w = plain.right - plain.left;
    EXPECT_NEAR(world.right - world.left, 2 * w, 3);
    EXPECT_EQ(world.bottom - world.top, plain.bottom - plain.top);
    EXPECT_NEAR(page.right - page.left, w, 1);
    EXPECT_EQ(page.left, plain.left);
}

// A mapped height is cut toward zero, so one under a pixel is the default
// size; the alignment bit 0x10 without TA_BOTTOM's sits on the baseline.
TEST_F(TextLayout, MappedHeightsAndBaselineBit) {
    canvas(300, 80);
    font(0);
    ASSERT_TRUE(ext_out(dc(), 10, 10, "Hello"));
    Box default_size = ink();
    clear();
    font(-100);
    SetMapMode(dc(), MM_ANISOTROPIC);
    SetWindowExtEx(dc(), 1000, 1000, nullptr);
    SetViewportExtEx(dc(), 9, 9, nullptr);  // -100 maps to -0.9
    ASSERT_TRUE(ext_out(dc(), 1111, 1111, "Hello"));
    Box shrunk = ink();
    SetMapMode(dc(), MM_TEXT);
    EXPECT_EQ(shrunk.bottom - shrunk.top, default_size.bottom - default_size.top);
    EXPECT_EQ(shrunk.right - shrunk.left, default_size.right - default_size.left);

    font(-20);
    for (UINT align : {UINT(TA_BASELINE), UINT(0x10)}) {
        clear();
        SetTextAlign(dc(), align);
        ASSERT_TRUE(ext_out(dc(), 10, 40, "H"));
        Box b = ink();
        EXPECT_EQ(b.bottom, 39) << "alignment " << align;
    }
    SetTextAlign(dc(), TA_TOP);
}

// ETO_OPAQUE fills the box (right and bottom edges out) and ETO_CLIPPED
// keeps the glyphs inside it.
TEST_F(TextLayout, OpaqueAndClippedBoxes) {
    canvas(200, 60);
    font(-30);
    SetBkColor(dc(), 0x00FF00);
    RECT r{20, 10, 60, 40};
    ASSERT_TRUE(ext_out(dc(), 20, 5, "WWWW", {}, ETO_OPAQUE | ETO_CLIPPED, &r));
    Box b = ink();
    EXPECT_EQ(b.left, 20);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.right, 59);
    EXPECT_EQ(b.bottom, 39);
    EXPECT_GT(count(0x00FF00), 0);
    EXPECT_LT(count(0x00FF00), 40 * 30);
}
