/*
 * vartelix: a raster drawing library for scripting hosts.
 *
 * One off-screen canvas is made with BeginImage, drawn on and queried with the
 * calls below, and written as a BMP file by EndImage. Every integer, colour,
 * flag and handle is 32 bits wide, also on 64-bit builds; pointers have the
 * machine's width. Colours are 0x00BBGGRR. Point lists are a count and a
 * pointer to pairs of signed 32-bit integers (x, y).
 *
 * Failures are silent: a call without a canvas, or with a file or font that
 * cannot be used, returns without drawing (with 0, or -1 for GetPixelEx).
 */
#ifndef VARTELIX_H
#define VARTELIX_H

#include <stdint.h>

#if defined(_WIN32) && defined(_M_IX86) || defined(_WIN32) && defined(__i386__)
#define VX_CALL __stdcall
#else
#define VX_CALL
#endif

#if defined(VARTELIX_BUILDING)
#if defined(_WIN32)
#define VX_API __declspec(dllexport)
#else
#define VX_API __attribute__((visibility("default")))
#endif
#else
#if defined(_WIN32)
#define VX_API __declspec(dllimport)
#else
#define VX_API
#endif
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t vx_color;  /* 0x00BBGGRR */
typedef struct vx_point {
    int32_t x, y;
} vx_point;
/* The host's string type: a byte count before the data, the bytes, two zero bytes. */
typedef char *vx_bstr;

/* canvas and pixels */
VX_API int32_t VX_CALL BeginImage(int32_t width, int32_t height, vx_color background);
VX_API void VX_CALL EndImage(const char *file_name);
VX_API void VX_CALL PutPixelEx(int32_t x, int32_t y, vx_color color);
VX_API int32_t VX_CALL GetPixelEx(int32_t x, int32_t y);

/* swatch files: red, green, blue of each pixel, top row first, left to right */
VX_API void VX_CALL MakeColor(const char *file_name, int32_t r, int32_t g, int32_t b);
VX_API void VX_CALL MakeColor2(const char *file_name, int32_t r1, int32_t g1, int32_t b1,
                               int32_t r2, int32_t g2, int32_t b2);
VX_API void VX_CALL MakeColor4(const char *file_name, int32_t r1, int32_t g1, int32_t b1,
                               int32_t r2, int32_t g2, int32_t b2, int32_t r3, int32_t g3,
                               int32_t b3, int32_t r4, int32_t g4, int32_t b4);

/* shapes with a pen or brush of their own */
VX_API void VX_CALL ImageLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t pen_width,
                              vx_color color);
VX_API void VX_CALL ImageRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   int32_t pen_width, vx_color color);
VX_API void VX_CALL ImageFillRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                  vx_color color);
VX_API void VX_CALL ImageRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   int32_t corner_width, int32_t corner_height, int32_t pen_width,
                                   vx_color color);
VX_API void VX_CALL ImageFillRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                       int32_t corner_width, int32_t corner_height,
                                       vx_color color);
VX_API void VX_CALL ImageEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 int32_t pen_width, vx_color color);
VX_API void VX_CALL ImageFillEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                     vx_color color);
VX_API void VX_CALL ImagePolyline(int32_t count, const vx_point *points, int32_t pen_width,
                                  vx_color color);
VX_API void VX_CALL ImageFillPolyline(int32_t count, const vx_point *points, vx_color color);
VX_API void VX_CALL ImageLineTo(int32_t x, int32_t y, int32_t pen_width, vx_color color);
VX_API void VX_CALL ImageBezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                  int32_t y3, int32_t pen_width, vx_color color);

/* drawing state and the shapes that use it */
VX_API int32_t VX_CALL ImageSetROP2(int32_t mix_mode);
VX_API void VX_CALL ImageOutline(int32_t pen_style, int32_t pen_width, vx_color color);
VX_API void VX_CALL ImageSolidFill(vx_color color);
VX_API void VX_CALL ImageHatchFill(int32_t hatch_style, vx_color color);
VX_API void VX_CALL ImageBitmapFill(const char *file_name);
VX_API void VX_CALL ImageLineEx(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
VX_API void VX_CALL ImageRectangleEx(int32_t left, int32_t top, int32_t right, int32_t bottom);
VX_API void VX_CALL ImageFillRectEx(int32_t left, int32_t top, int32_t right, int32_t bottom);
VX_API void VX_CALL ImageFillRoundRectEx(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                         int32_t corner_width, int32_t corner_height);
VX_API void VX_CALL ImageFillEllipseEx(int32_t left, int32_t top, int32_t right, int32_t bottom);
VX_API void VX_CALL ImagePolylineEx(int32_t count, const vx_point *points);
VX_API void VX_CALL ImageFillPolylineEx(int32_t count, const vx_point *points);
VX_API void VX_CALL ImageMoveTo(int32_t x, int32_t y);
VX_API void VX_CALL ImageLineToEx(int32_t x, int32_t y);
VX_API void VX_CALL ImageBezierToEx(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                    int32_t y3);

/* Bezier outlines */
VX_API void VX_CALL ImageRoundRectEx(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                     int32_t corner_width, int32_t corner_height);
VX_API void VX_CALL ImageEllipseEx(int32_t left, int32_t top, int32_t right, int32_t bottom);

/* paths and clipping */
VX_API int32_t VX_CALL ImageBeginPath(void);
VX_API int32_t VX_CALL ImageEndPath(void);
VX_API void VX_CALL ImageCloseShape(void);
VX_API int32_t VX_CALL ImageAbortPath(void);
VX_API void VX_CALL ImageFillPath(vx_color color);
VX_API void VX_CALL ImageFillPathEx(void);
VX_API void VX_CALL ImageStrokePath(int32_t pen_width, vx_color color);
VX_API void VX_CALL ImageStrokePathEx(void);
VX_API int32_t VX_CALL ImageSelectClipPath(int32_t combine_mode);
VX_API int32_t VX_CALL ImageGetClipBox(int32_t *left, int32_t *top, int32_t *right,
                                       int32_t *bottom);
VX_API void VX_CALL ImageResetClipRegion(void);

/* saved path */
VX_API int32_t VX_CALL ImageSavePath(void);
VX_API int32_t VX_CALL ImageLoadPath(void);

/* text */
VX_API void VX_CALL ImageTextOut(const char *text, int32_t x, int32_t y, const char *face,
                                 int32_t size, int32_t weight, int32_t italic, int32_t underline,
                                 int32_t strike_out, vx_color color);
VX_API void VX_CALL ImageGetTextSize(const char *text, int32_t *width, int32_t *height,
                                     const char *face, int32_t size, int32_t weight,
                                     int32_t italic, int32_t underline, int32_t strike_out);

/* font list */
VX_API int32_t VX_CALL EnumSystemFonts(uint32_t filter_mask);
VX_API void VX_CALL GetFontName(int32_t index, vx_bstr *name);

/* pictures */
VX_API void VX_CALL ImageDrawBitmap(const char *file_name, int32_t x, int32_t y);
VX_API void VX_CALL ImageDrawIcon(const char *file_name, int32_t x, int32_t y, int32_t width,
                                  int32_t height);
VX_API int32_t VX_CALL ImageLoadImageList(const char *file_name, int32_t image_width,
                                          int32_t use_mask, vx_color mask_color);
VX_API int32_t VX_CALL ImageDrawImageList(int32_t index, int32_t x, int32_t y);
VX_API void VX_CALL ImageDrawEMF(const char *file_name, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom, int32_t keep_aspect);
VX_API void VX_CALL ImageDrawWMF(const char *file_name, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom, int32_t keep_aspect);

#ifdef __cplusplus
}
#endif

#endif /* VARTELIX_H */
