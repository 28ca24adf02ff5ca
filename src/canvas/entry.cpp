// The library's entry point. On Windows the loader calls DllMain; elsewhere a
// load-time constructor stands in for it with the attach reason.
#include "vxp/platform.h"

namespace vartelix {

constexpr DWORD kProcessAttach = 1;

BOOL DllMain(HINSTANCE, DWORD reason, void *) {
    if (reason == kProcessAttach) InitCommonControls();
    return TRUE;
}

namespace {
__attribute__((constructor)) void on_load() { DllMain(0, kProcessAttach, nullptr); }
}  // namespace

}  // namespace vartelix
