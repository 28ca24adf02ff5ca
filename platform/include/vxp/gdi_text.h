// gdi_text calls of the platform.
#pragma once

#include "vxp/types.h"
