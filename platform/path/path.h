// The path of a device context: its state and its figures as points with
// point types, Bezier segments kept as their control points, as GetPath
// hands them out.
//
// States: none -> open (BeginPath) -> finished (EndPath); a finished path is
// used up by filling, stroking or making it the clip region (clear()).
// BeginPath in any state starts a new, empty open path.
//
// Recording protocol, while open (the drawing calls do this, not the path):
//   - MoveToEx calls move_to. A move right after a move replaces it, so a
//     figure of a single move is kept only at the end of the path.
//   - A line or curve calls line_to / bezier_to with the current position as
//     `from`. When no figure is open (none yet, or the last one was closed)
//     or the last point recorded is not `from`, a figure begins with a move
//     to `from`. So after CloseFigure a LineTo starts a new figure at the
//     current position, which closing does not move.
//   - Closed shapes (Rectangle, RoundRect, Ellipse) record a move, their
//     segments and close_figure.
#pragma once

#include <vector>

#include "vxp/gdi_path.h"
#include "vxp/types.h"

namespace vxp::path {

enum class State { None, Open, Finished };

class Path {
public:
    State state() const { return state_; }
    bool open() const { return state_ == State::Open; }
    bool finished() const { return state_ == State::Finished; }

    void begin();
    bool end();
    void clear();  // back to no path

    void move_to(POINT p);
    void line_to(POINT from, POINT p);
    void bezier_to(POINT from, POINT c1, POINT c2, POINT end);
    // Closes the current figure; false when the path is not open.
    bool close_figure();

    const std::vector<POINT> &points() const { return points_; }
    const std::vector<BYTE> &types() const { return types_; }

private:
    void start_figure_if_needed(POINT from);
    void append(POINT p, BYTE type);
    State state_ = State::None;
    std::vector<POINT> points_;
    std::vector<BYTE> types_;
    bool figure_open_ = false;   // the last figure takes more segments
};

// A path's figures with their curves flattened, as the fill and the stroke
// see them: one polyline per figure, closed when its last point carries
// PT_CLOSEFIGURE. Types that break the order GetPath promises (a Bezier run
// cut short, a stray type value) are read as lines, never past the end.
struct FlatFigure {
    std::vector<POINT> points;
    bool closed = false;
};
std::vector<FlatFigure> flatten(const Path &path);

// The same figures laid end to end in one array, as the fill takes them: a
// path of many small figures costs no allocation per figure. Figure k is the
// sizes[k] points after those of the figures before it.
struct FlatFigures {
    std::vector<POINT> points;
    std::vector<int> sizes;
    std::vector<bool> closed;
};
FlatFigures flatten_all(const Path &path);

}  // namespace vxp::path
