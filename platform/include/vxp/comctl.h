// Common controls: start-up and image lists.
#pragma once

#include "vxp/types.h"

void InitCommonControls() noexcept;

constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;
constexpr UINT ILD_NORMAL = 0x0000;
constexpr UINT ILD_TRANSPARENT = 0x0001;

// An image list cut from a BMP file (IMAGE_BITMAP with LR_LOADFROMFILE): as
// many images `width` wide as the bitmap holds, each as tall as the bitmap,
// in the bitmap's own colours. With a mask colour (CLR_DEFAULT: the colour
// of the top-left pixel), the pixels of that colour become each image's
// transparent part; CLR_NONE gives no mask. 0 when the file cannot be read.
HIMAGELIST ImageList_LoadImageA(HINSTANCE instance, LPCSTR name, int width, int grow,
                                COLORREF mask, UINT type, UINT flags) noexcept;
// Draws image `index` with its top-left corner at (x, y); with
// ILD_TRANSPARENT the masked part leaves the device as it was. FALSE for an
// index outside the list.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style) noexcept;
int ImageList_GetImageCount(HIMAGELIST list) noexcept;
// Destroys an image list; FALSE for a handle that names none.
BOOL ImageList_Destroy(HIMAGELIST list) noexcept;
