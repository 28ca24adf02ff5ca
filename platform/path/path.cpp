#include "path/path.h"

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

void Path::move_to(POINT p) {
    // A move after a move replaces it: a figure of one point has no segment.
    if (!types_.empty() && types_.back() == PT_MOVETO) {
        points_.back() = p;
    } else {
        points_.push_back(p);
        types_.push_back(PT_MOVETO);
    }
    figure_open_ = true;
}

void Path::start_figure_if_needed(POINT from) {
    if (!figure_open_) {
        points_.push_back(from);
        types_.push_back(PT_MOVETO);
        figure_open_ = true;
    }
}

void Path::line_to(POINT from, POINT p) {
    start_figure_if_needed(from);
    points_.push_back(p);
    types_.push_back(PT_LINETO);
}

void Path::bezier_to(POINT from, POINT c1, POINT c2, POINT end) {
    start_figure_if_needed(from);
    points_.insert(points_.end(), {c1, c2, end});
    types_.insert(types_.end(), {PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO});
}

bool Path::close_figure() {
    if (state_ != State::Open || !figure_open_ || types_.empty()) return false;
    if (types_.back() != PT_MOVETO) types_.back() |= PT_CLOSEFIGURE;
    figure_open_ = false;
    return true;
}

}  // namespace vxp::path
