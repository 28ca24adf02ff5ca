// The library's entry point, which the system's loader calls on Windows.
// Builds for other systems call it from load_hook.cpp.
#include "vxp/platform.h"

namespace {
constexpr DWORD kProcessAttach = 1;
}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == kProcessAttach) InitCommonControls();
    return TRUE;
}
