// The text probe, in test builds only (VXP_TEST_CONTROLS).
//
// With glyphs hidden, text calls paint what lies under their glyphs (opaque
// cells and boxes) but no glyph, underline or strike-out, and note the
// colour each line would have drawn in and the device box it would have
// covered; a test compares a picture drawn so with one drawn in full to
// tell glyph pixels from the rest. The environment's VXP_TEST_HIDE_GLYPHS
// (any value) starts the probe hidden, and VXP_TEST_TEXT_NOTES names a file
// each note is appended to as a line "ink 0xBBGGRR" or "box left top right
// bottom", for a process driven from outside. The controls of vxp/testing.h
// (testing/controls.cpp) drive it; in other builds glyphs are never hidden.
#pragma once

#if VXP_TEST_CONTROLS
#include <vector>
#endif

namespace vxp::text {

#if VXP_TEST_CONTROLS

struct TextNote {
    unsigned ink;
    long long left, top, right, bottom;
};
bool glyphs_hidden();
void set_glyphs_hidden(bool hidden);
void note_text(const TextNote &note);
std::vector<TextNote> take_text_notes();

#else

constexpr bool glyphs_hidden() { return false; }

#endif

}  // namespace vxp::text
