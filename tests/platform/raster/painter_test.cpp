// Painters: every fast path stores exactly the bits of the pixel-by-pixel
// painter, and the sixteen mix modes behave at every display depth.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fixtures.h"
#include "raster/painter.h"
#include "raster/pixel_format.h"
#include "raster/surface.h"

namespace {

using vxp::raster::PaintSource;
using vxp::raster::Painter;
using vxp::raster::Surface;
using vxp::raster::make_tile_rows;

std::unique_ptr<Surface> random_surface(int w, int h, int bits, std::mt19937 &rng) {
    auto s = Surface::make(w, h, vxp::raster::format_for_bits(bits));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) s->row(y)[x] = uint32_t(rng()) & s->format().mask;
    return s;
}

// Compares two surfaces pixel by pixel. At the first difference it reports
// where, and the case that replays it (`replay`: the seed, the iteration and
// what that iteration drew), and answers false.
bool same_bits(const Surface &fast, const Surface &general, const std::string &replay) {
    for (int y = 0; y < fast.height(); ++y)
        for (int x = 0; x < fast.width(); ++x)
            if (fast.row(y)[x] != general.row(y)[x]) {
                ADD_FAILURE() << "at (" << x << ", " << y << "): fast " << std::hex << fast.row(y)[x]
                              << ", general " << general.row(y)[x] << std::dec << "\n  case: " << replay;
                return false;
            }
    return true;
}

TEST(Painter, FastPathsStoreTheBitsOfTheGeneralPainter) {
    std::mt19937 rng(7);
    const int w = 120, h = 20;  // wide enough for the long-run store paths
    int failures = 0;
    for (int iter = 0; iter < 4000 && failures < 5; ++iter) {
        const int bits = std::array{1, 4, 8, 16, 24, 32}[iter % 6];
        const int rop = 1 + int(rng() % 16);
        auto fast = random_surface(w, h, bits, rng);
        auto general = fast->clone();
        PaintSource src;
        switch (rng() % 4) {
            case 0: src = PaintSource::solid(uint32_t(rng())); break;
            case 1:
            case 2:
                src.kind = PaintSource::Kind::Hatch;
                src.value = uint32_t(rng());
                src.background = uint32_t(rng());
                src.opaque = rng() % 2;
                src.hatch = int(rng() % 6);
                break;
            default:
                src.kind = PaintSource::Kind::Pattern;
                src.tile_width = 1 + int(rng() % 9);
                src.tile_height = 1 + int(rng() % 9);
                for (int i = 0; i < src.tile_width * src.tile_height; ++i) src.tile.push_back(uint32_t(rng()));
                if (rng() % 2) make_tile_rows(src, fast->format().mask);  // the repeated rows of a brush's pattern
        }
        Painter p_fast(*fast, rop, src), p_general(*general, rop, src, true);
        for (int k = 0; k < 6; ++k) {
            // Spans partly off the surface too: both must cut them alike.
            int y = int(rng() % (h + 4)) - 2, x0 = int(rng() % (w + 10)) - 5, x1 = x0 + int(rng() % 100);
            p_fast.span(y, x0, x1);
            p_general.span(y, x0, x1);
        }
        // A batch of runs, the scan converters' way in.
        std::vector<vxp::raster::Span> batch;
        for (int k = 0; k < 70; ++k) {
            int y = int(rng() % (h + 4)) - 2, x0 = int(rng() % (w + 10)) - 5, x1 = x0 + int(rng() % 40) - 4;
            batch.push_back({y, x0, x1});
        }
        p_fast.spans(batch.data(), batch.size());
        for (const auto &b : batch) p_general.span(b.y, b.x0, b.x1);
        // A whole box at once, the rectangle's own way in.
        int y0 = int(rng() % (h + 4)) - 2, y1 = y0 + int(rng() % 10);
        int x0 = int(rng() % (w + 10)) - 5, x1 = x0 + int(rng() % 100);
        p_fast.rect(x0, y0, x1, y1);
        for (int y = y0; y < y1; ++y) p_general.span(y, x0, x1);
        std::ostringstream replay;
        replay << "seed 7, iteration " << iter << ": bits " << bits << " rop " << rop << " kind " << int(src.kind)
               << " hatch " << src.hatch << " opaque " << src.opaque;
        if (!same_bits(*fast, *general, replay.str())) ++failures;
    }
    EXPECT_EQ(failures, 0);
}

// The one-colour painter (pens, solid brushes), run by run and in batches.
TEST(Painter, SolidPainterStoresTheBitsOfTheGeneralPainter) {
    std::mt19937 rng(11);
    const int w = 120, h = 20;
    int failures = 0;
    for (int iter = 0; iter < 1000 && failures < 5; ++iter) {
        const int bits = std::array{1, 4, 8, 16, 24, 32}[iter % 6];
        const int rop = iter % 3 == 0 ? 13 : 1 + int(rng() % 16);
        const uint32_t value = uint32_t(rng());
        auto fast = random_surface(w, h, bits, rng);
        auto general = fast->clone();
        vxp::raster::SolidPainter p_fast(*fast, rop, value);
        Painter p_general(*general, rop, PaintSource::solid(value), true);
        std::vector<vxp::raster::Span> batch;
        for (int k = 0; k < 40; ++k) {
            int y = int(rng() % (h + 4)) - 2, x0 = int(rng() % (w + 10)) - 5, x1 = x0 + int(rng() % 60) - 4;
            if (k % 2) {
                p_fast.span(y, x0, x1);
                p_general.span(y, x0, x1);
            } else {
                batch.push_back({y, x0, x1});
            }
        }
        // The batch goes last: the runs overlap, so order matters under XOR.
        for (const auto &b : batch) p_general.span(b.y, b.x0, b.x1);
        p_fast.spans(batch.data(), batch.size());
        std::ostringstream replay;
        replay << "seed 11, iteration " << iter << ": bits " << bits << " rop " << rop << " value " << value;
        if (!same_bits(*fast, *general, replay.str())) ++failures;
    }
    EXPECT_EQ(failures, 0);
}

// The batch store takes the widest stores the processor has: each width it
// has must store exactly what the pixel-by-pixel painter does, for runs of
// every length, on and off the surface.
TEST(Painter, EveryWidthOfSpanStoresGivesTheGeneralPaintersBits) {
    using vxp::raster::SpanStores;
    std::mt19937 rng(13);
    const int w = 150, h = 12;
    for (SpanStores way : {SpanStores::Wide, SpanStores::Half, SpanStores::Plain}) {
        auto probe = Surface::make(1, 1, vxp::raster::format_for_bits(32));
        if (!vxp::raster::store_spans_with(way, *probe, nullptr, 0, 0)) continue;
        for (int iter = 0; iter < 300; ++iter) {
            auto fast = random_surface(w, h, 32, rng);
            auto general = fast->clone();
            const uint32_t value = uint32_t(rng()) & 0xFFFFFF;
            Painter p_general(*general, 13, PaintSource::solid(value), true);
            std::vector<vxp::raster::Span> batch;
            for (int k = 0; k < 30; ++k) {
                int y = int(rng() % (h + 2)) - 1, x0 = int(rng() % (w + 40)) - 20, x1 = x0 + int(rng() % 90) - 2;
                batch.push_back({y, x0, x1});
                p_general.span(y, x0, x1);
            }
            ASSERT_TRUE(vxp::raster::store_spans_with(way, *fast, batch.data(), batch.size(), value));
            std::ostringstream replay;
            replay << "seed 13, stores " << int(way) << ", iteration " << iter << ": value " << value;
            ASSERT_TRUE(same_bits(*fast, *general, replay.str()));
        }
    }
}

// The mix modes through the exports on a canvas of each display depth. For
// the direct-colour depths the result is the mode's bit operation on the
// colour; for the palette depths the bits are palette indices, so the table
// checks what holds whatever the palette: black and white modes give the
// palette's black and white, NOP and a double NOT or XOR give back the
// destination, COPYPEN gives the nearest colour.
class MixModes : public CanvasTest, public ::testing::WithParamInterface<int> {};

TEST_P(MixModes, EveryModeAtThisDepth) {
    const int bits = GetParam();
    ASSERT_TRUE(vxp::testing::set_display_bits_per_pixel(bits));
    const COLORREF dst = 0x00FF0000, pen = 0x000000FF;  // blue under red
    auto fill = [&](int rop, int x) {
        ImageSetROP2(rop);
        ImageFillRect(x, 0, x + 1, 1, pen);  // the one pixel (x, 0): a null-pen fill is one short
        ImageSetROP2(R2_COPYPEN);
        return COLORREF(GetPixelEx(x, 0));
    };
    ASSERT_NE(BeginImage(20, 2, dst), 0);
    const COLORREF d = COLORREF(GetPixelEx(0, 1));  // the destination as this depth holds it
    const COLORREF results[17] = {0, fill(1, 1), fill(2, 2), fill(3, 3), fill(4, 4), fill(5, 5),
                                  fill(6, 6), fill(7, 7), fill(8, 8), fill(9, 9), fill(10, 10),
                                  fill(11, 11), fill(12, 12), fill(13, 13), fill(14, 14),
                                  fill(15, 15), fill(16, 16)};
    EXPECT_EQ(results[R2_BLACK], 0u);
    EXPECT_EQ(results[R2_WHITE], 0xFFFFFFu);
    EXPECT_EQ(results[R2_NOP], d);
    if (bits >= 24) {
        // Direct colour: each mode's operation on the colours themselves.
        const COLORREF P = pen, D = dst, M = 0xFFFFFF;
        const COLORREF want[17] = {0,          0,           ~(P | D) & M, ~P & D,  ~P & M,  P & ~D & M,
                                   ~D & M,     P ^ D,       ~(P & D) & M, P & D,   ~(P ^ D) & M, D,
                                   (~P | D) & M, P,         (P | ~D) & M, P | D,   M};
        for (int rop = 1; rop <= 16; ++rop) EXPECT_EQ(results[rop], want[rop]) << "mode " << rop;
    }
    // Modes that undo themselves, on a pixel painted twice.
    for (int rop : {R2_NOT, R2_XORPEN, R2_NOTXORPEN}) {
        ImageSetROP2(rop);
        ImageFillRect(18, 1, 19, 2, pen);
        ImageFillRect(18, 1, 19, 2, pen);
        ImageSetROP2(R2_COPYPEN);
        EXPECT_EQ(COLORREF(GetPixelEx(18, 1)), d) << "mode " << rop << " twice";
    }
    if (bits == 1) {
        EXPECT_EQ(results[R2_COPYPEN], 0u) << "red is nearer black than white";
    }
    if (bits == 16) {
        EXPECT_EQ(results[R2_COPYPEN], 0x0000FFu) << "pure red survives 5-6-5";
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, MixModes, ::testing::Values(1, 4, 8, 16, 24, 32),
                         [](const auto &info) { return std::to_string(info.param) + "bits"; });

}  // namespace
