// Making logical fonts, measuring text, and listing families.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/stock.h"
#include "text/codepage.h"
#include "text/font_cache.h"
#include "text/font_mapper.h"
#include "text/font_object.h"
#include "trace/trace.h"
#include "vxp/gdi.h"

namespace vxp::text {

// When the selected handle yields no Font, the stock system font stands in, so that stock object
// must exist as a Font. The reference points into the Font object itself, not a copy, and is good
// only while that object lives.
const LOGFONTA &selected_logfont(const gdi::DeviceContext &dc) {
    if (auto *f = gdi::get<Font>(dc.font)) return f->lf;
    return gdi::get<Font>(gdi::stock_object(SYSTEM_FONT))->lf;
}

}  // namespace vxp::text

using namespace vxp;
using namespace vxp::text;

static HFONT CreateFontIndirectA_body(const LOGFONTA *lf) {
    if (!lf) return 0;
    LOGFONTA copy = *lf;
    // A caller may fill all 32 bytes of the name without a terminator. Ending the copy here keeps
    // at most 31 bytes and lets later code treat the field as a C string, while the caller's const
    // structure stays untouched.
    copy.lfFaceName[LF_FACESIZE - 1] = '\0';
    return gdi::add(std::make_unique<Font>(copy));
}

HFONT CreateFontIndirectA(const LOGFONTA *lf) noexcept {
    return vxp::trace::enter("CreateFontIndirectA", HFONT(0), [&] { return CreateFontIndirectA_body(lf); });
}

static HFONT CreateFontA_body(int height, int width, int escapement, int orientation, int weight,
                  DWORD italic, DWORD underline, DWORD strike_out, DWORD char_set,
                  DWORD out_precision, DWORD clip_precision, DWORD quality,
                  DWORD pitch_and_family, LPCSTR face_name) {
    // Zeroing first matters for the name: it stays empty when face_name is null, and strncpy
    // below, which writes at most LF_FACESIZE - 1 bytes, can never touch the last zero.
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfStrikeOut = BYTE(strike_out);
    lf.lfCharSet = BYTE(char_set);
    lf.lfOutPrecision = BYTE(out_precision);
    lf.lfClipPrecision = BYTE(clip_precision);
    lf.lfQuality = BYTE(quality);
    lf.lfPitchAndFamily = BYTE(pitch_and_family);
    if (face_name) std::strncpy(lf.lfFaceName, face_name, LF_FACESIZE - 1);
    return gdi::add(std::make_unique<Font>(lf));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline, DWORD strike_out, DWORD char_set, DWORD out_precision, DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCSTR face_name) noexcept {
    return vxp::trace::enter("CreateFontA", HFONT(0),
        [&] { return CreateFontA_body(height, width, escapement, orientation, weight, italic, underline, strike_out, char_set, out_precision, clip_precision, quality, pitch_and_family, face_name); },
        height, width, escapement, orientation, weight, italic, underline, strike_out, char_set, out_precision, clip_precision, quality, pitch_and_family);
}

// Measures one run by adding up measured advances, not the hinted ones a black-and-white line is
// drawn with.
static BOOL GetTextExtentPoint32A_body(HDC dc, LPCSTR text, int count, SIZE *size) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    // Null text is accepted only with a count of 0; that call succeeds with a width of 0 and the
    // full cell height.
    if (!d || !size || count < 0 || (count > 0 && !text)) return FALSE;
    SizedFont *f = realize(selected_logfont(*d));
    if (!f) return FALSE;
    // Summed in 64 bits so that a long run cannot overflow before the clamp to INT32_MAX below.
    long long width = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(text);
    bool ascii = true;
    // The scan stops at the first byte of 0x80 or above; an empty run counts as ASCII.
    for (int i = 0; i < count && ascii; ++i) ascii = p[i] < 0x80;
    if (ascii) {
        // Bytes below 0x80 stand for themselves, so the per-font table answers without building a
        // code point vector. Each entry is filled on its first use.
        for (int i = 0; i < count; ++i) width += f->ascii_advance(p[i]);
    } else {
        std::vector<uint32_t> cps;
        decode_ansi(text, count, cps);
        // Here the sum runs over decoded code points, not bytes, so the number of terms follows
        // what decode_ansi produced.
        for (uint32_t cp : cps) width += f->advance(f->glyph_index(cp));
    }
    size->cx = LONG(std::min<long long>(width, INT32_MAX));
    size->cy = f->height();
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC dc, LPCSTR text, int count, SIZE *size) noexcept {
    return vxp::trace::enter("GetTextExtentPoint32A", BOOL(FALSE),
        [&] { return GetTextExtentPoint32A_body(dc, text, count, size); }, dc, count);
}

static BOOL GetTextMetricsA_body(HDC dc, TEXTMETRICA *tm) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    if (!d || !tm) return FALSE;
    const LOGFONTA &lf = selected_logfont(*d);
    // The metrics describe the font really chosen, while underline and strikeout are read from lf
    // further down, because a SizedFont carries only their positions and thicknesses, not whether
    // they were asked for.
    SizedFont *f = realize(lf);
    if (!f) return FALSE;
    *tm = TEXTMETRICA{};
    tm->tmHeight = f->height();
    tm->tmAscent = f->ascent();
    tm->tmDescent = f->descent();
    tm->tmInternalLeading = f->internal_leading();
    tm->tmAveCharWidth = f->ave_char_width();
    tm->tmMaxCharWidth = f->max_char_width();
    tm->tmWeight = f->weight();
    tm->tmDigitizedAspectX = 96;
    tm->tmDigitizedAspectY = 96;
    // The character range, default and break characters are fixed values, the same for every font,
    // and are not read from the font file.
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = f->italic() ? 255 : 0;
    tm->tmUnderlined = lf.lfUnderline ? 255 : 0;
    tm->tmStruckOut = lf.lfStrikeOut ? 255 : 0;
    // As documented, the low bit set means a variable pitch; TrueType outlines.
    tm->tmPitchAndFamily = BYTE((f->fixed_pitch() ? 0 : 1) | 0x04 | 0x02);
    tm->tmCharSet = ANSI_CHARSET;
    return TRUE;
}

BOOL GetTextMetricsA(HDC dc, TEXTMETRICA *tm) noexcept {
    return vxp::trace::enter("GetTextMetricsA", BOOL(FALSE),
        [&] { return GetTextMetricsA_body(dc, tm); }, dc);
}

static int GetTextFaceA_body(HDC dc, int count, LPSTR face_name) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    if (!d) return 0;
    const LOGFONTA &lf = selected_logfont(*d);
    // The strnlen bound keeps the read inside the name field even without a terminator. The bold
    // threshold of 600 must agree with the mapper's, or the name reported could belong to another
    // choice than the font drawn.
    const FaceChoice &choice = choose_face(ansi_to_utf8(lf.lfFaceName, int(strnlen(lf.lfFaceName, LF_FACESIZE))),
                                           lf.lfWeight >= 600, lf.lfItalic != 0);
    if (!choice.ok) return 0;
    const std::string &name = choice.face_name;
    // A null buffer asks for the size needed, terminator included, whereas a copy returns the
    // length without it. For "Arial" the query gives 6; a buffer of 4 receives "Ari" and the call
    // returns 3.
    if (!face_name) return int(name.size()) + 1;
    // Must come before the subtraction below: with a count of 0, count - 1 would turn into a huge
    // size_t and lift the limit on the copy.
    if (count <= 0) return 0;
    size_t n = std::min(name.size(), size_t(count - 1));
    std::memcpy(face_name, name.data(), n);
    face_name[n] = '\0';
    return int(n);
}

int GetTextFaceA(HDC dc, int count, LPSTR face_name) noexcept {
    return vxp::trace::enter("GetTextFaceA", int(0),
        [&] { return GetTextFaceA_body(dc, count, face_name); }, dc, count, face_name);
}

static UINT GetTextAlign_body(HDC dc) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    return d ? d->text_align : 0xFFFFFFFFu;
}

UINT GetTextAlign(HDC dc) noexcept {
    return vxp::trace::enter("GetTextAlign", UINT(GDI_ERROR), [&] { return GetTextAlign_body(dc); }, dc);
}

static UINT SetTextAlign_body(HDC dc, UINT align) {
    gdi::DeviceContext *d = gdi::dc_of(dc);
    if (!d) return 0xFFFFFFFFu;
    UINT old = d->text_align;
    // TA_CENTER (6) contains the TA_RIGHT bit and TA_BASELINE (24) the TA_BOTTOM bit, so the mask
    // is 0x1F and keeps every horizontal and vertical choice. Other bits are dropped: 0x11E is
    // stored as 0x1E.
    d->text_align = align & (TA_UPDATECP | TA_CENTER | TA_BASELINE);
    return old;
}

UINT SetTextAlign(HDC dc, UINT align) noexcept {
    return vxp::trace::enter("SetTextAlign", UINT(GDI_ERROR),
        [&] { return SetTextAlign_body(dc, align); }, dc, align);
}

static int EnumFontFamiliesA_body(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM value) {
    if (!gdi::dc_of(dc) || !proc) return 0;
    // A null family and an empty one both leave this empty, which lists every family.
    std::string wanted = family ? ansi_to_utf8(family, int(std::strlen(family))) : std::string();
    // Only A to Z are folded; the bytes of non-ASCII UTF-8 characters have to match exactly.
    auto same = [](const std::string &a, const std::string &b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            char x = a[i], y = b[i];
            if (x >= 'A' && x <= 'Z') x = char(x - 'A' + 'a');
            if (y >= 'A' && y <= 'Z') y = char(y - 'A' + 'a');
            if (x != y) return false;
        }
        return true;
    };
    // A copy: a callback may make fonts, and nothing it does may pull the
    // list from under the loop.
    std::vector<FamilyEntry> families = installed_families();
    // This value is returned when no family matches. Otherwise the caller gets what the last
    // callback returned, 0 if it stopped the listing.
    int result = 1;
    for (const FamilyEntry &fam : families) {
        if (!wanted.empty() && !same(wanted, fam.name)) continue;
        LOGFONTA lf{};
        // A nominal height: no font is realised for the listing, so the metrics below repeat 16
        // and leave ascent, descent and widths at 0.
        lf.lfHeight = 16;
        lf.lfWeight = fam.weight;
        lf.lfItalic = fam.italic ? 1 : 0;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfOutPrecision = fam.font_type == TRUETYPE_FONTTYPE ? 7 : 0;  // OUT_TT_PRECIS
        lf.lfQuality = 1;                                              // DRAFT_QUALITY
        // Cut at a character boundary: the name is UTF-8, the system code page.
        size_t n = std::min(fam.name.size(), size_t(LF_FACESIZE - 1));
        while (n > 0 && n < fam.name.size() && (uint8_t(fam.name[n]) & 0xC0) == 0x80) --n;
        // The zeroed structure supplies the terminator, since n is at most 31. If a two-byte
        // character sits at bytes 30 and 31, n starts at 31, finds a continuation byte there and
        // steps back to 30, leaving the whole character out.
        std::memcpy(lf.lfFaceName, fam.name.data(), n);
        TEXTMETRICA tm{};
        tm.tmHeight = 16;
        tm.tmWeight = fam.weight;
        tm.tmItalic = fam.italic ? 255 : 0;
        tm.tmCharSet = ANSI_CHARSET;
        tm.tmDigitizedAspectX = tm.tmDigitizedAspectY = 96;
        // Both structures live for one turn of the loop, so a callback that wants to keep them has
        // to copy them.
        result = proc(&lf, &tm, fam.font_type, value);
        if (result == 0) break;
    }
    return result;
}

int EnumFontFamiliesA(HDC dc, LPCSTR family, FONTENUMPROCA proc, LPARAM value) noexcept {
    return vxp::trace::enter("EnumFontFamiliesA", int(0),
        [&] { return EnumFontFamiliesA_body(dc, family, proc, value); }, dc);
}
