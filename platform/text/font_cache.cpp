#include "text/font_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GASP_H
#include FT_MODULE_H
#include FT_DRIVER_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>

#include "text/codepage.h"
#include "text/font_mapper.h"

namespace vxp::text {

struct SizedFont::Impl {
    FT_Face face = nullptr;  // shared with the other sizes of the file
    FT_Size size = nullptr;
    bool scalable = true;
    bool synth_bold = false, synth_italic = false;
    FT_Int32 load_flags = FT_LOAD_DEFAULT;
    bool symbol_map = false;  // the font has only a symbol character map
};

namespace {

// Beyond this em size glyphs are only measured and outlined, not drawn: a
// mask would take more memory than any canvas it could land on.
constexpr int kMaxDrawnPpem = 4096;
constexpr int kMaxPpem = 16384;
constexpr size_t kMaxSizedFonts = 256;
// Masks above this many pixels are not kept (a few glyphs of a huge size
// would otherwise hold gigabytes).
constexpr size_t kMaxKeptMask = size_t(1) << 18;

struct Cache {
    FT_Library library = nullptr;
    std::map<std::string, FT_Face> faces;  // "file\nindex"
    std::map<std::string, std::unique_ptr<SizedFont>> sized;  // face key, ppem, styles
    std::unordered_map<std::string, SizedFont *> logical;      // logical font key
    unsigned generation = 0;  // the mapper's, when these fonts were made
    // The logical font realised last: a script that draws or measures many
    // strings in one font finds it without building a key.
    struct Last {
        LONG height = 0;
        GlyphShape shape;
        bool bold = false, italic = false;
        char face[LF_FACESIZE] = {};
        SizedFont *font = nullptr;
    } last;
    void forget_logical() {
        logical.clear();
        last.font = nullptr;
    }
};

// Never destroyed: its own exit handler empties it, registered when FreeType
// is first started, which may be after the cache was first used, so that
// handler would run after a static cache's destructor.
Cache &cache() {
    static Cache &c = *new Cache;
    return c;
}

FT_Face face_for(const FaceChoice &choice) {
    Cache &c = cache();
    if (!c.library) {
        if (FT_Init_FreeType(&c.library) != 0) {
            c.library = nullptr;
            return nullptr;
        }
        // Everything FreeType holds goes back at exit, so that a leak checker
        // sees only what was really lost.
        static const bool registered = (std::atexit([] { drop_font_cache(true); }), true);
        (void)registered;
    }
    if (c.faces.empty()) {
        // FreeType's current interpreter: of the ways FreeType offers, its
        // glyphs come closest to the platform's, smoothed or not.
        FT_UInt version = TT_INTERPRETER_VERSION_40;
        FT_Property_Set(c.library, "truetype", "interpreter-version", &version);
    }
    std::string key = choice.file + "\n" + std::to_string(choice.index);
    if (auto it = c.faces.find(key); it != c.faces.end()) return it->second;
    FT_Face face = nullptr;
    if (FT_New_Face(c.library, choice.file.c_str(), choice.index, &face) != 0) face = nullptr;
    c.faces.emplace(key, face);
    return face;
}

// The coverage of a smoothed glyph edge as the original platform paints it.
// Its grey edges are lighter than the area a pixel has inside the outline:
// dark text on a light ground looks as if it had been blended in linear
// light, so the curve is the one that blending gives black on white,
// 1 - srgb(1 - c). Kept as a coverage, not as a way of blending, because
// the platform's edges move every channel the same fraction of the way to
// the text colour, whatever the colour.
const uint8_t *coverage_curve() {
    constexpr uint8_t kFaintestShown = 16;
    static uint8_t table[256];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < 256; ++i) {
            double light = 1.0 - i / 255.0;
            double shown = light <= 0.0031308 ? light * 12.92 : 1.055 * std::pow(light, 1 / 2.4) - 0.055;
            table[i] = uint8_t(std::lround((1.0 - shown) * 255.0));
            // The faintest edge pixels stay unpainted: a title shrunk to a
            // pixel's height keeps only its darkest specks.
            if (table[i] < kFaintestShown) table[i] = 0;
        }
        made = true;
    }
    return table;
}

long scale_round(long value, int ppem, int upem) {
    // value * ppem / upem, rounded half away from zero
    long long n = (long long)value * ppem;
    long long r = (std::llabs(n) * 2 + upem) / (2LL * upem);
    return long(n < 0 ? -r : r);
}

int best_strike(FT_Face face, int want) {
    int best = 0, best_d = 1 << 30;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        int d = std::abs(face->available_sizes[i].height - want);
        if (d < best_d) best = i, best_d = d;
    }
    return best;
}

}  // namespace

SizedFont::~SizedFont() {
    if (impl_ && impl_->size) FT_Done_Size(impl_->size);
}

SizedFont *sized_font(const FaceChoice &choice, int height, const GlyphShape &shape) {
    FT_Face face = face_for(choice);
    if (!face) return nullptr;
    bool scalable = FT_IS_SCALABLE(face);
    int upem = face->units_per_EM;
    long win_ascent = 0, win_descent = 0;
    TT_OS2 *os2 = static_cast<TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        win_ascent = os2->usWinAscent;
        win_descent = os2->usWinDescent;
    } else {
        win_ascent = face->ascender;
        win_descent = -face->descender;
    }
    if (win_ascent + win_descent <= 0) win_ascent = upem, win_descent = 0;

    if (height == 0) height = 16;
    int ppem;
    if (!scalable) {
        ppem = best_strike(face, height < 0 ? -height : height);
    } else if (height < 0) {
        ppem = height == INT32_MIN ? kMaxPpem : -height;
    } else {
        long long cell = win_ascent + win_descent;
        ppem = int(std::min<long long>(kMaxPpem, ((long long)height * upem * 2 + cell) / (2 * cell)));
    }
    ppem = std::clamp(ppem, scalable ? 1 : 0, kMaxPpem);

    Cache &c = cache();
    std::string key = choice.file + "\n" + std::to_string(choice.index) + "\n" + std::to_string(ppem) +
                      (choice.synth_bold ? "b" : "") + (choice.synth_italic ? "i" : "");
    if (!shape.plain()) key += "\n" + std::to_string(shape.stretch) + "@" + std::to_string(shape.angle);
    if (auto it = c.sized.find(key); it != c.sized.end()) return it->second.get();
    if (c.sized.size() >= kMaxSizedFonts) {
        c.forget_logical();
        c.sized.clear();
    }

    std::unique_ptr<SizedFont> f(new SizedFont);
    f->impl_ = std::make_unique<SizedFont::Impl>();
    SizedFont::Impl &im = *f->impl_;
    im.face = face;
    im.scalable = scalable;
    im.synth_bold = choice.synth_bold;
    im.synth_italic = choice.synth_italic;
    f->shape_ = shape;
    if (FT_New_Size(face, &im.size) != 0) return nullptr;
    FT_Activate_Size(im.size);
    if (scalable) {
        if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(ppem)) != 0) return nullptr;
        f->ppem_ = ppem;
        f->ascent_ = int(scale_round(win_ascent, ppem, upem));
        f->descent_ = int(scale_round(win_descent, ppem, upem));
        f->internal_leading_ = std::max(0, int(scale_round(win_ascent + win_descent - upem, ppem, upem)));
        f->ave_char_width_ = os2 && os2->version != 0xFFFF ? int(scale_round(os2->xAvgCharWidth, ppem, upem)) : ppem / 2;
        f->max_char_width_ = int(scale_round(face->max_advance_width, ppem, upem));
        // The post table's underline position, read as the line's centre
        // (FreeType's own figure has already moved it by half a thickness,
        // which would put the line a row too low).
        TT_Postscript *post = static_cast<TT_Postscript *>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
        long ul_pos = post ? post->underlinePosition : face->underline_position;
        long ul_size = post ? post->underlineThickness : face->underline_thickness;
        f->underline_size_ = std::max(1, int(scale_round(ul_size, ppem, upem)));
        f->underline_offset_ = int(scale_round(-ul_pos, ppem, upem)) - f->underline_size_ / 2;
        long st_pos = os2 && os2->version != 0xFFFF ? os2->yStrikeoutPosition : upem * 3 / 10;
        long st_size = os2 && os2->version != 0xFFFF ? os2->yStrikeoutSize : face->underline_thickness;
        f->strikeout_size_ = std::max(1, int(scale_round(st_size, ppem, upem)));
        f->strikeout_offset_ = -int(scale_round(st_pos, ppem, upem));
        FT_UInt gasp = FT_Get_Gasp(face, FT_UInt(ppem));
        f->smooth_ = int(gasp) == FT_GASP_NO_TABLE || (gasp & FT_GASP_DO_GRAY) != 0;
        // Smoothed glyphs are hinted for grey levels (vertically only, so
        // their advances stay the measured ones); black-and-white glyphs are
        // hinted for black and white, and drawn at their hinted advances.
        im.load_flags = FT_LOAD_NO_BITMAP | (f->smooth_ ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO);
        if (ppem > kMaxDrawnPpem) im.load_flags |= FT_LOAD_NO_HINTING;
        if (im.synth_bold) f->synth_bold_px_ = std::max(1, (ppem + 12) / 24);
    } else {
        FT_Select_Size(face, ppem);
        f->ppem_ = int(face->size->metrics.y_ppem);
        f->ascent_ = int(face->size->metrics.ascender >> 6);
        f->descent_ = int((-face->size->metrics.descender) >> 6);
        f->internal_leading_ = std::max(0, f->ascent_ + f->descent_ - f->ppem_);
        f->max_char_width_ = int(face->size->metrics.max_advance >> 6);
        f->ave_char_width_ = f->max_char_width_ / 2;
        f->underline_size_ = 1;
        f->underline_offset_ = 1;
        f->strikeout_size_ = 1;
        f->strikeout_offset_ = -f->ascent_ / 3;
        f->smooth_ = false;
        im.load_flags = FT_LOAD_DEFAULT;
    }
    f->weight_ = choice.synth_bold ? 700 : choice.weight;
    f->italic_ = choice.italic || choice.synth_italic;
    f->fixed_pitch_ = FT_IS_FIXED_WIDTH(face);
    if (!face->charmap) {
        for (int i = 0; i < face->num_charmaps; ++i)
            if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL) {
                FT_Set_Charmap(face, face->charmaps[i]);
                im.symbol_map = true;
            }
    } else {
        im.symbol_map = face->charmap->encoding == FT_ENCODING_MS_SYMBOL;
    }
    size_t n = size_t(std::max<FT_Long>(face->num_glyphs, 1));
    f->advances_.assign(n, -1);
    f->drawn_advances_.assign(n, -1);
    f->glyphs_.resize(n);
    f->glyph_done_.assign(n, 0);
    for (int b = 0; b < 256; ++b) f->byte_glyphs_[b] = UINT32_MAX;
    for (int b = 0; b < 128; ++b) f->ascii_advances_[b] = -1;
    SizedFont *out = f.get();
    c.sized.emplace(key, std::move(f));
    return out;
}

uint32_t SizedFont::glyph_index(uint32_t cp) {
    if (cp < 256 && byte_glyphs_[cp] != UINT32_MAX) return byte_glyphs_[cp];
    uint32_t g = kBlankGlyph;
    // Control characters (a tab among them) have no glyph of their own: they
    // take the missing glyph's room and show nothing, where a character the
    // font lacks shows the missing glyph.
    if (cp >= 0x20 && !(cp >= 0x7F && cp < 0xA0)) {
        FT_Face face = impl_->face;
        if (impl_->symbol_map) {
            g = FT_Get_Char_Index(face, 0xF000 | (cp & 0xFF));
            if (!g) g = FT_Get_Char_Index(face, cp);
        } else {
            g = FT_Get_Char_Index(face, cp);
        }
        if (g >= advances_.size()) g = 0;
    }
    if (cp < 256) byte_glyphs_[cp] = g;
    return g;
}

int SizedFont::advance(uint32_t g) {
    if (g >= advances_.size()) g = 0;
    int32_t &a = advances_[g];
    if (a >= 0) return a;
    FT_Activate_Size(impl_->size);
    FT_Face face = impl_->face;
    a = 0;
    if (impl_->scalable) {
        if (FT_Load_Glyph(face, g, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0)
            a = int(std::lround(double(face->glyph->advance.x) * shape_.stretch / 64));
    } else if (FT_Load_Glyph(face, g, FT_LOAD_DEFAULT) == 0) {
        a = int(std::lround(double(face->glyph->advance.x) * shape_.stretch / 64));
    }
    a = std::max(0, a) + synth_bold_px_;
    return a;
}

int SizedFont::drawn_advance(uint32_t g) {
    if (g >= drawn_advances_.size()) g = 0;
    int32_t &a = drawn_advances_[g];
    if (a >= 0) return a;
    if (!impl_->scalable || ppem_ > kMaxDrawnPpem || smooth_ || !shape_.plain()) return a = advance(g);
    FT_Activate_Size(impl_->size);
    a = 0;
    if (FT_Load_Glyph(impl_->face, g, impl_->load_flags) == 0)
        a = int((impl_->face->glyph->advance.x + 32) >> 6);
    a = std::max(0, a) + synth_bold_px_;
    return a;
}

bool SizedFont::load(uint32_t g, bool for_outline) {
    FT_Activate_Size(impl_->size);
    FT_Face face = impl_->face;
    FT_Int32 flags = impl_->load_flags;
    if (FT_Load_Glyph(face, g, flags) != 0) return false;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return !for_outline;
    if (impl_->synth_italic) {
        FT_Matrix shear{0x10000, 0x3333, 0, 0x10000};  // x += 0.2 y
        FT_Outline_Transform(&slot->outline, &shear);
    }
    if (impl_->synth_bold) FT_Outline_EmboldenXY(&slot->outline, synth_bold_px_ * 64, synth_bold_px_ * 64);
    if (!shape_.plain()) {
        // Widened first, then turned about the pen position (y up here).
        const double t = shape_.angle * 3.14159265358979323846 / 1800;
        const double c = std::cos(t), s = std::sin(t), k = shape_.stretch;
        auto fix = [](double v) { return FT_Fixed(std::lround(v * 65536)); };
        FT_Matrix m{fix(c * k), fix(-s), fix(s * k), fix(c)};
        FT_Outline_Transform(&slot->outline, &m);
    }
    return true;
}

const Glyph *SizedFont::glyph(uint32_t g) {
    if (g >= glyphs_.size()) return nullptr;
    if (glyph_done_[g]) return glyphs_[g].get();
    // A widened glyph's mask grows with the stretch, so the stretch counts
    // towards the largest size drawn.
    if (ppem_ * std::max(1.0, shape_.stretch) > kMaxDrawnPpem || !load(g, false)) {
        glyph_done_[g] = 1;
        return nullptr;
    }
    FT_GlyphSlot slot = impl_->face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, smooth_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0) {
        glyph_done_[g] = 1;
        return nullptr;
    }
    const FT_Bitmap &bm = slot->bitmap;
    if (bm.width == 0 || bm.rows == 0) {
        glyph_done_[g] = 1;
        return nullptr;
    }
    auto out = std::make_unique<Glyph>();
    out->left = slot->bitmap_left;
    out->top = slot->bitmap_top;
    out->width = int(bm.width);
    out->height = int(bm.rows);
    out->coverage.resize(size_t(bm.width) * bm.rows);
    const uint8_t *curve = coverage_curve();
    for (unsigned y = 0; y < bm.rows; ++y) {
        const unsigned char *src = bm.buffer + ptrdiff_t(y) * bm.pitch;
        uint8_t *dst = out->coverage.data() + size_t(y) * bm.width;
        for (unsigned x = 0; x < bm.width; ++x) {
            switch (bm.pixel_mode) {
                case FT_PIXEL_MODE_MONO: dst[x] = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0; break;
                case FT_PIXEL_MODE_GRAY:
                    dst[x] = curve[bm.num_grays == 256 ? src[x] : src[x] * 255 / std::max(1, bm.num_grays - 1)];
                    break;
                default: dst[x] = 0; break;
            }
        }
    }
    if (out->coverage.size() > kMaxKeptMask) {
        scratch_ = std::move(out);
        return scratch_.get();
    }
    glyph_done_[g] = 1;
    glyphs_[g] = std::move(out);
    return glyphs_[g].get();
}

namespace {
struct Decomposer {
    std::vector<OutlineSegment> *out;
    double lx = 0, ly = 0;
    bool open = false;
    void close() {
        if (open) out->push_back({OutlineSegment::Close, {0, 0, 0}, {0, 0, 0}});
        open = false;
    }
};
double px(FT_Pos v) { return double(v) / 64.0; }
int move_fn(const FT_Vector *to, void *u) {
    auto *d = static_cast<Decomposer *>(u);
    d->close();
    d->out->push_back({OutlineSegment::Move, {px(to->x), 0, 0}, {px(to->y), 0, 0}});
    d->lx = px(to->x), d->ly = px(to->y);
    d->open = true;
    return 0;
}
int line_fn(const FT_Vector *to, void *u) {
    auto *d = static_cast<Decomposer *>(u);
    d->out->push_back({OutlineSegment::Line, {px(to->x), 0, 0}, {px(to->y), 0, 0}});
    d->lx = px(to->x), d->ly = px(to->y);
    return 0;
}
int conic_fn(const FT_Vector *c, const FT_Vector *to, void *u) {
    auto *d = static_cast<Decomposer *>(u);
    // A quadratic curve is the cubic with its control point two thirds of
    // the way from each end.
    double qx = px(c->x), qy = px(c->y), ex = px(to->x), ey = px(to->y);
    d->out->push_back({OutlineSegment::Cubic,
                       {d->lx + 2.0 / 3.0 * (qx - d->lx), ex + 2.0 / 3.0 * (qx - ex), ex},
                       {d->ly + 2.0 / 3.0 * (qy - d->ly), ey + 2.0 / 3.0 * (qy - ey), ey}});
    d->lx = ex, d->ly = ey;
    return 0;
}
int cubic_fn(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *u) {
    auto *d = static_cast<Decomposer *>(u);
    d->out->push_back({OutlineSegment::Cubic, {px(c1->x), px(c2->x), px(to->x)}, {px(c1->y), px(c2->y), px(to->y)}});
    d->lx = px(to->x), d->ly = px(to->y);
    return 0;
}
}  // namespace

void SizedFont::outline(uint32_t g, std::vector<OutlineSegment> &out) {
    if (g >= glyphs_.size() || !load(g, true)) return;
    FT_Outline_Funcs funcs{move_fn, line_fn, conic_fn, cubic_fn, 0, 0};
    Decomposer d{&out};
    FT_Outline_Decompose(&impl_->face->glyph->outline, &funcs, &d);
    d.close();
}

SizedFont *realize(const LOGFONTA &lf, double stretch) {
    Cache &c = cache();
    if (c.generation != font_generation()) {
        drop_font_cache();
        c.generation = font_generation();
    }
    size_t name_len = strnlen(lf.lfFaceName, LF_FACESIZE);
    bool bold = lf.lfWeight >= 600;
    bool italic = lf.lfItalic != 0;
    GlyphShape shape;
    // Stretches a thousandth apart look the same; keeping them apart would
    // only fill the cache.
    if (stretch > 0 && std::isfinite(stretch) && std::fabs(stretch - 1) >= 0.001)
        shape.stretch = std::clamp(std::round(stretch * 1000) / 1000, 0.01, 100.0);
    shape.angle = int(((long long)lf.lfEscapement % 3600 + 3600) % 3600);
    Cache::Last &last = c.last;
    if (last.font && last.height == lf.lfHeight && last.bold == bold && last.italic == italic &&
        last.shape.stretch == shape.stretch && last.shape.angle == shape.angle &&
        std::strncmp(last.face, lf.lfFaceName, LF_FACESIZE) == 0)
        return last.font;
    std::string key(lf.lfFaceName, name_len);
    key += '\0';
    key += std::to_string(lf.lfHeight);
    key += bold ? 'b' : 'r';
    key += italic ? 'i' : 'u';
    if (!shape.plain()) key += std::to_string(shape.stretch) + "@" + std::to_string(shape.angle);
    auto remember = [&](SizedFont *f) {
        last.height = lf.lfHeight;
        last.shape = shape;
        last.bold = bold;
        last.italic = italic;
        std::memset(last.face, 0, sizeof last.face);
        std::memcpy(last.face, lf.lfFaceName, name_len);
        last.font = f;
        return f;
    };
    if (auto it = c.logical.find(key); it != c.logical.end()) return remember(it->second);
    const FaceChoice &choice = choose_face(ansi_to_utf8(lf.lfFaceName, int(name_len)), bold, italic);
    if (!choice.ok) return nullptr;
    SizedFont *f = sized_font(choice, lf.lfHeight, shape);
    if (!f) return nullptr;
    c.logical.emplace(std::move(key), f);
    return remember(f);
}

void drop_font_cache(bool library) {
    Cache &c = cache();
    c.forget_logical();
    c.sized.clear();
    for (auto &[k, face] : c.faces)
        if (face) FT_Done_Face(face);
    c.faces.clear();
    if (library && c.library) {
        FT_Done_FreeType(c.library);
        c.library = nullptr;
    }
}

}  // namespace vxp::text
