/*
 * Creates the stock objects together, in the constructor of one static Stock, and afterwards just
 * hands out their handles. Both public functions go through stock(), so whichever is called first
 * fills the object table. The objects are flagged as stock before they enter the table, which is
 * how other calls know to leave them alone.
 */
#include "gdi/stock.h"

#include <array>
#include <cstring>

#include "gdi/objects.h"
#include "gdi/palette.h"

namespace vxp::gdi {
namespace {

constexpr int kStockCount = 20;

// The twenty static colours of the default palette.
std::vector<PALETTEENTRY> default_palette_entries() {
    // Rows are red, green, blue, and a row's position is its palette index.
    static const BYTE rgb[20][3] = {
        {0, 0, 0},       {0x80, 0, 0},    {0, 0x80, 0},       {0x80, 0x80, 0},    {0, 0, 0x80},
        {0x80, 0, 0x80}, {0, 0x80, 0x80}, {0xC0, 0xC0, 0xC0}, {0xC0, 0xDC, 0xC0}, {0xA6, 0xCA, 0xF0},
        {0xFF, 0xFB, 0xF0}, {0xA0, 0xA0, 0xA4}, {0x80, 0x80, 0x80}, {0xFF, 0, 0}, {0, 0xFF, 0},
        {0xFF, 0xFF, 0}, {0, 0, 0xFF},    {0xFF, 0, 0xFF},    {0, 0xFF, 0xFF},    {0xFF, 0xFF, 0xFF},
    };
    std::vector<PALETTEENTRY> e(20);
    for (size_t i = 0; i < e.size(); ++i) e[i] = PALETTEENTRY{rgb[i][0], rgb[i][1], rgb[i][2], 0};
    return e;
}

LOGFONTA stock_logfont(int height, int weight, LPCSTR face) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    // Copying at most LF_FACESIZE - 1 characters into the zeroed struct leaves the name
    // terminated.
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

template <class T, class... A>
uint32_t add_stock(A &&...args) {
    auto o = std::make_unique<T>(std::forward<A>(args)...);
    // Set before the move, since o is empty afterwards.
    o->stock = true;
    return add(std::move(o));
}

struct Stock {
    // Zeroed, so an index the constructor doesn't fill, such as 9, yields handle 0.
    std::array<HGDIOBJ, kStockCount> objects{};
    HBITMAP bitmap = 0;
    Stock() {
        objects[0] = add_stock<Brush>(kBrushSolid, COLORREF(0xFFFFFF));  // WHITE_BRUSH
        objects[1] = add_stock<Brush>(kBrushSolid, COLORREF(0xC0C0C0));  // LTGRAY_BRUSH
        objects[2] = add_stock<Brush>(kBrushSolid, COLORREF(0x808080));  // GRAY_BRUSH
        objects[3] = add_stock<Brush>(kBrushSolid, COLORREF(0x404040));  // DKGRAY_BRUSH
        objects[4] = add_stock<Brush>(kBrushSolid, COLORREF(0));         // BLACK_BRUSH
        objects[5] = add_stock<Brush>(kBrushNull, COLORREF(0));          // NULL_BRUSH
        objects[6] = add_stock<Pen>(0, 0, COLORREF(0xFFFFFF));           // WHITE_PEN
        objects[7] = add_stock<Pen>(0, 0, COLORREF(0));                  // BLACK_PEN
        objects[8] = add_stock<Pen>(5, 0, COLORREF(0));                  // NULL_PEN
        objects[13] = add_stock<Font>(stock_logfont(16, FW_BOLD, "System"));  // SYSTEM_FONT
        objects[15] = add_stock<Palette>(default_palette_entries());  // DEFAULT_PALETTE
        objects[17] = add_stock<Font>(stock_logfont(-11, FW_NORMAL, "MS Shell Dlg"));  // DEFAULT_GUI_FONT
        // Kept outside the array because no stock index names it; default_bitmap() returns it.
        bitmap = add_stock<Bitmap>(raster::Surface::make(1, 1, raster::format_for_bits(1)));
    }
};

Stock &stock() {
    // Built once, on the first call. The constructor must not reach stock_object() or
    // default_bitmap(), which would re-enter this initialization.
    static Stock s;
    return s;
}

}  // namespace

HGDIOBJ stock_object(int index) {
    // Checked first, so a bad index neither reads outside the array nor builds the objects.
    if (index < 0 || index >= kStockCount) return 0;
    return stock().objects[size_t(index)];
}

HBITMAP default_bitmap() { return stock().bitmap; }

}  // namespace vxp::gdi
