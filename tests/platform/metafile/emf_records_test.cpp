// Enhanced metafile records beyond the common drawing ones, played from
// small metafiles built here: blits of every kind, gradients, region
// records, flood fills, the meta region, path reshaping and palettes; and
// each of them cut short, which must end playback keeping what was drawn.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "fixtures.h"
#include "metafile_builder.h"

namespace {

using namespace mftest;

// An XFORM as raw words: 0x3F800000 is the bit pattern of 1.0f, so eM11 and eM22 are 1 and the
// other four are 0.
constexpr int32_t kIdentity[6] = {0x3F800000, 0, 0, 0x3F800000, 0, 0};

// Word 0 is biSize and word 8 is biClrUsed, at four bytes a colour: a 40-byte header with two
// colours gives 48. The DIB must state its colour count, since a zero there counts as no table.
// Tables of 16-bit palette indices do not fit this sum, so the palette test writes its sizes out.
int32_t header_bytes(const Words &dib) { return dib[0] + 4 * dib[8]; }

// The DIB fields (offset and size of header, offset and size of bits) of a
// record whose fixed part is `fixed` bytes and whose DIB follows it.
Words dib_fields(int32_t fixed, const Words &dib) {
    // Whatever follows the header and colour table counts as pixel bits, so `dib` must hold
    // nothing after them.
    const int32_t head = header_bytes(dib), bits = int32_t(dib.size() * 4) - head;
    return {fixed, head, fixed + head, bits};
}

// The eight words the blit records share between the source corner and the DIB fields: the source
// transform, a background colour of 0 and a usage of 0, DIB_RGB_COLORS.
Words xform_bk_usage() {
    Words w(kIdentity, kIdentity + 6);
    append(w, {0, 0});
    return w;
}

// STRETCHBLT (77): destination, operation, source box, the DIB.
Words stretch_blt(RECT d, uint32_t rop, RECT s, const Words &dib) {
    // The four leading zeros are the record's bounds. `right` and `bottom` of both boxes are
    // written where the record wants width and height, so {10, 10, 20, 20} covers 10 to 30, not 10
    // to 20.
    Words w = {0, 0, 0, 0, d.left, d.top, d.right, d.bottom, int32_t(rop), s.left, s.top};
    append(w, xform_bk_usage());
    // Offsets count from the start of the record, including the 8 bytes of type and size that are
    // not in these words: 25 fixed words make 100 bytes, plus 8 is 108. Adding a word to the fixed
    // part means changing this number too.
    append(w, dib_fields(108, dib));
    append(w, {s.right, s.bottom});
    append(w, dib);
    return w;
}

// BITBLT (76) without a source.
Words pat_blt(RECT d, uint32_t rop) {
    // As in stretch_blt, `right` and `bottom` are a width and a height. The four zeros that end
    // the record are the DIB fields, and their zero sizes say there is no source.
    Words w = {0, 0, 0, 0, d.left, d.top, d.right, d.bottom, int32_t(rop), 0, 0};
    append(w, xform_bk_usage());
    append(w, {0, 0, 0, 0});
    return w;
}

// MASKBLT (78): destination (x, y, cx, cy), ROP4, source corner, source DIB, mask corner, mask DIB.
Words mask_blt(RECT d, uint32_t rop4, POINT s, const Words &src, POINT m, const Words &mask) {
    // The fixed part is 30 words, so the source DIB starts at 30 * 4 + 8 = 128 and the mask DIB
    // directly behind it. Both must be appended in that order to match their offsets.
    Words w = {0, 0, 0, 0, d.left, d.top, d.right, d.bottom, int32_t(rop4), s.x, s.y};
    append(w, xform_bk_usage());
    const int32_t mask_at = 128 + int32_t(src.size() * 4);
    append(w, dib_fields(128, src));
    append(w, {m.x, m.y, 0});
    append(w, dib_fields(mask_at, mask));
    append(w, src);
    append(w, mask);
    return w;
}

// PLGBLT (79): three destination corners, source box, source DIB, no mask.
Words plg_blt(POINT a, POINT b, POINT c, RECT s, const Words &dib) {
    // The fourth corner is not stored; it follows as b + c - a. The fixed part is 33 words, which
    // puts the DIB at 33 * 4 + 8 = 140; the seven zeros are the mask's corner, usage and DIB
    // fields.
    Words w = {0, 0, 0, 0, a.x, a.y, b.x, b.y, c.x, c.y, s.left, s.top, s.right, s.bottom};
    append(w, xform_bk_usage());
    append(w, dib_fields(140, dib));
    append(w, {0, 0, 0, 0, 0, 0, 0});
    append(w, dib);
    return w;
}

// ALPHABLEND (114) or TRANSPARENTBLT (116): the word after the destination
// is the blend function or the transparent colour.
Words blend_blt(RECT d, uint32_t how, RECT s, const Words &dib) {
    // These records have the layout of STRETCHBLT, and `how` simply takes the place of the raster
    // operation.
    Words w = stretch_blt(d, how, s, dib);
    return w;
}

// Sets the brush to stock `index`.
Emf &stock(Emf &e, int index) { return e.rec(emr::SELECTOBJECT, {kStock | index}); }

// One picture to play and the pixels to look at afterwards. Colours are COLORREFs, 0x00BBGGRR, so
// red is 0x0000FF and blue 0xFF0000.
struct PixelCase {
    std::string what;
    std::function<void(Emf &)> records;
    std::vector<std::pair<POINT, COLORREF>> want;
};

// Each case gets its own metafile and surface, so slots and pixels do not carry over. A failed
// ASSERT_TRUE returns from this helper and skips the cases left; a wrong pixel is reported and the
// loop goes on.
void run_cases(const std::vector<PixelCase> &cases) {
    for (const PixelCase &c : cases) {
        SCOPED_TRACE(c.what);
        Emf e;
        c.records(e);
        Surface s;
        ASSERT_TRUE(play(s, e.finish()));
        for (const auto &[p, color] : c.want)
            EXPECT_EQ(s.at(p.x, p.y), color) << "at " << p.x << "," << p.y;
    }
}

class EmfRecords : public PlatformCalls {};

// Blue background; the source's quarters are red, green, white and black.
TEST_F(EmfRecords, BlitsCombineSourcePatternAndDestinationByTheirOperation) {
    const Words src = four_colours();
    // SRCINVERT XORs source and destination. The 2 x 2 source becomes four 10 x 10 squares, so 12
    // and 25 sample different quarters: red 0x0000FF ^ blue 0xFF0000 = 0xFF00FF, white gives
    // 0x00FFFF, and black leaves the blue as it is.
    run_cases({
        {"SRCINVERT stretched", [&](Emf &e) { e.rec(emr::STRETCHBLT, stretch_blt({10, 10, 20, 20}, 0x00660046, {0, 0, 2, 2}, src)); },
         {{{12, 12}, 0xFF00FF}, {{25, 12}, 0xFFFF00}, {{12, 25}, 0x00FFFF}, {{25, 25}, kBlue}, {{35, 12}, kBlue}}},
        {"DSTINVERT without a source", [&](Emf &e) { e.rec(emr::BITBLT, pat_blt({10, 10, 20, 20}, 0x00550009)); },
         {{{15, 15}, 0x00FFFF}, {{5, 5}, kBlue}}},
        {"PATINVERT with a red brush",
         [&](Emf &e) {
             // The brush goes into slot 1 and must be selected before the blit, which takes its
             // pattern from the selected brush: 0x0000FF ^ 0xFF0000 = 0xFF00FF.
             e.rec(emr::CREATEBRUSHINDIRECT, {1, BS_SOLID, 0x0000FF, 0}).rec(emr::SELECTOBJECT, {1});
             e.rec(emr::BITBLT, pat_blt({10, 10, 20, 20}, 0x005A0049));
         },
         {{{15, 15}, 0xFF00FF}, {{35, 35}, kBlue}}},
        {"MERGECOPY: source and brush", [&](Emf &e) {
             e.rec(emr::CREATEBRUSHINDIRECT, {1, BS_SOLID, 0x00FF00, 0}).rec(emr::SELECTOBJECT, {1});
             // MERGECOPY ANDs source and brush and ignores the destination: red & green is 0,
             // green & green and white & green are both green.
             e.rec(emr::STRETCHBLT, stretch_blt({10, 10, 20, 20}, 0x00C000CA, {0, 0, 2, 2}, src));
         },
         {{{12, 12}, 0x000000}, {{25, 12}, 0x00FF00}, {{12, 25}, 0x00FF00}}},
        {"a pattern operation with the null brush draws nothing", [&](Emf &e) {
             stock(e, NULL_BRUSH);
             e.rec(emr::BITBLT, pat_blt({10, 10, 20, 20}, 0x005A0049));
         },
         {{{15, 15}, kBlue}}},
        {"MASKBLT: the source where the mask is set, the destination elsewhere", [&](Emf &e) {
             // The top byte of the ROP4, 0xAA, keeps the destination where the mask is clear;
             // 0xCC0020 is SRCCOPY where it is set. The mask rows 0x80 and 0x40 set the pixels
             // (0,0) and (1,1), so red and black arrive and the other two stay blue.
             e.rec(emr::MASKBLT, mask_blt({10, 10, 2, 2}, 0xAACC0020, {0, 0}, src, {0, 0}, dib1(2, {0x80, 0x40})));
         },
         {{{10, 10}, 0x0000FF}, {{11, 10}, kBlue}, {{10, 11}, kBlue}, {{11, 11}, 0x000000}}},
        {"MASKBLT without a mask uses the foreground operation", [&](Emf &e) {
             Words w = mask_blt({10, 10, 2, 2}, 0xAACC0020, {0, 0}, src, {0, 0}, dib1(2, {0x80, 0x40}));
             // Words 26 to 29 are the mask's DIB fields, and 27 is its header size. Zero there
             // means no mask, although the mask's bytes are still in the record, so green and
             // white are now copied as well.
             w[27] = 0;  // cbBmiMask
             e.rec(emr::MASKBLT, w);
         },
         {{{11, 10}, 0x00FF00}, {{10, 11}, 0xFFFFFF}}},
        {"PLGBLT shears the picture", [&](Emf &e) {
             // The fourth corner comes out at (40,30). On row 28 the left edge has moved to 10 +
             // 10 * 18 / 20 = 19, so x = 11 is outside, while x = 35 lies 16 of 20 across, in the
             // black quarter.
             e.rec(emr::PLGBLT, plg_blt({10, 10}, {30, 10}, {20, 30}, {0, 0, 2, 2}, src));
         },
         {{{12, 11}, 0x0000FF}, {{11, 28}, kBlue}, {{35, 28}, 0x000000}, {{30, 12}, 0x00FF00}}},
        {"ALPHABLEND with a constant alpha of 128", [&](Emf &e) {
             // The blend word holds operation, flags, constant alpha and alpha format from the low
             // byte up, so 0x00800000 is an alpha of 0x80 alone. Red over blue gives 255 * 128 /
             // 255 = 0x80 red and 255 * 127 / 255 = 0x7F blue.
             e.rec(emr::ALPHABLEND, blend_blt({10, 10, 20, 20}, 0x00800000, {0, 0, 2, 2}, src));
         },
         {{{12, 12}, 0x7F0080}, {{25, 25}, 0x7F0000}}},
        {"ALPHABLEND with the source's premultiplied alpha", [&](Emf &e) {
             // DIB pixels are 0xAARRGGBB, the reverse channel order of a COLORREF. 0x80800000 is
             // half-covering red already multiplied by its alpha: its 0x80 is added as it stands
             // to 0x7F of the blue. An alpha of 0 leaves the background.
             const Words half = dib32(2, 2, {0x80800000, 0xFF00FF00, 0x00000000, 0xFFFFFFFF});
             // 0x01FF0000 sets the alpha format to AC_SRC_ALPHA and the constant alpha to 255, so
             // the pixels' own alpha alone decides.
             e.rec(emr::ALPHABLEND, blend_blt({10, 10, 20, 20}, 0x01FF0000, {0, 0, 2, 2}, half));
         },
         {{{12, 12}, 0x7F0080}, {{25, 12}, 0x00FF00}, {{12, 25}, kBlue}, {{25, 25}, 0xFFFFFF}}},
        {"TRANSPARENTBLT leaves the white pixels out", [&](Emf &e) {
             e.rec(emr::TRANSPARENTBLT, blend_blt({10, 10, 20, 20}, 0xFFFFFF, {0, 0, 2, 2}, src));
         },
         {{{12, 12}, 0x0000FF}, {{12, 25}, kBlue}, {{25, 25}, 0x000000}}},
        {"a source box partly off the bitmap draws the part on it", [&](Emf &e) {
             // The source box covers columns -1 and 0. Column -1 does not exist, so the left half
             // of the destination stays blue; column 0 fills the right half, where red ^ blue
             // gives 0xFF00FF.
             e.rec(emr::STRETCHBLT, stretch_blt({10, 10, 20, 20}, 0x00660046, {-1, 0, 2, 2}, src));
         },
         {{{12, 12}, kBlue}, {{25, 12}, 0xFF00FF}}},
    });
}

// GRADIENTFILL (118): vertices (x, y, red, green, blue, alpha as 16-bit
// halves), then the meshes.
Words gradient(uint32_t mode, const std::vector<std::array<int32_t, 5>> &v, const Words &mesh) {
    // Triangles name three vertices and rectangles two, so the mesh count is the number of index
    // words divided by this: {0, 1, 2} in mode 2 is one triangle.
    const int32_t per = mode == 2 ? 3 : 2;
    Words w = {0, 0, 0, 0, int32_t(v.size()), int32_t(mesh.size()) / per, int32_t(mode)};
    // Red and green share a word, and blue shares one with an alpha of 0. Channels are 16 bits
    // wide with the 8-bit value in the high byte, so 0xFF00 stands for full intensity.
    for (const auto &q : v) append(w, {q[0], q[1], q[2] | (q[3] << 16), q[4]});
    append(w, mesh);
    return w;
}

// Compares channel by channel, because one step of blue changes the COLORREF by 0x10000 and a
// plain difference of the two values would say nothing about closeness.
bool near(COLORREF got, COLORREF want, int tolerance) {
    for (int shift : {0, 8, 16})
        if (std::abs(int((got >> shift) & 0xFF) - int((want >> shift) & 0xFF)) > tolerance) return false;
    return true;
}

// Sample points near a corner are not quite the corner's colour, hence the tolerance of 10. In the
// triangle with legs of 90, (87,1) has 87/90 of the green, about 246 of 255. (60,60) is outside
// because 60 + 60 exceeds 90.
TEST_F(EmfRecords, GradientsRunAcrossDownAndOverTriangles) {
    struct Case {
        const char *what;
        Words record;
        std::vector<std::pair<POINT, COLORREF>> want;
    };
    const std::vector<Case> cases = {
        {"across", gradient(0, {{0, 0, 0xFF00, 0, 0}, {100, 50, 0, 0, 0xFF00}}, {0, 1}),
         {{{0, 10}, 0x0000FF}, {{50, 10}, 0x800080}, {{99, 10}, 0xFF0000}, {{50, 60}, kBlue}}},
        {"down", gradient(1, {{0, 0, 0xFF00, 0, 0}, {50, 100, 0, 0xFF00, 0}}, {0, 1}),
         {{{10, 0}, 0x0000FF}, {{10, 50}, 0x008080}, {{10, 99}, 0x00FF00}, {{60, 50}, kBlue}}},
        {"triangle", gradient(2, {{0, 0, 0xFF00, 0, 0}, {90, 0, 0, 0xFF00, 0}, {0, 90, 0, 0, 0xFF00}}, {0, 1, 2}),
         {{{0, 0}, 0x0000FF}, {{87, 1}, 0x00FF00}, {{1, 87}, 0xFF0000}, {{60, 60}, kBlue}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Emf e;
        e.rec(emr::GRADIENTFILL, c.record);
        Surface s;
        ASSERT_TRUE(play(s, e.finish()));
        for (const auto &[p, color] : c.want)
            EXPECT_TRUE(near(s.at(p.x, p.y), color, 10)) << p.x << "," << p.y << " got " << std::hex << s.at(p.x, p.y);
    }
    // A mesh naming a vertex that is not there draws nothing, and playing goes on.
    Emf e;
    // The record is complete and its counts are right; just the index 5 has no vertex. That is a
    // different matter from a record too short for its counts, which ends playback.
    e.rec(emr::GRADIENTFILL, gradient(2, {{0, 0, 0xFF00, 0, 0}}, {0, 0, 5}));
    // Proves that playback went on: the black square can appear only if the records after the
    // gradient were played.
    stock(e, BLACK_BRUSH).rec(emr::RECTANGLE, {60, 60, 80, 80});
    Surface s;
    ASSERT_TRUE(play(s, e.finish()));
    EXPECT_EQ(s.at(1, 1), kBlue);
    EXPECT_EQ(s.at(70, 70), 0u);
}

TEST_F(EmfRecords, RegionsAreFramedInvertedAndFlooded) {
    run_cases({
        {"FRAMERGN two wide, three high", [](Emf &e) {
             // Word 4, the byte size of the region data, is filled in once the region is built.
             // The frame is 2 wide at the sides and 3 high at top and bottom: from 10 to 40 that
             // is columns 10, 11, 38, 39 and rows 10 to 12 and 37 to 39.
             Words w = {0, 0, 0, 0, 0, kStock | BLACK_BRUSH, 2, 3};
             const Words rgn = region({{10, 10, 40, 40}});
             w[4] = int32_t(rgn.size() * 4);
             append(w, rgn);
             e.rec(emr::FRAMERGN, w);
         },
         {{{10, 20}, 0}, {{11, 20}, 0}, {{12, 20}, kBlue}, {{20, 12}, 0}, {{20, 13}, kBlue}, {{39, 20}, 0},
          {{20, 39}, 0}, {{20, 36}, kBlue}}},
        {"INVERTRGN", [](Emf &e) {
             // Two rectangles with a gap between 20 and 30, so inverting the region's bounding box
             // instead of its rectangles would show at (25,15).
             const Words rgn = region({{10, 10, 20, 20}, {30, 10, 40, 20}});
             Words w = {0, 0, 0, 0, int32_t(rgn.size() * 4)};
             append(w, rgn);
             e.rec(emr::INVERTRGN, w);
         },
         {{{15, 15}, 0x00FFFF}, {{35, 15}, 0x00FFFF}, {{25, 15}, kBlue}}},
        {"EXTFLOODFILL to a border, then over a surface colour", [](Emf &e) {
             // The null brush leaves the inside blue, so the black outline from 20 to 59 is the
             // barrier for both fills.
             stock(e, NULL_BRUSH).rec(emr::SELECTOBJECT, {kStock | BLACK_PEN}).rec(emr::RECTANGLE, {20, 20, 60, 60});
             e.rec(emr::CREATEBRUSHINDIRECT, {1, BS_SOLID, 0x0000FF, 0}).rec(emr::SELECTOBJECT, {1});
             // A border fill spreads over whatever is not the border colour, so it reaches (21,40)
             // right beside the outline and leaves the outline black.
             e.rec(emr::EXTFLOODFILL, {40, 40, 0, 0});  // FLOODFILLBORDER black
             e.rec(emr::CREATEBRUSHINDIRECT, {2, BS_SOLID, 0x00FF00, 0}).rec(emr::SELECTOBJECT, {2});
             // A surface fill spreads while it meets the given colour. It runs around the square
             // to (70,70) but cannot cross the black outline to the red inside.
             e.rec(emr::EXTFLOODFILL, {5, 5, int32_t(kBlue), 1});  // FLOODFILLSURFACE blue
         },
         {{{40, 40}, 0x0000FF}, {{21, 40}, 0x0000FF}, {{20, 40}, 0}, {{5, 5}, 0x00FF00}, {{70, 70}, 0x00FF00}}},
        {"SETMETARGN bounds every later clip", [](Emf &e) {
             // SETMETARGN moves the current clip, 10 to 50, into the meta region. Later clip
             // regions are intersected with it, so copying in a region of 0 to 100 does not widen
             // the drawing area: the black rectangle stops at 50.
             e.rec(emr::INTERSECTCLIPRECT, {10, 10, 50, 50}).rec(emr::SETMETARGN, {});
             const Words rgn = region({{0, 0, 100, 100}});
             Words w = {int32_t(rgn.size() * 4), RGN_COPY};
             append(w, rgn);
             e.rec(emr::EXTSELECTCLIPRGN, w);
             stock(e, BLACK_BRUSH).rec(emr::RECTANGLE, {0, 0, 100, 100});
             // The zero size says that no region data follows, and RGN_COPY then drops the clip
             // region. The meta region survives, so the red rectangle of 40 to 100 still ends at
             // 50.
             e.rec(emr::EXTSELECTCLIPRGN, {0, RGN_COPY});  // no region: back to the meta region
             e.rec(emr::CREATEBRUSHINDIRECT, {1, BS_SOLID, 0x0000FF, 0}).rec(emr::SELECTOBJECT, {1}).rec(emr::RECTANGLE, {40, 40, 100, 100});
         },
         {{{5, 5}, kBlue}, {{30, 30}, 0}, {{45, 45}, 0x0000FF}, {{60, 60}, kBlue}}},
        {"WIDENPATH fills where the wide pen would paint", [](Emf &e) {
             // The pen must be selected before WIDENPATH, which takes its width from it. A width
             // of 6 around y = 50 covers about 47 to 53, so 48 and 52 are painted, 44 and 56 are
             // not.
             e.rec(emr::CREATEPEN, {1, PS_SOLID, 6, 0, 0}).rec(emr::SELECTOBJECT, {1});
             e.rec(emr::BEGINPATH, {}).rec(emr::MOVETOEX, {10, 50}).rec(emr::LINETO, {90, 50}).rec(emr::ENDPATH, {}).rec(emr::WIDENPATH, {});
             // A two-point line encloses no area, so FILLPATH has something to fill just because
             // the path was widened into an outline.
             e.rec(emr::CREATEBRUSHINDIRECT, {2, BS_SOLID, 0x00FF00, 0}).rec(emr::SELECTOBJECT, {2}).rec(emr::FILLPATH, {0, 0, 0, 0});
         },
         {{{50, 50}, 0x00FF00}, {{50, 48}, 0x00FF00}, {{50, 52}, 0x00FF00}, {{50, 56}, kBlue}, {{50, 44}, kBlue}}},
        {"POLYTEXTOUTW paints each string's opaque box", [](Emf &e) {
             // Two strings of one character each; the text after the two EMRTEXTs.
             e.rec(emr::POLYTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 2,
                        10, 10, 1, 120, 2, 10, 10, 30, 30, 0,
                        60, 60, 1, 124, 2, 60, 60, 80, 80, 0,
                        'A', 'B'});
         },
         {{{28, 28}, 0xFFFFFF}, {{78, 78}, 0xFFFFFF}, {{45, 45}, kBlue}}},
    });
}

// LOGPALETTE entries are red, green, blue, flags: as a word, a COLORREF.
Words palette(int32_t slot, const Words &colors) {
    // The second word joins the version 0x300 in its low half with the entry count in its high
    // half: three colours give 0x00030300.
    Words w = {slot, 0x300 | int32_t(colors.size() << 16)};
    append(w, colors);
    return w;
}

TEST_F(EmfRecords, PaletteRelativeColoursAndDibsLookUpTheSelectedPalette) {
    // Puts a new brush into `slot` and paints a rectangle with it. Callers use a fresh slot after
    // each palette change.
    auto brush_rect = [](Emf &e, int32_t slot, uint32_t color, RECT r) {
        e.rec(emr::CREATEBRUSHINDIRECT, {slot, BS_SOLID, int32_t(color), 0}).rec(emr::SELECTOBJECT, {slot}).rec(emr::RECTANGLE, {r.left, r.top, r.right, r.bottom});
    };
    // An 8-bit DIB of two pixels whose colour table holds palette indices 0 and 1.
    const Words pal_dib = {40, 2, -1, 1 | (8 << 16), 0, 0, 0, 0, 2, 0, 0 | (1 << 16), 0x0100};
    // The fixed part is 18 words, so the header begins at 18 * 4 + 8 = 80. It takes 44 bytes, 40
    // plus two 16-bit palette indices, which puts the bits at 124. The left pixel is index 0 and
    // the right one index 1, each stretched to 10 x 10.
    Words stretch = {0, 0, 0, 0, 60, 60, 0, 0, 2, 1};
    append(stretch, {80, 44, 124, 4, DIB_PAL_COLORS, int32_t(SRCCOPY), 20, 10});
    append(stretch, pal_dib);
    run_cases({
        {"PALETTEINDEX through a palette of our own", [&](Emf &e) {
             e.rec(emr::CREATEPALETTE, palette(1, {0x0000FF, 0x00FF00, 0x00FFFF})).rec(emr::SELECTPALETTE, {1}).rec(emr::REALIZEPALETTE, {});
             // A high byte of 1 makes the colour a palette index, here entry 1, which is green
             // until SETPALETTEENTRIES turns it grey.
             brush_rect(e, 2, 0x01000001, {0, 0, 20, 20});
             e.rec(emr::SETPALETTEENTRIES, {1, 1, 1, 0x808080});  // SETPALETTEENTRIES: entry 1 grey
             brush_rect(e, 3, 0x01000001, {20, 0, 40, 20});
             e.rec(emr::RESIZEPALETTE, {1, 5});  // RESIZEPALETTE: entries 3 and 4 black
             brush_rect(e, 4, 0x01000004, {40, 0, 60, 20});
             e.rec(emr::SELECTOBJECT, {kStock | NULL_PEN});
             e.rec(emr::STRETCHDIBITS, stretch);
             // A pattern brush whose 1-bit DIB names palette entries 0 and 2.
             e.rec(emr::CREATEDIBPATTERNBRUSHPT, {5, DIB_PAL_COLORS, 32, 44, 76, 8, 40, 2, -2, 1 | (1 << 16), 0, 0, 0, 0, 2, 0, 0 | (2 << 16),
                        0x80, 0x40});
             // A set bit takes the second table entry, which names palette entry 2, yellow; a
             // clear bit takes palette entry 0, red. Rows 0x80 and 0x40 make a checkerboard,
             // yellow where column and row are both even or both odd.
             e.rec(emr::SELECTOBJECT, {5}).rec(emr::RECTANGLE, {60, 0, 100, 20});
         },
         {{{10, 10}, 0x00FF00}, {{30, 10}, 0x808080}, {{50, 10}, 0}, {{65, 65}, 0x0000FF}, {{75, 65}, 0x808080},
          {{62, 10}, 0x00FFFF}, {{63, 10}, 0x0000FF}, {{62, 11}, 0x0000FF}, {{63, 11}, 0x00FFFF}}},
        {"the default palette without one; a deleted palette falls back to it", [&](Emf &e) {
             brush_rect(e, 2, 0x0100000D, {0, 0, 20, 20});  // entry 13: red
             // The palette is deleted while selected. It has a single entry, so index 13 giving
             // red afterwards can only come from the default palette.
             e.rec(emr::CREATEPALETTE, palette(1, {0x00FF00})).rec(emr::SELECTPALETTE, {1}).rec(emr::DELETEOBJECT, {1});
             brush_rect(e, 3, 0x0100000D, {20, 0, 40, 20});
             brush_rect(e, 4, 0x02FFFFFF, {40, 0, 60, 20});  // PALETTERGB: the colour itself
             // More entries than a palette holds: no palette, and playing goes on.
             e.rec(emr::CREATEPALETTE, palette(6, Words(1100, 0x00FF00))).rec(emr::SELECTPALETTE, {6});
             // Slot 6 was never filled, so selecting it changed nothing and entry 13 is still the
             // default red.
             brush_rect(e, 7, 0x0100000D, {60, 0, 80, 20});
         },
         {{{10, 10}, 0x0000FF}, {{30, 10}, 0x0000FF}, {{50, 10}, 0xFFFFFF}, {{70, 10}, 0x0000FF}}},
    });
}

// Records whose counts or sizes reach past their end: the black square
// before them stays, nothing after them is drawn.
TEST_F(EmfRecords, RecordsCutShortEndPlaybackKeepingWhatWasDrawn) {
    const Words src = four_colours();
    // Shortens the record's words without touching the counts, sizes and offsets in them, which
    // then promise more than is there. `keep` does not count the type and size.
    auto cut = [](Words w, size_t keep) {
        w.resize(keep);
        return w;
    };
    // The record types are given by number, and the announced amounts far exceed the data: 1000
    // vertices need 16000 bytes, but the four words after the fixed part hold one.
    const std::vector<std::pair<const char *, std::pair<uint32_t, Words>>> cases = {
        {"MASKBLT without its mask fields", {78, cut(mask_blt({0, 0, 2, 2}, 0xAACC0020, {0, 0}, src, {0, 0}, src), 20)}},
        {"PLGBLT without its source box", {79, {0, 0, 0, 0, 1, 1, 2, 2, 3, 3}}},
        {"ALPHABLEND without its source size", {114, cut(blend_blt({0, 0, 9, 9}, 0x00800000, {0, 0, 2, 2}, src), 22)}},
        {"TRANSPARENTBLT whose DIB lies past the record", {116, [&] {
             Words w = blend_blt({0, 0, 9, 9}, 0, {0, 0, 2, 2}, src);
             // Word 21 is the offset of the source's bits, the third of the DIB fields that begin
             // at word 19.
             w[21] = 4000;
             return w;
         }()}},
        {"GRADIENTFILL with more vertices than it holds", {118, {0, 0, 0, 0, 1000, 1, 0, 0, 0, 0, 0}}},
        {"GRADIENTFILL with more meshes than it holds", {118, {0, 0, 0, 0, 1, 500, 2, 0, 0, 0, 0}}},
        {"FRAMERGN whose region reaches past it", {72, {0, 0, 0, 0, 400, kStock | BLACK_BRUSH, 1, 1, 32, 1, 20, 320}}},
        {"INVERTRGN with more rectangles than it holds", {73, {0, 0, 0, 0, 48, 32, 1, 9, 144, 0, 0, 0, 0, 1, 1, 5, 5}}},
        {"CREATEPALETTE with more entries than it holds", {49, {1, 0x300 | (300 << 16), 0}}},
        {"SETPALETTEENTRIES with more entries than it holds", {50, {1, 0, 64, 0}}},
        {"EXTFLOODFILL without its mode", {53, {1, 1, 0}}},
        {"POLYTEXTOUTW with more strings than it holds", {97, {0, 0, 0, 0, 1, 0, 0, 9, 10, 10, 1, 88, 0, 0, 0, 0, 0, 0}}},
        {"POLYTEXTOUTW whose text lies past it", {97, {0, 0, 0, 0, 1, 0, 0, 1, 10, 10, 5, 400, 0, 0, 0, 0, 0, 0}}},
    };
    for (const auto &[what, record] : cases) {
        SCOPED_TRACE(what);
        Emf e;
        stock(e, BLACK_BRUSH).rec(emr::RECTANGLE, {80, 80, 99, 99});
        e.rec(record.first, record.second);
        // This rectangle would cover both sampled pixels, so black at (90,90) and blue at (40,40)
        // together show that playback stopped at the cut record. play() still has to report
        // success.
        stock(e, WHITE_BRUSH).rec(emr::RECTANGLE, {0, 0, 99, 99});
        Surface s;
        ASSERT_TRUE(play(s, e.finish()));
        EXPECT_EQ(s.at(90, 90), 0u);
        EXPECT_EQ(s.at(40, 40), kBlue);
    }
}

TEST_F(EmfRecords, FlattenAndWidenReshapeTheFinishedPath) {
    Surface s;
    // With the start at (0,0) these make a curve that bulges right to x = 30 at y = 20 and returns
    // to (0,40).
    const POINT curve[3] = {{40, 0}, {40, 40}, {0, 40}};
    BeginPath(s.dc);
    MoveToEx(s.dc, 0, 0, nullptr);
    PolyBezierTo(s.dc, curve, 3);
    // Path operations need a finished path, so this must fail between BeginPath and EndPath, and
    // must leave the path intact for the calls below.
    EXPECT_FALSE(FlattenPath(s.dc)) << "the path is still open";
    EndPath(s.dc);
    ASSERT_TRUE(FlattenPath(s.dc));
    // A size of 0 asks for the number of points alone, which then sizes both arrays. The curve
    // itself has four points, so more than four means it was split into lines.
    const int n = GetPath(s.dc, nullptr, nullptr, 0);
    ASSERT_GT(n, 4);
    std::vector<POINT> pts(static_cast<size_t>(n));
    std::vector<BYTE> types(static_cast<size_t>(n));
    GetPath(s.dc, pts.data(), types.data(), n);
    // The close flag may be combined with a point's type, so it is masked off before comparing.
    for (BYTE t : types) EXPECT_NE(t & ~PT_CLOSEFIGURE, PT_BEZIERTO);
    EXPECT_EQ(pts.back().x, 0);
    EXPECT_EQ(pts.back().y, 40);
    // The failure must keep the path, because the same path is widened below once a pen of width 4
    // is selected.
    EXPECT_FALSE(WidenPath(s.dc)) << "the one-pixel pen cannot widen";
    HPEN wide = CreatePen(PS_SOLID, 4, 0);
    HGDIOBJ old = SelectObject(s.dc, wide);
    EXPECT_TRUE(WidenPath(s.dc));
    // PathToRegion uses up the path, so it comes last. (1,0) lies on the stroke; (10,20) lies
    // between the curve and its chord and would be inside if the curve had been filled rather than
    // widened.
    HRGN r = PathToRegion(s.dc);
    ASSERT_NE(r, HRGN(0));
    EXPECT_TRUE(PtInRegion(r, 1, 0));
    EXPECT_FALSE(PtInRegion(r, 10, 20));
    DeleteObject(r);
    // The old pen goes back first, because a pen must not be deleted while it is selected into a
    // device context.
    SelectObject(s.dc, old);
    DeleteObject(wide);
}

TEST_F(EmfRecords, PalettesKeepTheirEntries) {
    // LOGPALETTE declares an array of one entry; this has the same layout with room for three.
    struct {
        WORD version, count;
        PALETTEENTRY e[3];
    } lp{0x300, 3, {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}}};
    HPALETTE p = CreatePalette(reinterpret_cast<const LOGPALETTE *>(&lp));
    ASSERT_NE(p, HPALETTE(0));
    EXPECT_EQ(GetObjectType(p), OBJ_PAL);
    EXPECT_EQ(GetPaletteEntries(p, 0, 0, nullptr), 3u);
    const PALETTEENTRY grey{128, 128, 128, 0};
    // Starting at entry 2 of three, one of the five requested entries exists. `grey` is a single
    // entry, so this relies on the count being cut before the source is read.
    EXPECT_EQ(SetPaletteEntries(p, 2, 5, &grey), 1u) << "only the entries there are";
    EXPECT_EQ(SetPaletteEntries(p, 3, 1, &grey), 0u);
    PALETTEENTRY out[3];
    // Reads entries 1 and 2 into out[0] and out[1], so out[1] is the entry set to grey above.
    EXPECT_EQ(GetPaletteEntries(p, 1, 3, out), 2u);
    EXPECT_EQ(out[1].peRed, 128);
    EXPECT_EQ(GetNearestPaletteIndex(p, RGB(10, 240, 5)), 1u);
    // Growing keeps the old entries and adds black ones, here 3 and 4. A size of 0 is refused
    // below.
    EXPECT_TRUE(ResizePalette(p, 5));
    EXPECT_EQ(GetPaletteEntries(p, 4, 1, out), 1u);
    EXPECT_EQ(out[0].peRed + out[0].peGreen + out[0].peBlue, 0);
    EXPECT_FALSE(ResizePalette(p, 0));
    EXPECT_FALSE(SetPaletteEntries(GetStockObject(DEFAULT_PALETTE), 0, 1, &grey)) << "the stock palette stays";
    Surface s;
    // SelectPalette returns the palette selected before: first the default of a new device
    // context, then `p`. Selecting the default again also frees `p` for deletion, and a handle of
    // another type yields 0.
    EXPECT_EQ(SelectPalette(s.dc, p, FALSE), GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(SelectPalette(s.dc, GetStockObject(DEFAULT_PALETTE), FALSE), p);
    EXPECT_EQ(SelectPalette(s.dc, GetStockObject(BLACK_BRUSH), FALSE), HPALETTE(0));
    EXPECT_EQ(RealizePalette(s.dc), 0u);
    lp.count = 0;
    EXPECT_EQ(CreatePalette(reinterpret_cast<const LOGPALETTE *>(&lp)), HPALETTE(0));
    DeleteObject(p);
}

// The region calls take logical regions: under a doubling mapping a
// region of 5 to 15 paints 10 to 30.
TEST_F(EmfRecords, RegionCallsPaintLogicalRegions) {
    Surface s;
    HRGN r = CreateRectRgn(5, 5, 15, 15);
    HBRUSH red = CreateSolidBrush(0x0000FF);
    // The mode has to be set first, since the extents are ignored in modes with a fixed scale.
    // Extents of 1 and 2 make one logical unit two pixels.
    SetMapMode(s.dc, MM_ANISOTROPIC);
    SetWindowExtEx(s.dc, 1, 1, nullptr);
    SetViewportExtEx(s.dc, 2, 2, nullptr);
    EXPECT_TRUE(FillRgn(s.dc, r, red));
    EXPECT_EQ(s.at(10, 10), 0x0000FFu);
    EXPECT_EQ(s.at(29, 29), 0x0000FFu);
    // The right and bottom edges are exclusive: logical 15 is pixel 30, so 29 is the last one
    // painted.
    EXPECT_EQ(s.at(30, 30), kBlue);
    EXPECT_TRUE(InvertRgn(s.dc, r));
    EXPECT_EQ(s.at(20, 20), 0xFFFF00u);
    HRGN right = CreateRectRgn(25, 5, 35, 15), low = CreateRectRgn(25, 25, 35, 35);
    // Frame sizes are logical as well. The region covers pixels 50 to 70 by 10 to 30; a width of 1
    // paints columns 50 and 51, and a height of 2 paints rows 10 to 13.
    EXPECT_TRUE(FrameRgn(s.dc, right, red, 1, 2));
    EXPECT_EQ(s.at(50, 20), 0x0000FFu);
    EXPECT_EQ(s.at(51, 20), 0x0000FFu);
    EXPECT_EQ(s.at(52, 20), kBlue);
    EXPECT_EQ(s.at(60, 13), 0x0000FFu);
    EXPECT_EQ(s.at(60, 14), kBlue);
    HGDIOBJ old = SelectObject(s.dc, GetStockObject(BLACK_BRUSH));
    EXPECT_TRUE(PaintRgn(s.dc, low));
    EXPECT_EQ(s.at(60, 60), 0u);
    SelectObject(s.dc, old);
    // The casts pass valid handles of the wrong type, which the calls must recognise and refuse.
    EXPECT_FALSE(FillRgn(s.dc, HRGN(red), red)) << "a brush is no region";
    EXPECT_FALSE(FrameRgn(s.dc, r, HBRUSH(r), 1, 1));
    SetMapMode(s.dc, MM_TEXT);
    for (HGDIOBJ h : {r, right, low, red}) DeleteObject(h);
}

}  // namespace
