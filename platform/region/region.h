// A region: a set of pixels kept as y-x banded rectangles.
//
// Bands are sorted top to bottom and do not overlap; inside a band the
// rectangles share top and bottom, are sorted left to right and neither touch
// nor overlap. Every rectangle excludes its right and bottom edge. Two
// vertically adjacent bands never hold the same run of x intervals (they
// would have been one band), so two regions covering the same pixels hold
// the same rectangles and can be compared with ==.
//
// Every set operation goes through region_op, one walk over the bands of
// both operands: the y range is cut where either operand's bands begin or
// end, and in each slice the x intervals of both are merged by the operator's
// truth table. Building a region from spans (RegionBuilder) is the other way
// in; both keep the invariants above, which the clip sink and the pixel test
// rely on.
//
// A region whose making ran out of memory is broken: it holds no rectangle
// and says so, so the calls refuse it instead of taking it for an empty
// result; an operation with a broken operand gives a broken region.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/span_sink.h"
#include "vxp/types.h"

namespace vxp::region {

// The combinations, numbered as the platform's RGN_* values. Copy keeps the
// first operand.
enum class Op { And = 1, Or = 2, Xor = 3, Diff = 4, Copy = 5 };

class Region {
public:
    Region() = default;
    // Empty for an empty or reversed rectangle.
    explicit Region(const RECT &r);

    static Region broken();
    bool is_broken() const { return broken_; }
    // The invariants above hold (a broken region holds nothing): for tests
    // and debugging, never needed on the way to the pixels.
    bool is_valid() const;

    bool empty() const { return rects_.empty(); }
    const std::vector<RECT> &rects() const { return rects_; }
    // The smallest box around the region; all zero when it is empty.
    RECT bounds() const;
    bool contains(int x, int y) const;
    // Index of the first rectangle whose band ends below row y (the band
    // holding y, or the first band under it); rects().size() when none.
    size_t band_at_or_below(int y) const;
    // Moves every rectangle; parts pushed past the 32-bit range are lost.
    void offset(int dx, int dy);

    bool operator==(const Region &o) const;

private:
    friend Region region_op(const Region &a, const Region &b, Op op);
    friend bool region_op_in_place(Region &a, const Region &b, Op op);
    friend class RegionBuilder;
    void build_row_index() const;

    std::vector<RECT> rects_;
    // For each row from the top band's top to the last band's bottom, the
    // answer of band_at_or_below, made on first use: a clip sink asks once
    // per span, and shapes hand their rows in no particular order. Left
    // empty for regions of few rectangles or very many rows, which the
    // binary search serves as well.
    mutable std::vector<uint32_t> row_index_;
    mutable bool indexed_ = false;
    bool broken_ = false;
};

Region region_op(const Region &a, const Region &b, Op op);

// a = region_op(a, b, op), sparing the bands of a wholly above and below b
// where the operator keeps a: a large region combined with a small one
// moves the bands under the change once rather than copying every band into
// a new region. False, with a as it was, when memory runs out or an operand
// is broken. b must not be a.
bool region_op_in_place(Region &a, const Region &b, Op op);

// Collects spans into a region. Spans may come in any order and overlap.
// Those in row order (top to bottom, left to right, as scan conversion gives
// them) go straight into bands as each row is done; any others are kept
// aside, sorted at the end and joined in.
class RegionBuilder final : public raster::SpanSink {
public:
    void span(int y, int x0, int x1) override;
    void spans(const raster::Span *s, size_t n) override;
    // The same runs [x0, x1) on every row of [top, bottom), for a maker that
    // knows where rows repeat: the runs sorted, neither touching nor
    // overlapping, and the rows below every row given before.
    void band(int top, int bottom, const raster::Span *runs, size_t n);
    // Room for n rectangles, for a maker that knows about how many it makes;
    // what finish() finds left over goes back.
    void reserve(size_t n);
    Region finish();

private:
    void end_row();
    void reset();

    std::vector<RECT> rects_;        // the bands of the rows done
    size_t last_start_ = SIZE_MAX;   // where the last band begins in rects_
    std::vector<raster::Span> row_;  // the row under way, merged as it comes
    std::vector<raster::Span> out_of_order_;
    bool out_of_memory_ = false;  // a span could not be kept: finish() gives a broken region
};

}  // namespace vxp::region
