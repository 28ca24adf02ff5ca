// Where no loader calls DllMain, a load-time constructor stands in for it
// with the attach reason; it is never built for Windows.
#include "vxp/platform.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID);

namespace {
constexpr DWORD kProcessAttach = 1;
__attribute__((constructor)) void on_load() { DllMain(0, kProcessAttach, nullptr); }
}  // namespace
