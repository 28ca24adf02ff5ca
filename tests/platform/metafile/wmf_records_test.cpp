// Windows metafile records turned into enhanced ones and played: bitmaps
// with and without their own bitmap, pattern brushes, regions, palettes and
// flood fills, each in a white square with a black outline over 0 to 99.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures.h"
#include "metafile_builder.h"

namespace {

using namespace mftest;
using Record = std::vector<uint16_t>;

constexpr COLORREF kWhite = 0xFFFFFF, kRed = 0x0000FF, kGreen = 0x00FF00;

// Splits the colour into low and high words, so palette colours pass through as well: 0x01000001
// becomes 0x0001 and 0x0100. The last word is the hatch, unused by a solid brush.
Record brush(COLORREF color) {
    return {wmr::CREATEBRUSHINDIRECT, BS_SOLID, uint16_t(color), uint16_t(color >> 16), 0};
}

// A region of one rectangle (one scan of one pair).
Record region_record(int l, int t, int r, int b) {
    // After the type come the object header, a scan count of 1, the largest scan size and the
    // bounds. The scan itself gives its number of x values (2, not the number of pairs), top,
    // bottom, left and right, then repeats the number.
    return {wmr::CREATEREGION, 0, 6, 0, 0, 0, 1, 2, uint16_t(l), uint16_t(t), uint16_t(r), uint16_t(b),
            2, uint16_t(t), uint16_t(b), uint16_t(l), uint16_t(r), 2};
}

Record with_dib(Record r, const Words &dib) {
    put_words(r, dib);
    return r;
}

// Records name objects by slot, and each creating record takes the lowest free one. After a region
// and a brush, the region is 0 and the brush 1, so reordering the records of a case changes the
// numbers in it.
struct Case {
    std::string what;
    std::vector<Record> records;
    std::vector<std::pair<POINT, COLORREF>> want;
};

class WmfRecords : public PlatformCalls {};

TEST_F(WmfRecords, RecordsPlayAsTheirEnhancedCounterparts) {
    // Windows metafile records store their parameters last to first: the two halves of SRCCOPY,
    // source height, width, y and x, then destination height, width, y and x. The picture covers
    // 10 to 30. RECTANGLE likewise reads bottom, right, top, left.
    const Record srccopy_dib_stretch = with_dib({wmr::DIBSTRETCHBLT, 0x0020, 0x00CC, 2, 2, 0, 0, 20, 20, 10, 10}, four_colours());
    // A 2 x 2 monochrome Bitmap16: set bits are white.
    const Record mono = {0, 2, 2, 2, 0x0101, 0x0080, 0x0040};
    Record stretch_bitmap16 = {wmr::STRETCHBLT, 0x0020, 0x00CC, 2, 2, 0, 0, 20, 20, 10, 10};
    // A Bitmap16 follows the fixed parameters directly. Its rows are two bytes with the first byte
    // low, so 0x0080 sets the left pixel of the top row and 0x0040 the right pixel of the bottom
    // one.
    stretch_bitmap16.insert(stretch_bitmap16.end(), mono.begin(), mono.end());
    // Here eleven zero words, a 4-byte pointer and 18 reserved bytes, stand between the bitmap's
    // header and its bits; in `mono` the bits come straight after the header.
    Record pattern16 = {wmr::CREATEPATTERNBRUSH, 0, 2, 2, 2, 0x0101, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0080, 0x0040};
    // The square starts white, so inverting gives black. In the palette case the palette is slot 0
    // and the brushes 1 to 3: entry 1 is green, then grey once SETPALENTRIES has replaced it, and
    // entry 3 is black because RESIZEPALETTE added it.
    const std::vector<Case> cases = {
        {"FILLREGION", {region_record(10, 10, 40, 30), brush(kRed), {wmr::FILLREGION, 0, 1}},
         {{{20, 20}, kRed}, {{45, 20}, kWhite}, {{20, 35}, kWhite}}},
        {"INVERTREGION", {region_record(10, 10, 40, 30), {wmr::INVERTREGION, 0}}, {{{20, 20}, 0}, {{45, 20}, kWhite}}},
        {"FRAMEREGION", {region_record(10, 10, 40, 30), brush(kRed), {wmr::FRAMEREGION, 0, 1, 3, 2}},
         {{{10, 20}, kRed}, {{11, 20}, kRed}, {{13, 20}, kWhite}, {{20, 12}, kRed}, {{20, 14}, kWhite}}},
        {"PAINTREGION with the selected brush",
         {region_record(10, 10, 40, 30), brush(kRed), {wmr::SELECTOBJECT, 1}, {wmr::PAINTREGION, 0}},
         {{{20, 20}, kRed}, {{45, 20}, kWhite}}},
        {"SELECTCLIPREGION", {region_record(10, 10, 40, 30), brush(kRed), {wmr::SELECTOBJECT, 1}, {wmr::SELECTCLIPREGION, 0}, {wmr::RECTANGLE, 100, 100, 0, 0}},
         {{{20, 20}, kRed}, {{50, 50}, kWhite}}},
        {"a region selected as an object clips",
         {region_record(10, 10, 40, 30), brush(kRed), {wmr::SELECTOBJECT, 1}, {wmr::SELECTOBJECT, 0}, {wmr::RECTANGLE, 100, 100, 0, 0}},
         {{{20, 20}, kRed}, {{50, 50}, kWhite}}},
        {"SELECTCLIPREGION of no region removes the clip",
         {region_record(10, 10, 40, 30), brush(kRed), {wmr::SELECTOBJECT, 1}, {wmr::SELECTCLIPREGION, 0}, {wmr::SELECTCLIPREGION, 1}, {wmr::RECTANGLE, 100, 100, 0, 0}},
         {{{20, 20}, kRed}, {{50, 50}, kRed}}},
        {"DIBSTRETCHBLT", {srccopy_dib_stretch}, {{{14, 14}, kRed}, {{25, 14}, kGreen}, {{25, 25}, 0}, {{35, 35}, kWhite}}},
        {"STRETCHDIB", {with_dib({wmr::STRETCHDIB, 0x0020, 0x00CC, 0, 2, 2, 0, 0, 20, 20, 40, 40}, four_colours())},
         {{{44, 44}, kRed}, {{55, 44}, kGreen}}},
        // Unstretched: the four pixels in their order (the picture lands a
        // hair left of and above the reference pixels).
        {"SETDIBTODEV", {with_dib({wmr::SETDIBTODEV, 0, 2, 0, 0, 0, 2, 2, 60, 60}, four_colours())},
         {{{59, 59}, kRed}, {{60, 59}, kGreen}, {{59, 60}, kWhite}, {{60, 60}, 0}, {{61, 61}, kWhite}}},
        {"DIBBITBLT without a bitmap inverts", {{wmr::DIBBITBLT, 0x0009, 0x0055, 0, 0, 0, 20, 20, 10, 10}},
         {{{20, 20}, 0}, {{40, 40}, kWhite}}},
        {"BITBLT without a bitmap paints the brush", {brush(kRed), {wmr::SELECTOBJECT, 0}, {wmr::BITBLT, 0x0021, 0x00F0, 0, 0, 0, 20, 20, 10, 10}},
         {{{20, 20}, kRed}, {{40, 40}, kWhite}}},
        {"STRETCHBLT of a monochrome Bitmap16", {stretch_bitmap16}, {{{14, 14}, kWhite}, {{25, 14}, 0}, {{14, 25}, 0}}},
        {"CREATEPATTERNBRUSH", {pattern16, {wmr::SELECTOBJECT, 0}, {wmr::RECTANGLE, 60, 60, 20, 20}},
         {{{30, 30}, kWhite}, {{31, 30}, 0}, {{30, 31}, 0}, {{31, 31}, kWhite}}},
        {"DIBCREATEPATTERNBRUSH of the BS_PATTERN style",
         {with_dib({wmr::DIBCREATEPATTERNBRUSH, BS_PATTERN, DIB_PAL_COLORS}, four_colours()), {wmr::SELECTOBJECT, 0}, {wmr::RECTANGLE, 60, 60, 20, 20}},
         {{{30, 30}, kRed}, {{31, 30}, kGreen}, {{30, 31}, kWhite}, {{31, 31}, 0}}},
        {"palettes",
         {{wmr::CREATEPALETTE, 0x300, 2, 0x00FF, 0, 0xFF00, 0}, {wmr::SELECTPALETTE, 0}, {0x0035},
          brush(0x01000001), {wmr::SELECTOBJECT, 1}, {wmr::RECTANGLE, 30, 30, 10, 10},
          {wmr::SETPALENTRIES, 1, 1, 0x8080, 0x0080}, brush(0x01000001), {wmr::SELECTOBJECT, 2}, {wmr::RECTANGLE, 30, 60, 10, 40},
          {wmr::RESIZEPALETTE, 4}, brush(0x01000003), {wmr::SELECTOBJECT, 3}, {wmr::RECTANGLE, 30, 90, 10, 70}},
         {{{20, 20}, kGreen}, {{50, 20}, 0x808080}, {{80, 20}, 0}}},
        {"FLOODFILL to the black outline", {brush(kRed), {wmr::SELECTOBJECT, 0}, {wmr::FLOODFILL, 0, 0, 50, 50}},
         {{{50, 50}, kRed}, {{3, 3}, kRed}}},
        {"EXTFLOODFILL over the white", {brush(kGreen), {wmr::SELECTOBJECT, 0}, {wmr::EXTFLOODFILL, 1, 0xFFFF, 0x00FF, 50, 50}},
         {{{50, 50}, kGreen}, {{96, 96}, kGreen}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Surface s;
        // A failed conversion or playback ends the whole test here, while a wrong pixel below is
        // reported and the loop continues.
        ASSERT_TRUE(play_wmf(s, wmf(c.records)));
        for (const auto &[p, color] : c.want)
            EXPECT_EQ(s.at(p.x, p.y), color) << "at " << p.x << "," << p.y;
    }
}

// A record that does not hold what it announces ends the conversion: what
// came before plays, what comes after does not.
TEST_F(WmfRecords, RecordsCutShortEndTheConversion) {
    // The counts promise more than the words behind them: CREATEREGION announces five scans and
    // holds one, CREATEPALETTE announces 40 entries and holds one. The others stop before their
    // last parameters.
    const std::vector<std::pair<const char *, Record>> cases = {
        {"CREATEREGION with more scans than it holds", {wmr::CREATEREGION, 0, 6, 0, 0, 0, 5, 2, 0, 0, 9, 9, 2, 0, 9, 0, 9, 2}},
        {"CREATEREGION cut in its header", {wmr::CREATEREGION, 0, 6, 0}},
        {"CREATEPALETTE with more entries than it holds", {wmr::CREATEPALETTE, 0x300, 40, 0, 0}},
        {"SETPALENTRIES with more entries than it holds", {wmr::SETPALENTRIES, 0, 40, 0, 0}},
        {"FRAMEREGION without its width", {wmr::FRAMEREGION, 0, 1, 3}},
        {"STRETCHDIB without its destination", {wmr::STRETCHDIB, 0x0020, 0x00CC, 0, 2, 2}},
        {"EXTFLOODFILL without its point", {wmr::EXTFLOODFILL, 1, 0, 0}},
    };
    for (const auto &[what, record] : cases) {
        SCOPED_TRACE(what);
        Surface s;
        // The brush is selected before the cut record, so both rectangles would be red. The first,
        // 10 to 30, must appear; the second, 60 to 90, must not, which shows that conversion
        // stopped in between.
        ASSERT_TRUE(play_wmf(s, wmf({brush(kRed), {wmr::SELECTOBJECT, 0}, {wmr::RECTANGLE, 30, 30, 10, 10}, record, {wmr::RECTANGLE, 90, 90, 60, 60}})));
        EXPECT_EQ(s.at(20, 20), kRed);
        EXPECT_EQ(s.at(75, 75), kWhite);
    }
    // A DIB whose colours do not fit is left out, and the records after it play.
    Record bad = {wmr::STRETCHDIB, 0x0020, 0x00CC, 0, 2, 2, 0, 0, 20, 20, 40, 40};
    // The header announces 200 colours, 800 bytes, and nothing follows it. The parameters of the
    // record itself are complete, so this one record is dropped instead of ending the conversion.
    put_words(bad, {40, 2, -2, 1 | (8 << 16), 0, 0, 0, 0, 200, 0});
    Surface s;
    ASSERT_TRUE(play_wmf(s, wmf({bad, brush(kRed), {wmr::SELECTOBJECT, 0}, {wmr::RECTANGLE, 90, 90, 60, 60}})));
    // The dropped picture would have covered 40 to 60. The rectangle drawn after it must still be
    // there.
    EXPECT_EQ(s.at(45, 45), kWhite);
    EXPECT_EQ(s.at(75, 75), kRed);
}

}  // namespace
