// Fonts at a size, and the glyphs drawn with them.
//
// A SizedFont is one font file at one whole-pixel em size with the styles
// the renderer synthesises: its cell metrics in pixels, the advance of each
// glyph, and each glyph's coverage mask once it has been drawn. Everything
// is kept for the life of the process (or until drop_font_cache), so
// measuring or drawing the same text again looks glyphs up instead of
// asking FreeType; only when too many sizes pile up is the whole cache let
// go at once.
//
// Sizes as the original platform reads a logical font's height: a negative
// height is the em size in pixels; a positive one is the cell height, the
// sum of the font's Windows ascent and descent (OS/2 usWinAscent and
// usWinDescent) scaled to pixels, for which the nearest whole em size is
// chosen, so the cell can come out one pixel off; 0 is read as a cell of
// 16. Ascent and descent are each rounded from that em size.
//
// Measured advances are the font's design advances at that em size, rounded
// to whole pixels glyph by glyph; hinting never changes them (checked on
// every size of the faces we carry). Black-and-white glyphs, though, are
// drawn hinted and at the pen positions of their hinted advances, so such a
// line can be a little shorter or longer than its measured width. Smoothed
// glyphs are hinted vertically only and drawn at the measured positions.
// The font's gasp table decides whether they are smoothed (grey edges) or
// drawn in pure black and white, as on the original platform: the faces
// here ask for smoothing up to 8 pixels and above 16, and for black and
// white between.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vxp/gdi_text.h"

namespace vxp::text {

struct FaceChoice;

struct Glyph {
    int left = 0, top = 0;        // mask origin from the pen position, y up
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;  // width * height, 0..255
};

// A closed or open run of outline points, in pixels relative to the pen
// position on the baseline, y up. Curves are cubic.
struct OutlineSegment {
    enum Kind : uint8_t { Move, Line, Cubic, Close } kind;
    double x[3], y[3];
};

// How a font's glyphs are set on the device beyond their size: widened
// (a stretch of 1 is the font's own width) and turned counter-clockwise by
// the escapement, in tenths of a degree (0 to 3599).
struct GlyphShape {
    double stretch = 1;
    int angle = 0;
    bool plain() const { return stretch == 1 && angle == 0; }
};

class SizedFont {
public:
    ~SizedFont();
    const GlyphShape &shape() const { return shape_; }
    int ppem() const { return ppem_; }
    int ascent() const { return ascent_; }
    int descent() const { return descent_; }
    int height() const { return ascent_ + descent_; }
    int internal_leading() const { return internal_leading_; }
    int ave_char_width() const { return ave_char_width_; }
    int max_char_width() const { return max_char_width_; }
    int weight() const { return weight_; }
    bool italic() const { return italic_; }
    bool fixed_pitch() const { return fixed_pitch_; }
    bool smooth() const { return smooth_; }
    // Top rows below the baseline (positive = below) and thicknesses.
    int underline_offset() const { return underline_offset_; }
    int underline_size() const { return underline_size_; }
    int strikeout_offset() const { return strikeout_offset_; }
    int strikeout_size() const { return strikeout_size_; }

    // Glyph index for a character: 0 (the missing glyph) for characters the
    // font lacks, kBlankGlyph for control characters, which have the missing
    // glyph's advance and draw nothing.
    static constexpr uint32_t kBlankGlyph = 0xFFFFFFFEu;
    uint32_t glyph_index(uint32_t cp);
    int advance(uint32_t glyph);
    // The measured advance of the character a byte below 0x80 stands for.
    int ascii_advance(uint8_t b) {
        int a = ascii_advances_[b & 0x7F];
        return a >= 0 ? a : (ascii_advances_[b & 0x7F] = advance(glyph_index(b & 0x7F)));
    }
    // The advance the glyph is drawn with: its hinted advance, which may
    // differ from advance() by a pixel (see the top of this file); a
    // shaped font draws at its measured advances. Advances lie along the
    // baseline, widened by the stretch.
    int drawn_advance(uint32_t glyph);
    // Null when the glyph has nothing to draw. A mask too large to keep is
    // made afresh each time and lives until the next call.
    const Glyph *glyph(uint32_t glyph);
    void outline(uint32_t glyph, std::vector<OutlineSegment> &out);

private:
    friend SizedFont *sized_font(const FaceChoice &, int, const GlyphShape &);
    SizedFont() = default;
    bool load(uint32_t glyph, bool for_outline);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    int ppem_ = 0, ascent_ = 0, descent_ = 0, internal_leading_ = 0;
    int ave_char_width_ = 0, max_char_width_ = 0, weight_ = 400;
    bool italic_ = false, fixed_pitch_ = false, smooth_ = true;
    int underline_offset_ = 0, underline_size_ = 1, strikeout_offset_ = 0, strikeout_size_ = 1;
    int synth_bold_px_ = 0;
    GlyphShape shape_;
    uint32_t byte_glyphs_[256];
    int32_t ascii_advances_[128];
    std::vector<int32_t> advances_;  // -1 while unknown
    std::vector<int32_t> drawn_advances_;
    std::vector<std::unique_ptr<Glyph>> glyphs_;
    std::vector<uint8_t> glyph_done_;
    std::unique_ptr<Glyph> scratch_;
};

// The font a logical font selects, or null when no font can be had; its
// escapement turns the glyphs, and `stretch` widens them (a device that
// stretches one axis more than the other).
SizedFont *realize(const LOGFONTA &lf, double stretch = 1);
// Lets every font and glyph go (when fonts are reloaded); with `library`
// FreeType itself too (at exit).
void drop_font_cache(bool library = false);

}  // namespace vxp::text
