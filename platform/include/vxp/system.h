// The platform on Windows: the system's GDI, USER, common controls, kernel
// and automation calls, through the compiler's own headers. Nothing of the
// software platform is built there.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max stay functions
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>
#include <commctrl.h>
#include <oleauto.h>
