// Common controls: start-up and image lists.
#pragma once

#include "vxp/types.h"

void InitCommonControls();

// Destroys an image list; FALSE for a handle that names none.
BOOL ImageList_Destroy(HIMAGELIST list);
