#include "region/region.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

namespace vxp::region {
namespace {

// The end of the band that starts at index i.
size_t band_end(const std::vector<RECT> &r, size_t i) {
    size_t j = i;
    while (j < r.size() && r[j].top == r[i].top) ++j;
    return j;
}

constexpr bool truth(Op op, bool a, bool b) {
    switch (op) {
        case Op::And: return a && b;
        case Op::Or: return a || b;
        case Op::Xor: return a != b;
        case Op::Diff: return a && !b;
        case Op::Copy: return a;
    }
    return false;
}

struct Interval {
    LONG x0, x1;
};

// Merges the x intervals of two bands (each sorted, disjoint, not touching)
// by the operator; runs that touch come out as one. An interval that ends
// before the other band's next one begins is kept or dropped whole, so a
// band crossed by a narrow one costs little more than a copy; where
// intervals of both overlap, their ends are walked in order.
template <Op kOp>
void merge_band_by(const RECT *a, size_t na, const RECT *b, size_t nb, std::vector<Interval> &out) {
    constexpr bool keeps_a = truth(kOp, true, false), keeps_b = truth(kOp, false, true);
    out.clear();
    auto emit = [&out](LONG x0, LONG x1) {
        if (!out.empty() && out.back().x1 == x0) out.back().x1 = x1;
        else out.push_back({x0, x1});
    };
    size_t i = 0, j = 0;
    while (i < na || j < nb) {
        if (j == nb || (i < na && a[i].right <= b[j].left)) {
            if (keeps_a) emit(a[i].left, a[i].right);
            ++i;
            continue;
        }
        if (i == na || b[j].right <= a[i].left) {
            if (keeps_b) emit(b[j].left, b[j].right);
            ++j;
            continue;
        }
        // a[i] and b[j] overlap: on to where neither operand covers.
        bool in_a = false, in_b = false, on = false;
        LONG start = 0;
        do {
            int64_t xa = i < na ? (in_a ? a[i].right : a[i].left) : INT64_MAX;
            int64_t xb = j < nb ? (in_b ? b[j].right : b[j].left) : INT64_MAX;
            int64_t x = std::min(xa, xb);
            if (xa == x) {
                in_a = !in_a;
                if (!in_a) ++i;
            }
            if (xb == x) {
                in_b = !in_b;
                if (!in_b) ++j;
            }
            bool v = truth(kOp, in_a, in_b);
            if (v && !on) {
                start = LONG(x);
                on = true;
            } else if (!v && on) {
                emit(start, LONG(x));
                on = false;
            }
        } while (in_a || in_b);
    }
}

void merge_band(const RECT *a, size_t na, const RECT *b, size_t nb, Op op, std::vector<Interval> &out) {
    switch (op) {
        case Op::And: return merge_band_by<Op::And>(a, na, b, nb, out);
        case Op::Or: return merge_band_by<Op::Or>(a, na, b, nb, out);
        case Op::Xor: return merge_band_by<Op::Xor>(a, na, b, nb, out);
        case Op::Diff: return merge_band_by<Op::Diff>(a, na, b, nb, out);
        case Op::Copy: return merge_band_by<Op::Copy>(a, na, b, nb, out);
    }
    out.clear();
}

// Appends the band [top, bottom) with the given intervals, or stretches the
// band above when it ends at `top` and holds the same intervals.
class BandWriter {
public:
    explicit BandWriter(std::vector<RECT> &out, size_t last_start = SIZE_MAX)
        : out_(out), last_start_(last_start) {}
    size_t last_start() const { return last_start_; }

    void add(LONG top, LONG bottom, const Interval *iv, size_t n) {
        add_band(top, bottom, n, [iv](size_t k) { return iv[k]; });
    }
    void add(LONG top, LONG bottom, const raster::Span *s, size_t n) {
        add_band(top, bottom, n, [s](size_t k) { return Interval{s[k].x0, s[k].x1}; });
    }
    // A band of an operand taken as it is, from `top` on.
    void add(LONG top, LONG bottom, const RECT *r, size_t n) {
        add_band(top, bottom, n, [r](size_t k) { return Interval{r[k].left, r[k].right}; });
    }
    // Whole bands of a region, appended as they are: they follow the band
    // the writer holds last, which came from the same region there, so none
    // of them can join the one above it.
    void add_whole_bands(const RECT *r, size_t n) {
        if (n == 0) return;
        size_t last = n - 1;
        while (last > 0 && r[last - 1].top == r[n - 1].top) --last;
        last_start_ = out_.size() + last;
        out_.insert(out_.end(), r, r + n);
    }

private:
    template <class IntervalAt>
    void add_band(LONG top, LONG bottom, size_t n, IntervalAt at) {
        if (n == 0 || top >= bottom) return;
        if (last_start_ < out_.size() && out_.back().bottom == top &&
            out_.size() - last_start_ == n) {
            bool same = true;
            for (size_t k = 0; k < n && same; ++k) {
                Interval iv = at(k);
                same = out_[last_start_ + k].left == iv.x0 && out_[last_start_ + k].right == iv.x1;
            }
            if (same) {
                for (size_t k = last_start_; k < out_.size(); ++k) out_[k].bottom = bottom;
                return;
            }
        }
        last_start_ = out_.size();
        for (size_t k = 0; k < n; ++k) {
            Interval iv = at(k);
            out_.push_back(RECT{iv.x0, top, iv.x1, bottom});
        }
    }

    std::vector<RECT> &out_;
    size_t last_start_;
};

}  // namespace

Region::Region(const RECT &r) {
    if (r.left >= r.right || r.top >= r.bottom) return;
    try {
        rects_.push_back(r);
    } catch (const std::bad_alloc &) {
        broken_ = true;
    }
}

Region Region::broken() {
    Region r;
    r.broken_ = true;
    return r;
}

bool Region::is_valid() const {
    if (broken_) return rects_.empty();
    size_t band = 0;  // where the band of rectangle i starts
    size_t above = SIZE_MAX;  // where the band before it starts
    for (size_t i = 0; i < rects_.size(); ++i) {
        const RECT &a = rects_[i];
        if (a.left >= a.right || a.top >= a.bottom) return false;
        if (i == 0) continue;
        const RECT &p = rects_[i - 1];
        if (a.top == p.top) {
            if (a.bottom != p.bottom || a.left <= p.right) return false;  // split, touching or overlapping
            continue;
        }
        if (a.top < p.bottom) return false;  // bands overlap
        above = band;
        band = i;
        // Two bands meeting with the same intervals would have been one band.
        const size_t end = band_end(rects_, band);
        if (above != SIZE_MAX && rects_[above].bottom == a.top && end - band == band - above) {
            bool same = true;
            for (size_t k = 0; k < end - band && same; ++k)
                same = rects_[above + k].left == rects_[band + k].left &&
                       rects_[above + k].right == rects_[band + k].right;
            if (same) return false;
        }
    }
    return true;
}

RECT Region::bounds() const {
    if (rects_.empty()) return RECT{0, 0, 0, 0};
    RECT b{rects_.front().left, rects_.front().top, rects_.front().right, rects_.back().bottom};
    for (const RECT &r : rects_) {
        b.left = std::min(b.left, r.left);
        b.right = std::max(b.right, r.right);
    }
    return b;
}

void Region::build_row_index() const {
    constexpr int64_t kMaxIndexedRows = int64_t(1) << 16;
    indexed_ = true;
    row_index_.clear();
    if (rects_.size() < 16 || rects_.size() > UINT32_MAX) return;
    const int64_t top = rects_.front().top, bottom = rects_.back().bottom;
    if (bottom - top > kMaxIndexedRows) return;
    try {
        row_index_.resize(size_t(bottom - top));
    } catch (const std::bad_alloc &) {
        return;  // the search serves without the index
    }
    size_t i = 0;
    for (int64_t y = top; y < bottom; ++y) {
        while (rects_[i].bottom <= y) ++i;  // the last band ends at `bottom`: i stays in range
        row_index_[size_t(y - top)] = uint32_t(i);
    }
}

size_t Region::band_at_or_below(int y) const {
    if (!indexed_) build_row_index();
    if (!row_index_.empty()) {
        if (y < rects_.front().top) return 0;
        if (y >= rects_.back().bottom) return rects_.size();
        return row_index_[size_t(int64_t(y) - rects_.front().top)];
    }
    // Bottoms never decrease from one rectangle to the next.
    auto it = std::partition_point(rects_.begin(), rects_.end(),
                                   [y](const RECT &r) { return r.bottom <= y; });
    return size_t(it - rects_.begin());
}

bool Region::contains(int x, int y) const {
    for (size_t i = band_at_or_below(y); i < rects_.size(); ++i) {
        const RECT &r = rects_[i];
        if (r.top > y || r.left > x) return false;
        if (x < r.right) return true;
    }
    return false;
}

void Region::offset(int dx, int dy) {
    indexed_ = false;
    row_index_.clear();
    auto move = [](LONG v, int d) {
        return LONG(std::clamp<int64_t>(int64_t(v) + d, INT32_MIN, INT32_MAX));
    };
    for (RECT &r : rects_) {
        r.left = move(r.left, dx);
        r.right = move(r.right, dx);
        r.top = move(r.top, dy);
        r.bottom = move(r.bottom, dy);
    }
    // Clamping at the ends of the range can squash rectangles to nothing.
    std::erase_if(rects_, [](const RECT &r) { return r.left >= r.right || r.top >= r.bottom; });
}

bool Region::operator==(const Region &o) const {
    if (broken_ != o.broken_ || rects_.size() != o.rects_.size()) return false;
    for (size_t i = 0; i < rects_.size(); ++i) {
        const RECT &a = rects_[i], &b = o.rects_[i];
        if (a.left != b.left || a.top != b.top || a.right != b.right || a.bottom != b.bottom)
            return false;
    }
    return true;
}

Region region_op(const Region &a, const Region &b, Op op) try {
    if (a.broken_ || b.broken_) return Region::broken();
    Region result;
    const std::vector<RECT> &ra = a.rects_, &rb = b.rects_;
    // Where only one operand has bands and the operator keeps that operand
    // there, its bands are copied rather than merged with nothing: combining
    // a large region with a small one costs little more than a copy.
    const bool keeps_a = truth(op, true, false), keeps_b = truth(op, false, true);
    result.rects_.reserve(ra.size() + rb.size());
    BandWriter writer(result.rects_);
    std::vector<Interval> merged;
    size_t ia = 0, ib = 0;
    int64_t y = INT64_MIN;
    while (ia < ra.size() || ib < rb.size()) {
        // Where the slice starting at y ends, and which bands lie over it.
        int64_t ta = ia < ra.size() ? ra[ia].top : INT64_MAX;
        int64_t tb = ib < rb.size() ? rb[ib].top : INT64_MAX;
        if (y < std::min(ta, tb)) y = std::min(ta, tb);
        bool on_a = ta <= y, on_b = tb <= y;
        if (on_a != on_b && (on_a ? keeps_a : keeps_b)) {
            const std::vector<RECT> &r = on_a ? ra : rb;
            size_t &i = on_a ? ia : ib;
            const int64_t other_top = on_a ? tb : ta;
            if (r[i].bottom <= other_top) {
                // The band under way (from y, where it may have been cut),
                // then every whole band that ends before the other begins.
                size_t e = band_end(r, i);
                writer.add(LONG(y), r[i].bottom, r.data() + i, e - i);
                auto k = std::partition_point(r.begin() + ptrdiff_t(e), r.end(), [other_top](const RECT &q) {
                    return q.bottom <= other_top;
                });
                size_t end = size_t(k - r.begin());
                writer.add_whole_bands(r.data() + e, end - e);
                y = r[end - 1].bottom;
                i = end;
                continue;
            }
        }
        int64_t next = INT64_MAX;
        next = std::min(next, on_a ? int64_t(ra[ia].bottom) : ta);
        next = std::min(next, on_b ? int64_t(rb[ib].bottom) : tb);
        size_t ea = on_a ? band_end(ra, ia) : ia;
        size_t eb = on_b ? band_end(rb, ib) : ib;
        if (truth(op, on_a, on_b) || (on_a && on_b)) {
            merge_band(ra.data() + ia, ea - ia, rb.data() + ib, eb - ib, op, merged);
            writer.add(LONG(y), LONG(next), merged.data(), merged.size());
        }
        y = next;
        if (on_a && ra[ia].bottom == y) ia = ea;
        if (on_b && rb[ib].bottom == y) ib = eb;
    }
    return result;
} catch (const std::bad_alloc &) {
    return Region::broken();
}

namespace {

// Whether the bands starting at i and j meet and hold the same intervals.
bool bands_join(const std::vector<RECT> &r, size_t i, size_t j) {
    if (r[i].bottom != r[j].top) return false;
    const size_t ei = band_end(r, i), ej = band_end(r, j);
    if (ei - i != ej - j) return false;
    for (size_t k = 0; k < ei - i; ++k)
        if (r[i + k].left != r[j + k].left || r[i + k].right != r[j + k].right) return false;
    return true;
}

// The band starting at j becomes part of the band starting at i above it.
void join_bands(std::vector<RECT> &r, size_t i, size_t j) {
    const LONG bottom = r[j].bottom;
    for (size_t k = i; k < j; ++k) r[k].bottom = bottom;
    r.erase(r.begin() + ptrdiff_t(j), r.begin() + ptrdiff_t(band_end(r, j)));
}

size_t band_start(const std::vector<RECT> &r, size_t last) {
    size_t i = last;
    while (i > 0 && r[i - 1].top == r[last].top) --i;
    return i;
}

}  // namespace

bool region_op_in_place(Region &a, const Region &b, Op op) try {
    if (a.broken_ || b.broken_) return false;
    std::vector<RECT> &ra = a.rects_;
    const std::vector<RECT> &rb = b.rects_;
    if (!truth(op, true, false) || ra.empty() || rb.empty()) {
        Region r = region_op(a, b, op);
        if (r.broken_) return false;
        a = std::move(r);
        return true;
    }
    // Only the bands of a that reach into b's rows change.
    const LONG b_top = rb.front().top, b_bottom = rb.back().bottom;
    const auto above = std::partition_point(ra.begin(), ra.end(),
                                            [b_top](const RECT &r) { return r.bottom <= b_top; });
    const auto below = std::partition_point(above, ra.end(),
                                            [b_bottom](const RECT &r) { return r.top < b_bottom; });
    const size_t p = size_t(above - ra.begin()), s = size_t(below - ra.begin());
    Region middle;
    middle.rects_.assign(above, below);
    Region changed = region_op(middle, b, op);
    if (changed.broken_) return false;
    const std::vector<RECT> &rc = changed.rects_;
    // The only step that allocates comes first, so that running out leaves
    // a as it was.
    if (rc.size() > s - p) ra.insert(ra.begin() + ptrdiff_t(s), rc.size() - (s - p), RECT{});
    else ra.erase(ra.begin() + ptrdiff_t(p + rc.size()), ra.begin() + ptrdiff_t(s));
    std::copy(rc.begin(), rc.end(), ra.begin() + ptrdiff_t(p));
    a.indexed_ = false;
    a.row_index_.clear();
    // The changed bands may meet the bands kept on either side with the same
    // intervals; the lower seam first, since it may lengthen the band the
    // upper one looks at.
    const size_t q = p + rc.size();
    if (rc.empty()) return true;
    if (q < ra.size()) {
        const size_t last = band_start(ra, q - 1);
        if (bands_join(ra, last, q)) join_bands(ra, last, q);
    }
    if (p > 0) {
        const size_t kept = band_start(ra, p - 1);
        if (bands_join(ra, kept, p)) join_bands(ra, kept, p);
    }
    return true;
} catch (const std::bad_alloc &) {
    return false;
}

void RegionBuilder::span(int y, int x0, int x1) {
    if (x0 >= x1 || y == INT32_MAX || out_of_memory_) return;  // a row there would end past the range
    try {
        if (!row_.empty() && y == row_.back().y) {
            raster::Span &last = row_.back();
            if (x0 >= last.x0) {
                if (x0 <= last.x1) last.x1 = std::max(last.x1, x1);
                else row_.push_back({y, x0, x1});
                return;
            }
        } else if (row_.empty() || y > row_.back().y) {
            end_row();
            row_.push_back({y, x0, x1});
            return;
        }
        out_of_order_.push_back({y, x0, x1});
    } catch (const std::bad_alloc &) {
        out_of_memory_ = true;
    }
}

void RegionBuilder::spans(const raster::Span *s, size_t n) {
    for (size_t i = 0; i < n; ++i) span(s[i].y, s[i].x0, s[i].x1);
}

void RegionBuilder::band(int top, int bottom, const raster::Span *runs, size_t n) {
    if (out_of_memory_) return;
    try {
        end_row();
        BandWriter writer(rects_, last_start_);
        writer.add(LONG(top), LONG(bottom), runs, n);
        last_start_ = writer.last_start();
    } catch (const std::bad_alloc &) {
        out_of_memory_ = true;
    }
}

void RegionBuilder::reserve(size_t n) {
    try {
        rects_.reserve(n);
    } catch (const std::bad_alloc &) {
        // The rectangles grow as they come instead.
    }
}

// The row under way becomes a band, or stretches the band above when it
// holds the same runs.
void RegionBuilder::end_row() {
    if (row_.empty()) return;
    const int y = row_.front().y;
    BandWriter writer(rects_, last_start_);
    writer.add(LONG(y), LONG(int64_t(y) + 1), row_.data(), row_.size());
    last_start_ = writer.last_start();
    row_.clear();
}

void RegionBuilder::reset() {
    rects_.clear();
    last_start_ = SIZE_MAX;
    row_.clear();
    out_of_order_.clear();
    out_of_memory_ = false;
}

Region RegionBuilder::finish() try {
    if (out_of_memory_) {
        reset();
        return Region::broken();
    }
    end_row();
    Region in_order;
    in_order.rects_.swap(rects_);
    if (out_of_order_.empty()) {
        reset();
        // Growing by doubling leaves at most as much room again unused;
        // more than that was reserved too generously.
        if (in_order.rects_.capacity() > 2 * in_order.rects_.size() + 64) in_order.rects_.shrink_to_fit();
        return in_order;
    }
    std::vector<raster::Span> &rest = out_of_order_;
    std::sort(rest.begin(), rest.end(), [](const raster::Span &a, const raster::Span &b) {
        return a.y != b.y ? a.y < b.y : a.x0 < b.x0;
    });
    // Overlapping and touching spans of one row become one.
    size_t keep = 0;
    for (size_t i = 0; i < rest.size(); ++i) {
        if (keep > 0 && rest[keep - 1].y == rest[i].y && rest[i].x0 <= rest[keep - 1].x1) {
            rest[keep - 1].x1 = std::max(rest[keep - 1].x1, rest[i].x1);
        } else {
            rest[keep++] = rest[i];
        }
    }
    rest.resize(keep);
    Region others;
    BandWriter writer(others.rects_);
    for (size_t i = 0; i < rest.size();) {
        size_t j = i;
        while (j < rest.size() && rest[j].y == rest[i].y) ++j;
        writer.add(LONG(rest[i].y), LONG(int64_t(rest[i].y) + 1), rest.data() + i, j - i);
        i = j;
    }
    reset();
    return region_op(in_order, others, Op::Or);
} catch (const std::bad_alloc &) {
    reset();
    return Region::broken();
}

}  // namespace vxp::region
