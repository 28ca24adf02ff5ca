// The platform's record of calls and the failures tests ask for.
//
// Every public call starts with VXP_TRACE(name, args...). When recording is
// on, that adds "name(a,b,...)" to the record; when a test has asked for the
// call to fail, vxp::trace::should_fail(name) answers true for that call and
// the call takes its documented failure path. The controls that turn them on
// are the test-only calls of vxp/testing.h (testing/controls.cpp).
//
// Only builds with VXP_TEST_CONTROLS (the test builds) have them: elsewhere
// VXP_TRACE is nothing and should_fail() a constant false, so a shipped
// library carries neither the record nor a test of a flag in any call.
#pragma once

#if VXP_TEST_CONTROLS
#include <initializer_list>
#include <string>
#include <vector>
#endif

namespace vxp::trace {

#if VXP_TEST_CONTROLS

extern bool g_recording;
extern bool g_failures_armed;

void record(const char *name, std::initializer_list<long long> args);
bool should_fail_slow(const char *name);

inline bool should_fail(const char *name) { return g_failures_armed && should_fail_slow(name); }

// Fails the call `name` after `countdown` more calls pass; with `every_call`,
// that one and every one after it.
void arm_failure(const std::string &name, int countdown, bool every_call);
void disarm_failures();
void start_recording();
std::vector<std::string> stop_recording();

// The text probe. With glyphs hidden, text calls paint what lies under
// their glyphs (opaque cells and boxes) but no glyph, underline or
// strike-out, and note the colour each line would have drawn in and the
// device box it would have covered; a test compares a picture drawn so with
// one drawn in full to tell glyph pixels from the rest. The environment's
// VXP_TEST_HIDE_GLYPHS (any value) starts the probe hidden, and
// VXP_TEST_TEXT_NOTES names a file each note is appended to as a line
// "ink 0xBBGGRR" or "box left top right bottom", for a process driven from
// outside.
struct TextNote {
    unsigned ink;
    long long left, top, right, bottom;
};
bool glyphs_hidden();
void set_glyphs_hidden(bool hidden);
void note_text(const TextNote &note);
std::vector<TextNote> take_text_notes();

// Keeps the calls made while it lives out of the record.
class Unrecorded {
public:
    Unrecorded() { g_recording = false; }
    ~Unrecorded() { g_recording = was_; }
    Unrecorded(const Unrecorded &) = delete;
    Unrecorded &operator=(const Unrecorded &) = delete;

private:
    bool was_ = g_recording;
};

#else

constexpr bool should_fail(const char *) { return false; }
constexpr bool glyphs_hidden() { return false; }

class Unrecorded {
public:
    Unrecorded() {}  // user-provided, so a guard that does nothing is no unused variable
};

#endif

}  // namespace vxp::trace

#if VXP_TEST_CONTROLS
#define VXP_TRACE(name, ...)                                                        \
    do {                                                                            \
        if (::vxp::trace::g_recording) ::vxp::trace::record(name, {__VA_ARGS__});   \
    } while (0)
#else
#define VXP_TRACE(name, ...) \
    do {                     \
    } while (0)
#endif
