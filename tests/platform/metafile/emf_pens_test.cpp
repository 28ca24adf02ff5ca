// Extended pens played from emr::EXTCREATEPEN records: dash lengths, caps,
// brushes and the pens the platform refuses. The numbers are those of the
// reference renderer's pictures of the same records (a line from x = 10 to
// x = 72 along y = 50 on the blue surface).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "metafile_builder.h"

namespace {

using namespace mftest;

// Cosmetic pens leave out kGeometric, and a geometric pen with neither cap flag has round caps,
// since that style is zero.
constexpr int32_t kGeometric = 0x10000, kFlat = 0x200, kSquare = 0x100, kUserStyle = 7;
// A COLORREF holds red in its low byte.
constexpr COLORREF kRed = 0x0000FF, kBlack = 0;

struct PenCase {
    std::string what;
    // The last word before the entries is their count, so 4, 3, 1, 1, 2 means four lengths: 3 on,
    // 1 off, 1 on, 2 off.
    Words pen;  // style, width, brush style, colour, hatch, entries...
    // Sets the background mode; with true, a gap filled with the background colour would read 'y'.
    bool opaque;
    // Pixels along y = 50 from x = 4: '#' the pen's colour, '.' the
    // surface's blue, 'k' black, 'y' the background colour.
    std::string row;
};

class EmfPens : public PlatformCalls {};

TEST_F(EmfPens, PlayAsTheRecordsPenWithItsDashesCapsAndBrush) {
    // The flat line covers x = 10 to 71, 62 pixels after six blue ones. A square cap of width 9
    // adds 4.5 each way, so red starts at x = 6 and runs past the last pixel read, x = 75. The
    // cosmetic entries 5, 2, 1, 2 at three pixels a unit give 15 on, 6 off, 3 on, 6 off.
    const std::vector<PenCase> cases = {
        {"flat cap: the line's own length", {kGeometric | kFlat, 9, BS_SOLID, int32_t(kRed), 0, 0}, false,
         "......##############################################################...."},
        {"square cap: half the width further each way", {kGeometric | kSquare, 9, BS_SOLID, int32_t(kRed), 0, 0}, false,
         "..######################################################################"},
        {"geometric dash: three widths on, one off", {kGeometric | kFlat | PS_DASH, 3, BS_SOLID, int32_t(kRed), 0, 0},
         false, "......#########...#########...#########...#########...#########...##...."},
        {"geometric dash-dot of width 2", {kGeometric | kFlat | PS_DASHDOT, 2, BS_SOLID, int32_t(kRed), 0, 0}, false,
         "......######..##..######..##..######..##..######..##..######..##..##...."},
        {"geometric user style: logical units", {kGeometric | kFlat | kUserStyle, 4, BS_SOLID, int32_t(kRed), 0, 4, 3, 1, 1, 2},
         false, "......###.#..###.#..###.#..###.#..###.#..###.#..###.#..###.#..###.#....."},
        {"cosmetic user style: three pixels a unit", {kUserStyle, 1, BS_SOLID, int32_t(kRed), 0, 4, 5, 2, 1, 2}, false,
         "......###############......###......###############......###......##...."},
        {"cosmetic dash leaves its gaps in the opaque mode", {PS_DASH, 1, BS_SOLID, int32_t(kRed), 0, 0}, true,
         "......##################......##################......##############...."},
        {"a cosmetic pen wider than one is refused: the pen before stays", {PS_SOLID, 7, BS_SOLID, int32_t(kRed), 0, 0},
         false, "......kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk...."},
        {"a null brush draws nothing", {kGeometric | kFlat, 6, BS_NULL, int32_t(kRed), 0, 0}, false,
         "........................................................................"},
        {"round cap", {kGeometric, 8, BS_SOLID, int32_t(kRed), 0, 0}, false,
         "..######################################################################"},
    };
    for (const PenCase &c : cases) {
        SCOPED_TRACE(c.what);
        Emf e;
        e.rec(emr::SETBKCOLOR, {0x80FFFF}).rec(emr::SETBKMODE, {c.opaque ? OPAQUE : TRANSPARENT});
        // Selected first so that a refused pen shows: selecting the empty slot 1 later leaves this
        // one, and the row reads 'k'.
        e.rec(emr::SELECTOBJECT, {kStock | BLACK_PEN});
        // Slot 1, then zero offsets and sizes for the header and bits of a brush bitmap, which
        // none of these pens has.
        Words pen = {1, 0, 0, 0, 0};
        append(pen, c.pen);
        e.rec(emr::EXTCREATEPEN, pen).rec(emr::SELECTOBJECT, {1});
        e.rec(emr::MOVETOEX, {10, 50}).rec(emr::LINETO, {72, 50});
        Surface s;
        // Playback has to succeed for the refused pen too; the refusal shows only in the pixels.
        ASSERT_TRUE(play(s, e.finish()));
        std::string got;
        for (int x = 4; x < 4 + int(c.row.size()); ++x) {
            const COLORREF v = s.at(x, 50);
            // A colour outside the four expected becomes '?', which no row contains, so it fails
            // the comparison.
            got += v == kRed ? '#' : v == kBlue ? '.' : v == kBlack ? 'k' : v == 0x80FFFF ? 'y' : '?';
        }
        EXPECT_EQ(got, c.row);
    }
}

}  // namespace
