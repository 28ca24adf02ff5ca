// Playing an enhanced metafile's records on a device context.
//
// The picture's logical units go through the metafile's own mapping (its map
// mode, window, viewport and world transform) to the reference device's
// pixels, and from there through the context's base matrix onto the box:
// the frame's corners, in 0.01 mm of the reference device, land on the
// box's corners. The context is saved before and restored after, and every
// object the records made is deleted, so nothing of the picture outlives
// the call but its pixels.
//
// The metric mapping modes measure with the context's own device, not the
// reference device the header names: a picture recorded in 0.01-inch units
// on a 1200-dpi device plays at the display's 96 pixels an inch before the
// frame is fitted to the box, as the reference pictures show.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "codecs/image.h"
#include "gdi/objects.h"
#include "metafile/bytes.h"

namespace vxp::metafile {

struct Blit;

// Which end of the DIB a record's source y counts from. A blit's source is
// a bitmap selected into a context, counted from its top; a DIB drawn
// straight from the record counts from its bottom, top-down or not, as the
// platform's pictures of top-down DIBs show; an unmeasured record counts in
// the order the DIB stores its rows.
enum class SourceRows { FromTop, FromBottom, InStorageOrder };

// The top row, counted from the picture's top, of the source box whose y
// is `ys` and height `cys`.
int64_t source_top(const codecs::Image &img, bool top_down, SourceRows rows, int32_t ys, int32_t cys);

class EmfPlayer {
public:
    EmfPlayer(HDC dc, gdi::DeviceContext &d, const std::vector<uint8_t> &bytes);
    ~EmfPlayer();
    void play(const RECT &box);

private:
    // False ends playback: the record is malformed.
    bool record(uint32_t type, Bytes &r);
    bool object_record(uint32_t type, Bytes &r);
    bool state_record(uint32_t type, Bytes &r);
    bool clip_record(uint32_t type, Bytes &r);
    bool draw_record(uint32_t type, Bytes &r);
    bool text_record(uint32_t type, Bytes &r);
    bool bitmap_record(uint32_t type, Bytes &r);
    bool blit_record(uint32_t type, Bytes &r);      // emf_blits.cpp
    bool gradient_record(uint32_t type, Bytes &r);  // emf_gradient.cpp
    bool region_record(uint32_t type, Bytes &r);    // emf_regions.cpp
    bool palette_record(uint32_t type, Bytes &r);   // emf_palettes.cpp
    bool poly_text_record(uint32_t type, Bytes &r); // emf_polytext.cpp

    void put(uint32_t index, HGDIOBJ object);
    HGDIOBJ object_at(uint32_t index) const;
    void after_clip_change();
    bool region_data(Bytes &r, size_t off, uint32_t size, region::Region &out);
    void fill_device_rect(const region::Region &area, HBRUSH brush);
    void draw_text(int32_t x, int32_t y, uint32_t options, const RECT *rect, const std::vector<uint16_t> &text,
                   const std::vector<int32_t> &dx);
    POINT base_point(LONG x, LONG y) const;
    // The record's DIB as one block (header, colours, bits), colour tables
    // of palette indices (DIB_PAL_COLORS) looked up in the selected palette;
    // `cb_header` is then the header and colours' size. False when the
    // pieces lie outside the record.
    bool dib_block(Bytes &r, uint32_t off_bmi, uint32_t cb_bmi, uint32_t off_bits, uint32_t cb_bits,
                   uint32_t usage, std::vector<uint8_t> &block, uint32_t &cb_header);
    bool decode_dib(Bytes &r, uint32_t off_bmi, uint32_t cb_bmi, uint32_t off_bits, uint32_t cb_bits,
                    codecs::Image &out, bool &top_down, uint32_t usage = 0);
    // A pattern brush from the record's DIB; 0 when it does not decode.
    HBRUSH pattern_brush(Bytes &r, uint32_t off_bmi, uint32_t cb_bmi, uint32_t off_bits, uint32_t cb_bits,
                         uint32_t usage = 0);
    // The record's DIB as a bitmap; 0 when it does not decode.
    HBITMAP dib_bitmap(Bytes &r, uint32_t off_bmi, uint32_t cb_bmi, uint32_t off_bits, uint32_t cb_bits,
                       uint32_t usage);
    // A colour as the records give it, palette-relative ones looked up.
    COLORREF resolve_color(COLORREF c) const;
    void blit(const Blit &job);  // emf_blits.cpp
    // A blit of any raster operation from a bitmap record's pieces.
    void rop_blit(Bytes &r, int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t rop, int32_t xs, int32_t ys,
                  int32_t cxs, int32_t cys, uint32_t usage, uint32_t off_bmi, uint32_t cb_bmi, uint32_t off_bits,
                  uint32_t cb_bits, SourceRows rows);
    // `sy` is the source box's top row counted from the picture's top.
    void stretch_dib(const codecs::Image &img, int32_t x, int32_t y, int32_t cx, int32_t cy, int32_t xs, int64_t sy,
                     int32_t cxs, int32_t cys);
    // BLACKNESS, WHITENESS and PATCOPY without a source; false for other operations.
    bool pattern_blt(int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t rop);

    HDC dc_;
    gdi::DeviceContext &d_;
    const std::vector<uint8_t> &bytes_;
    std::vector<HGDIOBJ> table_;
    std::vector<HGDIOBJ> orphans_;  // deleted by a record while selected
    int level_ = 0;                 // the save made for playing
    std::unique_ptr<region::Region> base_clip_;
};

}  // namespace vxp::metafile
