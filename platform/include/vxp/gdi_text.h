// Fonts and text: logical fonts, drawing and measuring one line of ANSI
// text, and listing the installed font families.
//
// ANSI strings (text and face names) are read in the system code page of
// this platform: UTF-8, with every byte that does not begin a valid UTF-8
// sequence read as one Windows-1252 character.
#pragma once

#include <cstdint>

#include "vxp/types.h"

using LPARAM = intptr_t;

constexpr int LF_FACESIZE = 32;

// Weights.
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_NORMAL = 400;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0;

// Font types handed to an enumeration callback.
constexpr DWORD RASTER_FONTTYPE = 1;
constexpr DWORD DEVICE_FONTTYPE = 2;
constexpr DWORD TRUETYPE_FONTTYPE = 4;

// Text alignment.
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};
static_assert(sizeof(LOGFONTA) == 60);

struct TEXTMETRICA {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    BYTE tmFirstChar;
    BYTE tmLastChar;
    BYTE tmDefaultChar;
    BYTE tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
};

// The callback of EnumFontFamiliesA: nonzero goes on, 0 stops.
//
// A logical font is matched when it is used, not when it is made: the face
// name (at most 31 bytes are kept), the height (negative: em size in
// pixels; positive: cell height; 0: a cell of 16), the weight (below 600
// regular, from 600 bold) and the italic flag choose the font; underline and
// strike-out add their bars. Width, escapement, orientation, character set,
// precisions, quality and pitch are kept but play no part: every font here
// is drawn upright at its own proportions.
using FONTENUMPROCA = int (*)(const LOGFONTA *logical_font, const TEXTMETRICA *metrics,
                              DWORD font_type, LPARAM value);

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strike_out, DWORD char_set,
                  DWORD out_precision, DWORD clip_precision, DWORD quality,
                  DWORD pitch_and_family, LPCSTR face_name) noexcept;
HFONT CreateFontIndirectA(const LOGFONTA *logical_font) noexcept;

// TA_LEFT | TA_TOP: (x, y) is the top-left corner of the first character
// cell. While the context's path is open the glyph outlines go into the
// path and nothing is drawn.
BOOL TextOutA(HDC dc, int x, int y, LPCSTR text, int count) noexcept;
BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE *size) noexcept;
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA *metrics) noexcept;
// The face name of the font chosen for the selected logical font.
int GetTextFaceA(HDC dc, int count, LPSTR face_name) noexcept;
UINT GetTextAlign(HDC dc) noexcept;
// TA_LEFT, TA_CENTER or TA_RIGHT with TA_TOP, TA_BASELINE or TA_BOTTOM: where
// the reference point of TextOutA sits on the line.
UINT SetTextAlign(HDC dc, UINT align) noexcept;
// Text of UTF-16 code units, drawn as TextOutA draws.
BOOL TextOutW(HDC dc, int x, int y, const uint16_t *text, int count) noexcept;
constexpr UINT ETO_OPAQUE = 0x2;
constexpr UINT ETO_CLIPPED = 0x4;
// TextOutW with a box: ETO_OPAQUE fills it with the background colour first
// (right and bottom edges left out), ETO_CLIPPED keeps the text inside it.
// With `dx` each character's step to the next is that logical width along
// the baseline (a surrogate pair takes the sum of its two), and the line is
// as long as their sum. The font's escapement turns the line
// counter-clockwise about its reference point; with TA_UPDATECP the line
// starts at the current position, which moves to its end.
BOOL ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT *rect, const uint16_t *text, UINT count,
                 const INT *dx) noexcept;

// With a null family: one callback per installed family. Families come in
// the order of fontconfig's font set (the order in which it found the font
// files), each at its first font; a family is named by its font's legacy
// (name ID 1) family name. With a family name: one callback for that
// family when it is installed (not one per style). Bitmap-only fonts are
// RASTER_FONTTYPE, TrueType outlines TRUETYPE_FONTTYPE, other outlines
// (CFF, Type 1) neither; none is a device font.
int EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM value) noexcept;
