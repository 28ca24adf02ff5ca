// Test-only controls of the platform. The library never calls these; tests
// link the platform directly and use them to change the simulated display,
// to make chosen calls fail and to read back which calls were made.
#pragma once

#include <string>
#include <vector>

namespace vxp::testing {

// Bits per pixel of the display and of every bitmap made compatible with it
// from now on: 1, 4, 8, 16 (5-6-5), 24 or 32 (the default). Returns false for
// any other value.
bool set_display_bits_per_pixel(int bits);

// Makes the nth call (1 = the next one) of the named platform call fail, as
// that call fails on the real platform; with every_call set, that call and
// all after it fail. Names are the calls' own ("WriteFile", "GlobalAlloc").
void fail_call(const std::string &name, int nth = 1, bool every_call = false);

// Ends every failure set up with fail_call and starts the display at 32 bits.
void reset();

// Starts recording the platform calls made from now on; each entry is the
// call's name followed by its integer arguments, e.g. "LineTo(20,10)".
void start_recording();
std::vector<std::string> stop_recording();

// The number of GDI objects (not stock ones) and device contexts alive now,
// so a test can tell that a call released what it made.
int live_gdi_objects();

// With glyphs hidden, text calls (those a metafile plays included) paint
// only what lies under their glyphs, the opaque cells and boxes, and note
// for each line the colour it would have drawn in and the device box its
// cells and glyphs cover. A picture drawn so is the ground the text of the
// full picture stands on. The environment's VXP_TEST_HIDE_GLYPHS starts a
// process hidden, and VXP_TEST_TEXT_NOTES names a file the notes are also
// appended to ("ink 0xBBGGRR" and "box left top right bottom" lines).
struct TextNote {
    unsigned ink;  // COLORREF
    long long left, top, right, bottom;
};
void hide_glyphs(bool hidden);
std::vector<TextNote> take_text_notes();

}  // namespace vxp::testing
