// Painters: span sinks that fetch the brush's value for each pixel, combine
// it with the destination by the mix mode and store the result.
//
// A painter has two ways of doing a span. The general one goes pixel by
// pixel: fetch (solid value, hatch line or gap, pattern tile), skip a gap
// that the background mode leaves transparent, mix, mask, store. The fast
// ones do whole runs for the common cases (COPYPEN, NOP, a solid value under
// any mode, hatch rows, tile rows) and must store exactly the bits of the
// general one; a test holds them to that on random inputs. Everything is in
// the destination's native values (pixel_format.h): colours are converted
// once, when the painter is made.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "raster/span_sink.h"
#include "raster/surface.h"

namespace vxp::raster {

// The 8x8 hatch patterns (HS_HORIZONTAL 0 to HS_DIAGCROSS 5), one byte per
// row with bit x set where the hatch line is; aligned to the surface origin.
uint8_t hatch_row(int hatch, int y);

// What a brush paints, already in the destination's native values.
struct PaintSource {
    enum class Kind { Solid, Hatch, Pattern };
    Kind kind = Kind::Solid;
    uint32_t value = 0;        // the solid value, or the hatch lines'
    uint32_t background = 0;   // the hatch gaps', when opaque
    bool opaque = true;        // false: hatch gaps are left untouched
    int hatch = 0;
    // A pattern tile, rows top to bottom, repeated from the surface origin.
    std::vector<uint32_t> tile;
    int tile_width = 0, tile_height = 0;
    // The tile's rows each repeated to `tile_rows_stride` values (a multiple
    // of the width), so that COPYPEN stores a run with one copy; made by
    // make_tile_rows, shared by every painter of one brush. Optional.
    std::shared_ptr<const std::vector<uint32_t>> tile_rows;
    int tile_rows_stride = 0;
    uint32_t tile_rows_mask = 0;  // the format mask the rows were cut to

    static PaintSource solid(uint32_t native);
};

// Fills in the repeated tile rows of a pattern source, its values cut to the
// mask of the format it will paint.
void make_tile_rows(PaintSource &pattern, uint32_t mask);

class Painter final : public SpanSink {
public:
    // With `general_only` every span takes the pixel-by-pixel way (for tests).
    Painter(Surface &dst, int rop2, PaintSource source, bool general_only = false);
    void span(int y, int x0, int x1) override;
    void spans(const Span *s, size_t n) override;
    // [x0, x1) x [y0, y1) cut to the surface, without a call per row.
    void rect(int x0, int y0, int x1, int y1);

private:
    void run(uint32_t *row, int y, int x0, int x1);
    void general(uint32_t *row, int y, int x0, int x1);
    void solid_run(uint32_t *row, int x0, int x1, uint32_t value);
    void hatch_run(uint32_t *row, int y, int x0, int x1);
    void tile_run(uint32_t *row, int y, int x0, int x1);

    Surface &dst_;
    int rop2_;
    PaintSource src_;
    uint32_t mask_;
    bool general_only_;
};

// One colour for every pixel (a pen or a solid brush).
class SolidPainter final : public SpanSink {
public:
    SolidPainter(Surface &dst, int rop2, uint32_t native);
    void span(int y, int x0, int x1) override;
    void spans(const Span *s, size_t n) override;

private:
    Surface &dst_;
    int rop2_;
    uint32_t value_;
    uint32_t mask_;
};

// Paints [x0, x1) of `row` with `value` by the mix mode, masked: the one run
// loop every fast path shares.
void mix_run(uint32_t *row, int x0, int x1, int rop2, uint32_t value, uint32_t mask);

// Stores `value` over the runs, each cut to the surface: COPYPEN with a
// solid value, the batch way of both painters, with the widest stores the
// processor has.
void store_spans(Surface &dst, const Span *s, size_t n, uint32_t value);

// The same with one width of stores (64-byte, 32-byte, or any), for tests
// to hold each to the others; false when the processor has no such stores.
enum class SpanStores { Wide, Half, Plain };
bool store_spans_with(SpanStores way, Surface &dst, const Span *s, size_t n, uint32_t value);

// Hands [x0, x1) x [y0, y1), cut to the surface, to the sink row by row.
void fill_rect(const Surface &bounds, int x0, int y0, int x1, int y1, SpanSink &sink);

}  // namespace vxp::raster
