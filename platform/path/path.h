// The path of a device context: its state and its figures as points with
// point types, Bezier segments kept as their control points.
//
// State machine: none -> open (BeginPath) -> finished (EndPath); a finished
// path is used up by filling, stroking or making it the clip region.
// BeginPath in any state starts a new, empty open path.
#pragma once

#include <vector>

#include "vxp/types.h"

constexpr BYTE PT_CLOSEFIGURE = 0x01;
constexpr BYTE PT_LINETO = 0x02;
constexpr BYTE PT_BEZIERTO = 0x04;
constexpr BYTE PT_MOVETO = 0x06;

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

    // Recording, while open. A line or curve with no figure started begins one
    // at the current position `from`; after a closed figure, too.
    void move_to(POINT p);
    void line_to(POINT from, POINT p);
    void bezier_to(POINT from, POINT c1, POINT c2, POINT end);
    // Closes the current figure; false when there is none to close.
    bool close_figure();

    const std::vector<POINT> &points() const { return points_; }
    const std::vector<BYTE> &types() const { return types_; }

private:
    void start_figure_if_needed(POINT from);
    State state_ = State::None;
    std::vector<POINT> points_;
    std::vector<BYTE> types_;
    bool figure_open_ = false;   // the last figure takes more segments
};

}  // namespace vxp::path
