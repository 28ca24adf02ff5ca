/*
 * Records a path as two parallel arrays, points and type bytes, and later reads them back as
 * polylines. A segment call first makes sure that a figure starts at the caller's position, then
 * appends; closing sets a flag on the last type instead of adding a point. move_to, line_to and
 * bezier_to do not check the state, which is left to the caller. flatten_all does the reading, and
 * flatten only splits its result.
 */
#include "path/path.h"

#include "stroke/bezier.h"

namespace vxp::path {

void Path::begin() {
    state_ = State::Open;
    points_.clear();
    types_.clear();
    figure_open_ = false;
}

bool Path::end() {
    if (state_ != State::Open) return false;
    state_ = State::Finished;
    return true;
}

void Path::clear() {
    state_ = State::None;
    points_.clear();
    types_.clear();
    figure_open_ = false;
}

// Points and their types go in together: when the types cannot grow, the
// points taken are given back, so a failed allocation never leaves a point
// without its type.
void Path::append(POINT p, BYTE t) {
    points_.push_back(p);
    try {
        types_.push_back(t);
    } catch (...) {
        points_.pop_back();
        throw;
    }
}

void Path::move_to(POINT p) {
    if (!types_.empty() && types_.back() == PT_MOVETO) {
        points_.back() = p;
    } else {
        append(p, PT_MOVETO);
    }
    figure_open_ = true;
}

void Path::start_figure_if_needed(POINT from) {
    // After a line to (5, 5), a segment from (5, 5) continues the figure, while one from (6, 5)
    // records a move first.
    bool continues = figure_open_ && !points_.empty() && points_.back().x == from.x &&
                     points_.back().y == from.y;
    if (!continues) move_to(from);
}

void Path::line_to(POINT from, POINT p) {
    start_figure_if_needed(from);
    append(p, PT_LINETO);
}

void Path::bezier_to(POINT from, POINT c1, POINT c2, POINT end) {
    start_figure_if_needed(from);
    points_.insert(points_.end(), {c1, c2, end});
    try {
        types_.insert(types_.end(), {PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO});
    } catch (...) {
        // types_ still has its old length here, so this drops just the three new points; a move
        // recorded above stays.
        points_.resize(types_.size());
        throw;
    }
}

bool Path::close_figure() {
    if (state_ != State::Open) return false;
    // A lone move has no segment to close, so it gets no flag, but the figure still ends.
    if (figure_open_ && !types_.empty() && types_.back() != PT_MOVETO) types_.back() |= PT_CLOSEFIGURE;
    figure_open_ = false;
    return true;
}

FlatFigures flatten_all(const Path &path) {
    const std::vector<POINT> &pts = path.points();
    const std::vector<BYTE> &types = path.types();
    FlatFigures out;
    std::vector<POINT> &points = out.points;
    const size_t n = pts.size() < types.size() ? pts.size() : types.size();
    points.reserve(n);
    size_t start = 0;  // where the figure under way begins in `points`
    bool open = false, closed = false;
    auto end_figure = [&] {
        if (!open) return;
        out.sizes.push_back(int(points.size() - start));
        out.closed.push_back(closed);
    };
    auto begin_figure = [&](POINT p) {
        // Must come before start changes, since the old figure's size is measured from it.
        end_figure();
        start = points.size();
        points.push_back(p);
        open = true;
        closed = false;
    };
    for (size_t i = 0; i < n; ++i) {
        BYTE t = types[i] & ~PT_CLOSEFIGURE;
        if (t == PT_MOVETO) {
            begin_figure(pts[i]);
            closed = (types[i] & PT_CLOSEFIGURE) != 0;
            continue;
        }
        // A segment with no move before it starts where the last one ended.
        if (!open || closed) begin_figure(i > 0 ? pts[i - 1] : pts[i]);
        if (t == PT_BEZIERTO && i + 2 < n && (types[i + 1] & ~PT_CLOSEFIGURE) == PT_BEZIERTO &&
            (types[i + 2] & ~PT_CLOSEFIGURE) == PT_BEZIERTO) {
            stroke::flatten_bezier(points.back(), pts[i], pts[i + 1], pts[i + 2], points);
            // Now i is at the curve's end point, so the close test below reads that point's flag
            // and ignores those on the two control points.
            i += 2;
        } else {
            points.push_back(pts[i]);
        }
        if (types[i] & PT_CLOSEFIGURE) closed = true;
    }
    end_figure();
    return out;
}

std::vector<FlatFigure> flatten(const Path &path) {
    FlatFigures all = flatten_all(path);
    std::vector<FlatFigure> figures(all.sizes.size());
    const POINT *p = all.points.data();
    for (size_t k = 0; k < figures.size(); ++k) {
        figures[k].points.assign(p, p + all.sizes[k]);
        figures[k].closed = all.closed[k];
        // With sizes 3 and 2, the second figure takes points 3 and 4.
        p += all.sizes[k];
    }
    return figures;
}

}  // namespace vxp::path
