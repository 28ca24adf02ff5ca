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
#include "codecs/byte_reader.h"
#include "metafile/dib_source.h"

namespace vxp::metafile {

struct Blit;

// A blit of any raster operation from a bitmap record: the destination, the
// operation, the source box in the record's DIB (none for a blit without a
// source) and which end of the DIB the source y counts from.
struct RopBlit {
    DestBox to;
    uint32_t rop = 0;
    int32_t xs = 0, ys = 0, cxs = 0, cys = 0;
    DibFields dib;
    SourceRows rows = SourceRows::FromTop;
};

class EmfPlayer {
public:
    EmfPlayer(HDC dc, gdi::DeviceContext &d, const std::vector<uint8_t> &bytes);
    ~EmfPlayer();
    void play(const RECT &box);

private:
    using Handler = bool (EmfPlayer::*)(uint32_t type, codecs::ByteReader &r);
    struct RecordKind {
        uint32_t type;
        uint32_t min_size;
        Handler handler;
    };
    static const RecordKind *kind_of(uint32_t type);
    // False ends playback: the record is malformed.
    bool record(uint32_t type, codecs::ByteReader &r);
    bool ignored_record(uint32_t, codecs::ByteReader &) { return true; }
    bool object_record(uint32_t type, codecs::ByteReader &r);
    bool state_record(uint32_t type, codecs::ByteReader &r);
    bool clip_record(uint32_t type, codecs::ByteReader &r);
    bool draw_record(uint32_t type, codecs::ByteReader &r);
    bool text_record(uint32_t type, codecs::ByteReader &r);
    bool bitmap_record(uint32_t type, codecs::ByteReader &r);
    bool blit_record(uint32_t type, codecs::ByteReader &r);      // emf_blits.cpp
    bool gradient_record(uint32_t type, codecs::ByteReader &r);  // emf_gradient.cpp
    bool region_record(uint32_t type, codecs::ByteReader &r);    // emf_regions.cpp
    bool palette_record(uint32_t type, codecs::ByteReader &r);   // emf_palettes.cpp
    bool poly_text_record(uint32_t type, codecs::ByteReader &r); // emf_polytext.cpp

    void put(uint32_t index, HGDIOBJ object);
    HGDIOBJ object_at(uint32_t index) const;
    void after_clip_change();
    bool region_data(codecs::ByteReader &r, size_t off, uint32_t size, region::Region &out);
    void fill_device_rect(const region::Region &area, HBRUSH brush);
    void draw_text(int32_t x, int32_t y, uint32_t options, const RECT *rect, const std::vector<uint16_t> &text,
                   const std::vector<int32_t> &dx);
    POINT base_point(LONG x, LONG y) const;
    // The DIB of a record (emf_dib_source.cpp): one block of header,
    // colours and bits, colour tables of palette indices (DIB_PAL_COLORS)
    // looked up in the selected palette, `cb_header` then the header and
    // colours' size; false when the pieces lie outside the record.
    bool dib_block(codecs::ByteReader &r, const DibFields &f, std::vector<uint8_t> &block, uint32_t &cb_header);
    // The DIB decoded; false when it does not decode.
    bool dib_source(codecs::ByteReader &r, const DibFields &f, DibSource &out);
    // A pattern brush of the DIB; 0 when it does not decode.
    HBRUSH pattern_brush(codecs::ByteReader &r, const DibFields &f);
    // The DIB as a bitmap; 0 when it does not decode.
    HBITMAP dib_bitmap(codecs::ByteReader &r, const DibFields &f);
    // The one copy of a DIB onto the target: the source box stretched onto
    // the mapped destination box, nearest pixel, through the clip.
    void stretch_dib(const DibSource &src, const DestBox &to, const SourceBox &from);
    // A colour as the records give it, palette-relative ones looked up.
    COLORREF resolve_color(COLORREF c) const;
    void blit(const Blit &job);  // emf_blits.cpp
    // A blit of any raster operation from a bitmap record's pieces.
    void rop_blit(codecs::ByteReader &r, const RopBlit &job);  // emf_blits.cpp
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
