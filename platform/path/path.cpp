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
        points_.resize(types_.size());
        throw;
    }
}

bool Path::close_figure() {
    if (state_ != State::Open) return false;
    if (figure_open_ && !types_.empty() && types_.back() != PT_MOVETO) types_.back() |= PT_CLOSEFIGURE;
    figure_open_ = false;
    return true;
}

std::vector<FlatFigure> flatten(const Path &path) {
    const std::vector<POINT> &pts = path.points();
    const std::vector<BYTE> &types = path.types();
    std::vector<FlatFigure> figures;
    const size_t n = pts.size() < types.size() ? pts.size() : types.size();
    for (size_t i = 0; i < n; ++i) {
        BYTE t = types[i] & ~PT_CLOSEFIGURE;
        if (t == PT_MOVETO) {
            figures.emplace_back();
            figures.back().points.push_back(pts[i]);
            figures.back().closed = (types[i] & PT_CLOSEFIGURE) != 0;
            continue;
        }
        if (figures.empty() || figures.back().closed) {
            // A segment with no move before it starts where the last one ended.
            figures.emplace_back();
            figures.back().points.push_back(i > 0 ? pts[i - 1] : pts[i]);
        }
        FlatFigure &f = figures.back();
        if (t == PT_BEZIERTO && i + 2 < n && (types[i + 1] & ~PT_CLOSEFIGURE) == PT_BEZIERTO &&
            (types[i + 2] & ~PT_CLOSEFIGURE) == PT_BEZIERTO) {
            stroke::flatten_bezier(f.points.back(), pts[i], pts[i + 1], pts[i + 2], f.points);
            i += 2;
        } else {
            f.points.push_back(pts[i]);
        }
        if (types[i] & PT_CLOSEFIGURE) f.closed = true;
    }
    return figures;
}

}  // namespace vxp::path
