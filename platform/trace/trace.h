// The platform's way into its calls: the record of calls, the failures
// tests ask for, and the one boundary no exception crosses.
//
// Every public call is a wrapper around its body:
//
//     BOOL LineTo(HDC dc, int x, int y) noexcept {
//         return vxp::trace::enter("LineTo", BOOL(FALSE), [&] { return LineTo_body(dc, x, y); }, dc, x, y);
//     }
//
// enter() adds "LineTo(dc,x,y)" to the record when recording is on; when a
// test has asked for the call to fail it returns the failure value without
// running the body; and an exception the body lets out (memory running out
// in a container) ends the call with the failure value too. The failure is
// the call's documented one, or a function making it where the failure also
// sets an out-parameter. Calls the platform makes of its own calls go
// through the same wrappers. The controls that turn recording and failures
// on are the test-only calls of vxp/testing.h (testing/controls.cpp).
//
// Only builds with VXP_TEST_CONTROLS (the test builds) have the record and
// the failures: elsewhere enter() is the exception boundary alone, so a
// shipped library carries neither the record nor a test of a flag.
#pragma once

#include <type_traits>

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

class Unrecorded {
public:
    Unrecorded() {}  // user-provided, so a guard that does nothing is no unused variable
};

#endif

}  // namespace vxp::trace

namespace vxp::trace {

template <class Result, class Failure>
Result failure_of(Failure &failure) {
    if constexpr (std::is_invocable_v<Failure &>)
        return failure();
    else
        return Result(failure);
}

template <class Failure, class Body, class... Args>
auto enter(const char *name, Failure failure, Body &&body, const Args &...args) noexcept -> decltype(body()) {
    using Result = decltype(body());
#if VXP_TEST_CONTROLS
    if (g_recording) record(name, {(long long)(args)...});
    if (should_fail(name)) return failure_of<Result>(failure);
#else
    (void)name;
    ((void)args, ...);
#endif
    try {
        return body();
    } catch (...) {
        return failure_of<Result>(failure);
    }
}

// The same for a call with no result: a failure just ends it.
template <class Body, class... Args>
void enter_void(const char *name, Body &&body, const Args &...args) noexcept {
#if VXP_TEST_CONTROLS
    if (g_recording) record(name, {(long long)(args)...});
    if (should_fail(name)) return;
#else
    (void)name;
    ((void)args, ...);
#endif
    try {
        body();
    } catch (...) {
    }
}

}  // namespace vxp::trace
