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
 * Out-parameters are then left as they were.
 *
 * The library keeps one canvas and one font list for the whole process and
 * takes no locks: call it from one thread at a time.
 *
 * Every name below is exported by the library built from these sources.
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
#define VX_API /* the module definition file names the exports */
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

/* Pen styles for ImageOutline. */
#define VX_PEN_SOLID 0
#define VX_PEN_DASH 1
#define VX_PEN_DOT 2
#define VX_PEN_DASHDOT 3
#define VX_PEN_DASHDOTDOT 4
#define VX_PEN_NULL 5
#define VX_PEN_INSIDEFRAME 6

/* Hatch styles for ImageHatchFill. */
#define VX_HATCH_HORIZONTAL 0
#define VX_HATCH_VERTICAL 1
#define VX_HATCH_FDIAGONAL 2 /* top left to bottom right */
#define VX_HATCH_BDIAGONAL 3 /* bottom left to top right */
#define VX_HATCH_CROSS 4
#define VX_HATCH_DIAGCROSS 5

/* Mix modes for ImageSetROP2: how the pen's colour P meets the pixel D. */
#define VX_MIX_BLACK 1        /* 0 */
#define VX_MIX_NOTMERGEPEN 2  /* ~(D | P) */
#define VX_MIX_MASKNOTPEN 3   /* D & ~P */
#define VX_MIX_NOTCOPYPEN 4   /* ~P */
#define VX_MIX_MASKPENNOT 5   /* P & ~D */
#define VX_MIX_NOT 6          /* ~D */
#define VX_MIX_XORPEN 7       /* D ^ P */
#define VX_MIX_NOTMASKPEN 8   /* ~(D & P) */
#define VX_MIX_MASKPEN 9      /* D & P */
#define VX_MIX_NOTXORPEN 10   /* ~(D ^ P) */
#define VX_MIX_NOP 11         /* D */
#define VX_MIX_MERGENOTPEN 12 /* D | ~P */
#define VX_MIX_COPYPEN 13     /* P, the default */
#define VX_MIX_MERGEPENNOT 14 /* P | ~D */
#define VX_MIX_MERGEPEN 15    /* D | P */
#define VX_MIX_WHITE 16       /* 1 */

/* Combine modes for ImageSelectClipPath: how the path meets the clip region. */
#define VX_CLIP_AND 1  /* the overlap of both */
#define VX_CLIP_OR 2   /* either */
#define VX_CLIP_XOR 3  /* either but not both */
#define VX_CLIP_DIFF 4 /* the clip region less the path */
#define VX_CLIP_COPY 5 /* the path alone */

/* Font kinds for EnumSystemFonts' filter mask, combined with |. */
#define VX_FONTS_ALL 0 /* every family, also those of no kind */
#define VX_FONTS_TRUETYPE 1
#define VX_FONTS_DEVICE 2
#define VX_FONTS_RASTER 4

/* ---- canvas and pixels ----
 * The one canvas of the process: made by BeginImage, drawn on by every call
 * below, written as a BMP file and released by EndImage. */

/* BeginImage: makes the canvas, width x height pixels at the display's
 * format (32 bits per pixel), painted with background. Returns the canvas's
 * handle, non-zero while a canvas exists; the caller needs it only to tell
 * success from failure (0: a size of 0, a size the platform refuses, or no
 * memory). A second BeginImage while a canvas exists makes no new one: it
 * paints the rectangle (0, 0, width, height) of the existing canvas with
 * background and returns the same handle; the canvas keeps its size. */
VX_API int32_t VX_CALL BeginImage(int32_t width, int32_t height, vx_color background);

/* EndImage: writes the canvas to file_name as a BMP file and releases it,
 * with its path, saved path and image list; the next BeginImage starts
 * afresh. The canvas is released also when the file cannot be written (a
 * missing folder, a null name), and nothing tells the caller: check that the
 * file exists. */
VX_API void VX_CALL EndImage(const char *file_name);

/* PutPixelEx: sets the pixel (x, y) to color; outside the canvas or the clip
 * region nothing happens. */
VX_API void VX_CALL PutPixelEx(int32_t x, int32_t y, vx_color color);

/* GetPixelEx: the colour of the pixel (x, y), or -1 outside the canvas or the
 * clip region and without a canvas (white is 0x00FFFFFF, not -1). */
VX_API int32_t VX_CALL GetPixelEx(int32_t x, int32_t y);

/* ---- swatch files ----
 * Small fixed BMP files of given colours; they need no canvas. */

/* MakeColor: writes a 1 x 1 24-bit BMP file of the colour (r, g, b), each value
 * clamped to 0..255. */
VX_API void VX_CALL MakeColor(const char *file_name, int32_t r, int32_t g, int32_t b);

/* MakeColor2: writes a 1 x 2 file: (r1, g1, b1) on the top row, (r2, g2, b2)
 * below it. */
VX_API void VX_CALL MakeColor2(const char *file_name, int32_t r1, int32_t g1, int32_t b1,
                               int32_t r2, int32_t g2, int32_t b2);

/* MakeColor4: writes a 2 x 2 file, the four colours in reading order: top left,
 * top right, bottom left, bottom right. */
VX_API void VX_CALL MakeColor4(const char *file_name, int32_t r1, int32_t g1, int32_t b1,
                               int32_t r2, int32_t g2, int32_t b2, int32_t r3, int32_t g3,
                               int32_t b3, int32_t r4, int32_t g4, int32_t b4);

/* ---- shapes with a pen or brush of their own ----
 * Each makes a solid pen of pen_width (0 and 1: one pixel) or a solid brush of
 * color for the one call. Boxes are (left, top, right, bottom) with right and
 * bottom inside the shape. */

/* ImageLine: a line from (x1, y1) to (x2, y2), the end point left out. */
VX_API void VX_CALL ImageLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t pen_width,
                              vx_color color);
/* ImageRectangle: the outline of the box; the inside is left as it is. */
VX_API void VX_CALL ImageRectangle(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   int32_t pen_width, vx_color color);
/* ImageFillRect: the box filled, no outline. */
VX_API void VX_CALL ImageFillRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                  vx_color color);
/* ImageRoundRect: the outline of the box with corners of corner_width x
 * corner_height ellipses. */
VX_API void VX_CALL ImageRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                   int32_t corner_width, int32_t corner_height, int32_t pen_width,
                                   vx_color color);
/* ImageFillRoundRect: the rounded box filled, no outline. */
VX_API void VX_CALL ImageFillRoundRect(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                       int32_t corner_width, int32_t corner_height,
                                       vx_color color);
/* ImageEllipse: the outline of the ellipse in the box. */
VX_API void VX_CALL ImageEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                 int32_t pen_width, vx_color color);
/* ImageFillEllipse: the ellipse in the box filled, no outline. */
VX_API void VX_CALL ImageFillEllipse(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                     vx_color color);
/* ImagePolyline: lines through the count points, the last point left out. */
VX_API void VX_CALL ImagePolyline(int32_t count, const vx_point *points, int32_t pen_width,
                                  vx_color color);
/* ImageFillPolyline: the polygon of the count points filled (alternate rule),
 * no outline. */
VX_API void VX_CALL ImageFillPolyline(int32_t count, const vx_point *points, vx_color color);
/* ImageLineTo: a line from the current position to (x, y), which becomes the
 * current position. */
VX_API void VX_CALL ImageLineTo(int32_t x, int32_t y, int32_t pen_width, vx_color color);
/* ImageBezierTo: a cubic Bezier curve from the current position through the
 * control points (x1, y1), (x2, y2) to (x3, y3), the new current position. */
VX_API void VX_CALL ImageBezierTo(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                  int32_t y3, int32_t pen_width, vx_color color);

/* ---- drawing state and the shapes that use it ----
 * The canvas keeps a current pen, brush, mix mode and position; the setters
 * replace them until the canvas ends, the Ex shapes draw with them. A new
 * canvas has a one-pixel black pen, a white brush, VX_MIX_COPYPEN and the
 * position (0, 0). */

/* ImageSetROP2: sets the mix mode (VX_MIX_*). Returns the previous mode, or 0
 * for a mode that does not exist and without a canvas. */
VX_API int32_t VX_CALL ImageSetROP2(int32_t mix_mode);
/* ImageOutline: the current pen becomes one of pen_style (VX_PEN_*), pen_width
 * and color. */
VX_API void VX_CALL ImageOutline(int32_t pen_style, int32_t pen_width, vx_color color);
/* ImageSolidFill: the current brush becomes a solid one of color. */
VX_API void VX_CALL ImageSolidFill(vx_color color);
/* ImageHatchFill: the current brush becomes a hatch of hatch_style
 * (VX_HATCH_*) in color, its gaps left as they are. */
VX_API void VX_CALL ImageHatchFill(int32_t hatch_style, vx_color color);
/* ImageBitmapFill: the current brush becomes a pattern of the BMP file
 * file_name, at its own size and repeated from the canvas's top left corner;
 * the brush keeps its own copy of the picture. A file that cannot be read as
 * a bitmap leaves the current brush. */
VX_API void VX_CALL ImageBitmapFill(const char *file_name);
/* ImageLineEx: a line from (x1, y1) to (x2, y2) with the current pen. */
VX_API void VX_CALL ImageLineEx(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
/* ImageRectangleEx: the outline of the box with the current pen, as four lines. */
VX_API void VX_CALL ImageRectangleEx(int32_t left, int32_t top, int32_t right, int32_t bottom);
/* ImageFillRectEx: the box filled with the current brush. */
VX_API void VX_CALL ImageFillRectEx(int32_t left, int32_t top, int32_t right, int32_t bottom);
/* ImageFillRoundRectEx: the rounded box filled with the current brush. */
VX_API void VX_CALL ImageFillRoundRectEx(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                         int32_t corner_width, int32_t corner_height);
/* ImageFillEllipseEx: the ellipse in the box filled with the current brush. */
VX_API void VX_CALL ImageFillEllipseEx(int32_t left, int32_t top, int32_t right, int32_t bottom);
/* ImagePolylineEx: lines through the count points with the current pen. */
VX_API void VX_CALL ImagePolylineEx(int32_t count, const vx_point *points);
/* ImageFillPolylineEx: the polygon of the count points filled with the
 * current brush. */
VX_API void VX_CALL ImageFillPolylineEx(int32_t count, const vx_point *points);
/* ImageMoveTo: the current position becomes (x, y); nothing is drawn. */
VX_API void VX_CALL ImageMoveTo(int32_t x, int32_t y);
/* ImageLineToEx: a line from the current position to (x, y) with the current
 * pen; (x, y) becomes the current position. */
VX_API void VX_CALL ImageLineToEx(int32_t x, int32_t y);
/* ImageBezierToEx: ImageBezierTo with the current pen. */
VX_API void VX_CALL ImageBezierToEx(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                                    int32_t y3);

/* ---- Bezier outlines ----
 * Rounded boxes and ellipses drawn with the current pen as lines and Bezier
 * curves that the library computes, so that inside a path they become part
 * of it. */

/* ImageRoundRectEx: the rounded box's outline. */
VX_API void VX_CALL ImageRoundRectEx(int32_t left, int32_t top, int32_t right, int32_t bottom,
                                     int32_t corner_width, int32_t corner_height);
/* ImageEllipseEx: the outline of the ellipse in the box. */
VX_API void VX_CALL ImageEllipseEx(int32_t left, int32_t top, int32_t right, int32_t bottom);

/* ---- paths and clipping ----
 * Between ImageBeginPath and ImageEndPath the drawing calls add figures to the
 * canvas's path instead of drawing; the fills and strokes then use it up. */

/* ImageBeginPath: opens a new path, dropping the one held. Non-zero on success. */
VX_API int32_t VX_CALL ImageBeginPath(void);
/* ImageEndPath: ends the open path. Non-zero on success. */
VX_API int32_t VX_CALL ImageEndPath(void);
/* ImageCloseShape: closes the open path's current figure with a line to its start. */
VX_API void VX_CALL ImageCloseShape(void);
/* ImageAbortPath: drops the path, open or ended. Non-zero on success. */
VX_API int32_t VX_CALL ImageAbortPath(void);
/* ImageFillPath: fills the ended path with color and uses it up. */
VX_API void VX_CALL ImageFillPath(vx_color color);
/* ImageFillPathEx: fills the ended path with the current brush and uses it up. */
VX_API void VX_CALL ImageFillPathEx(void);
/* ImageStrokePath: strokes the ended path with a solid pen of pen_width and
 * color and uses it up. */
VX_API void VX_CALL ImageStrokePath(int32_t pen_width, vx_color color);
/* ImageStrokePathEx: strokes the ended path with the current pen and uses it up. */
VX_API void VX_CALL ImageStrokePathEx(void);
/* ImageSelectClipPath: combines the ended path with the clip region by
 * combine_mode (VX_CLIP_*) and uses it up. Non-zero on success. */
VX_API int32_t VX_CALL ImageSelectClipPath(int32_t combine_mode);
/* ImageGetClipBox: the smallest box around the clip region (or the canvas),
 * right and bottom one past the last pixel inside, written through the four
 * pointers, which must all be valid. Returns 1 when they were written, 0 when
 * not (without a canvas). */
VX_API int32_t VX_CALL ImageGetClipBox(int32_t *left, int32_t *top, int32_t *right,
                                       int32_t *bottom);
/* ImageResetClipRegion: removes the clip region. */
VX_API void VX_CALL ImageResetClipRegion(void);

/* ---- saved path ----
 * A copy of the ended path that outlives it, to be made the path again. */

/* ImageSavePath: keeps a copy of the ended path (which stays). Returns 1 when a
 * copy was made, 0 without a canvas or an ended path with a point. */
VX_API int32_t VX_CALL ImageSavePath(void);
/* ImageLoadPath: makes the kept copy the canvas's ended path again. Returns 1
 * when it did, 0 without a canvas or a copy. */
VX_API int32_t VX_CALL ImageLoadPath(void);

/* ---- text ----
 * One line of text in an installed font made for the call. face is a family name (fontconfig picks the nearest installed one), size
 * the character height in pixels, weight 400 regular or 700 bold (0: any),
 * italic, underline and strike_out flags: non-zero sets the style. */

/* ImageTextOut: draws text with its cell's top left at (x, y) in color, on a
 * transparent background. */
VX_API void VX_CALL ImageTextOut(const char *text, int32_t x, int32_t y, const char *face,
                                 int32_t size, int32_t weight, int32_t italic, int32_t underline,
                                 int32_t strike_out, vx_color color);
/* ImageGetTextSize: writes the width and height ImageTextOut would give text
 * in that font through the two pointers, which must be valid (0 x 0 for an
 * empty text). */
VX_API void VX_CALL ImageGetTextSize(const char *text, int32_t *width, int32_t *height,
                                     const char *face, int32_t size, int32_t weight,
                                     int32_t italic, int32_t underline, int32_t strike_out);

/* ---- font list ----
 * The installed font families, sorted; they need no canvas. */

/* EnumSystemFonts: lists the installed font families whose kind filter_mask
 * accepts (VX_FONTS_*, combined with |), sorted, at most 1000. Returns how
 * many. */
VX_API int32_t VX_CALL EnumSystemFonts(uint32_t filter_mask);
/* GetFontName: stores the name at index of that list in *name, as a new host
 * string (vx_bstr: its byte count sits in the 4 bytes before the pointer).
 * *name is the caller's string variable, read as well as written: it must
 * hold null or a string an earlier GetFontName stored, because that old
 * string is freed once the new one is made. An index outside the list
 * stores null (and frees the old string): call GetFontName(-1, &name) to free
 * the last name before the variable goes away. */
VX_API void VX_CALL GetFontName(int32_t index, vx_bstr *name);

/* ---- pictures ----
 * Bitmap, icon, image-list and metafile files drawn onto the canvas. */

/* ImageDrawBitmap: draws the BMP file file_name at its own size with its top
 * left at (x, y), cut by the canvas's edges and its clip region. */
VX_API void VX_CALL ImageDrawBitmap(const char *file_name, int32_t x, int32_t y);
/* ImageDrawIcon: draws the icon or cursor file file_name at (x, y), width x
 * height pixels (0: the system's icon size, 32), from the entry nearest that
 * size, with its mask or its alpha: transparent parts leave the canvas. */
VX_API void VX_CALL ImageDrawIcon(const char *file_name, int32_t x, int32_t y, int32_t width,
                                  int32_t height);
/* ImageLoadImageList: loads the strip of images of image_width in the BMP file
 * file_name as the canvas's image list, in the strip's own colours, replacing
 * any list loaded before; with use_mask non-zero, mask_color is transparent
 * (0xFF000000: the colour of the top-left pixel). Returns
 * -1 on success, 0 otherwise; a failed load leaves no list. */
VX_API int32_t VX_CALL ImageLoadImageList(const char *file_name, int32_t image_width,
                                          int32_t use_mask, vx_color mask_color);
/* ImageDrawImageList: draws image index of the image list at (x, y), its
 * transparent part leaving the canvas. Returns -1 when it was drawn, 0 for an
 * index outside the list, without a list or without a canvas. */
VX_API int32_t VX_CALL ImageDrawImageList(int32_t index, int32_t x, int32_t y);
/* ImageDrawEMF: plays the enhanced metafile file_name into the box; with
 * keep_aspect non-zero, scaled to fit without changing its shape. */
VX_API void VX_CALL ImageDrawEMF(const char *file_name, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom, int32_t keep_aspect);
/* ImageDrawWMF: plays the Windows metafile file_name (with or without the
 * placeable header) into the box, like ImageDrawEMF. */
VX_API void VX_CALL ImageDrawWMF(const char *file_name, int32_t left, int32_t top, int32_t right,
                                 int32_t bottom, int32_t keep_aspect);

#ifdef __cplusplus
}
#endif

#endif /* VARTELIX_H */
