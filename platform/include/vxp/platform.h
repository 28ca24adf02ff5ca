// The platform's calls, as the library makes them: device contexts and GDI
// objects, drawing, paths and regions, text, window-manager and common-control
// calls, metafiles, automation strings, and the kernel's files, memory and
// strings. Each call follows the documented behaviour of its namesake.
//
// On Windows the platform is the system itself, declared by its own headers.
#pragma once

#if defined(_WIN32)
#include "vxp/system.h"
#else
#include "vxp/types.h"
#include "vxp/kernel.h"
#include "vxp/comctl.h"
#include "vxp/gdi.h"
#include "vxp/gdi_palette.h"
#include "vxp/gdi_path.h"
#include "vxp/gdi_shapes.h"
#include "vxp/gdi_transform.h"
#include "vxp/gdi_text.h"
#include "vxp/user.h"
#include "vxp/oleaut.h"
#include "vxp/metafile.h"
#endif
