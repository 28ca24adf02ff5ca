// user calls of the platform.
#pragma once

#include "vxp/types.h"
