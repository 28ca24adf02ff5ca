// Loading metafiles, their handles and the enhanced header.
#include "metafile/metafile_objects.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "codecs/input_file.h"
#include "metafile/bytes.h"
#include "trace/trace.h"
#include "vxp/metafile.h"

namespace vxp::metafile {

namespace {

// The header record's size field, then the file's, as an enhanced header
// gives them.
uint32_t le32(const std::vector<uint8_t> &b, size_t at) {
    // Does no bounds check, so the caller makes sure that four bytes exist at this offset. Each
    // byte is widened before its shift, so the top one cannot land in the sign bit of an int.
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

}  // namespace

// Reads in two steps: the 88 bytes of the oldest header form, then the rest up to the length
// stored at offset 48. Type and signature are left to valid_emf, and after a false return the
// vector may still hold the first bytes.
bool read_emf_file(const char *path, std::vector<uint8_t> &out) {
    out.clear();
    codecs::InputFile file;
    if (!file.open(path) || !file.read_up_to(0, 88, out) || out.size() < 88) return false;
    // Only as much as the header says the file holds is read.
    const uint64_t total = le32(out, 48);
    // The lower limit also protects the subtraction below: a total of 80 would make the unsigned
    // total - 88 wrap to a huge length.
    if (total < 88 || total > file.size() || total > kMaxFileBytes) return false;
    return file.read(88, total - 88, out);
}

// Tests the file's size and its first 18 bytes before the rest is read, so a large file of another
// format costs one short read.
bool read_wmf_file(const char *path, std::vector<uint8_t> &out) {
    out.clear();
    codecs::InputFile file;
    if (!file.open(path) || file.size() > kMaxFileBytes || !file.read_up_to(0, 18, out) ||
        !valid_wmf(out))
        return false;
    return file.read_up_to(18, kMaxFileBytes, out);
}

// After success the vector is exactly nBytes long, and its header record has a multiple of four
// bytes, at least 88, all inside the vector. GetEnhMetaFileHeader_body relies on this when it
// copies by the stored size.
bool valid_emf(std::vector<uint8_t> &bytes) {
    Bytes b(bytes.data(), bytes.size());
    // The header record up to szlMillimeters is the oldest form there is.
    if (!b.has(0, 88)) return false;
    uint32_t type = b.u32(0), size = b.u32(4), signature = b.u32(40), total = b.u32(48);
    if (type != 1 || size < 88 || size % 4 != 0 || size > bytes.size()) return false;
    if (signature != ENHMETA_SIGNATURE) return false;
    // A file shorter than its header says is damaged, not merely cut.
    if (total < size || total > bytes.size()) return false;
    // Since total is at least size, the cut never reaches into the header record. A 1000-byte
    // input whose header says 900 loses its last 100 bytes.
    bytes.resize(total);
    return true;
}

// Nine header words are the 18 bytes tested for above, and Converter::run finds the first record
// by that same field. A placeable file fails on the type, because its extra header comes first.
bool valid_wmf(const std::vector<uint8_t> &bytes) {
    Bytes b(bytes.data(), bytes.size());
    if (!b.has(0, 18)) return false;
    uint16_t type = b.u16(0), header_words = b.u16(2);
    return (type == 1 || type == 2) && header_words == 9;
}

}  // namespace vxp::metafile

using namespace vxp;
using namespace vxp::metafile;

static HENHMETAFILE GetEnhMetaFileA_body(LPCSTR file_name) {
    std::vector<uint8_t> bytes;
    // Both checks are needed: the reader compares lengths only, while valid_emf looks at the
    // record type, the signature and the header's own size.
    if (!read_emf_file(file_name, bytes) || !valid_emf(bytes)) return 0;
    return gdi::add(std::make_unique<EnhMetafile>(std::move(bytes)));
}

HENHMETAFILE GetEnhMetaFileA(LPCSTR file_name) noexcept {
    return vxp::trace::enter("GetEnhMetaFileA", HENHMETAFILE(0),
        [&] { return GetEnhMetaFileA_body(file_name); });
}

// A null header asks for the size of the full structure. Otherwise at most size bytes are written,
// cut off without an error, and the count written is returned.
static UINT GetEnhMetaFileHeader_body(HENHMETAFILE metafile, UINT size, ENHMETAHEADER *header) {
    EnhMetafile *m = gdi::get<EnhMetafile>(metafile);
    if (!m) return 0;
    if (!header) return sizeof(ENHMETAHEADER);
    // Older, shorter headers read as zero in the fields they lack.
    ENHMETAHEADER h{};
    uint32_t have = 0;
    // The header record's own size field, copied out because the byte buffer promises no alignment
    // for a uint32_t. With 88 stored there, 88 bytes are copied and the later fields stay zero.
    std::memcpy(&have, m->bytes.data() + 4, 4);
    std::memcpy(&h, m->bytes.data(), std::min<size_t>(have, sizeof h));
    UINT n = std::min<UINT>(size, sizeof h);
    std::memcpy(header, &h, n);
    return n;
}

UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER *header) noexcept {
    return vxp::trace::enter("GetEnhMetaFileHeader", UINT(0),
        [&] { return GetEnhMetaFileHeader_body(metafile, size, header); }, metafile, size);
}

static BOOL DeleteEnhMetaFile_body(HENHMETAFILE metafile) {
    // The typed lookup comes first because remove takes only the handle: without an EnhMetafile
    // behind it, nothing is removed.
    if (!gdi::get<EnhMetafile>(metafile)) return FALSE;
    return gdi::remove(metafile) ? TRUE : FALSE;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) noexcept {
    return vxp::trace::enter("DeleteEnhMetaFile", BOOL(FALSE),
        [&] { return DeleteEnhMetaFile_body(metafile); }, metafile);
}

static HMETAFILE GetMetaFileA_body(LPCSTR file_name) {
    std::vector<uint8_t> bytes;
    if (!read_wmf_file(file_name, bytes) || !valid_wmf(bytes)) return 0;
    return gdi::add(std::make_unique<WinMetafile>(std::move(bytes)));
}

HMETAFILE GetMetaFileA(LPCSTR file_name) noexcept {
    return vxp::trace::enter("GetMetaFileA", HMETAFILE(0), [&] { return GetMetaFileA_body(file_name); });
}

static HMETAFILE SetMetaFileBitsEx_body(UINT size, const BYTE *bits) {
    if (!bits || size > kMaxFileBytes) return 0;
    // The object gets its own copy, so the caller may free or change its buffer afterwards.
    std::vector<uint8_t> bytes(bits, bits + size);
    if (!valid_wmf(bytes)) return 0;
    return gdi::add(std::make_unique<WinMetafile>(std::move(bytes)));
}

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE *bits) noexcept {
    return vxp::trace::enter("SetMetaFileBitsEx", HMETAFILE(0),
        [&] { return SetMetaFileBitsEx_body(size, bits); }, size);
}

// Meant for two calls: with null bits it returns the size needed, then it copies. A buffer that is
// too small gets nothing at all and 0 is returned, unlike the enhanced header query, which cuts.
static UINT GetMetaFileBitsEx_body(HMETAFILE metafile, UINT size, void *bits) {
    WinMetafile *m = gdi::get<WinMetafile>(metafile);
    if (!m) return 0;
    UINT n = UINT(m->bytes.size());
    if (!bits) return n;
    if (size < n) return 0;
    std::memcpy(bits, m->bytes.data(), n);
    return n;
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void *bits) noexcept {
    return vxp::trace::enter("GetMetaFileBitsEx", UINT(0),
        [&] { return GetMetaFileBitsEx_body(metafile, size, bits); }, metafile, size);
}

static BOOL DeleteMetaFile_body(HMETAFILE metafile) {
    if (!gdi::get<WinMetafile>(metafile)) return FALSE;
    return gdi::remove(metafile) ? TRUE : FALSE;
}

BOOL DeleteMetaFile(HMETAFILE metafile) noexcept {
    return vxp::trace::enter("DeleteMetaFile", BOOL(FALSE),
        [&] { return DeleteMetaFile_body(metafile); }, metafile);
}

static HENHMETAFILE SetWinMetaFileBits_body(UINT size, const BYTE *bits, HDC, const METAFILEPICT *) {
    if (!bits || size > kMaxFileBytes) return 0;
    std::vector<uint8_t> wmf(bits, bits + size);
    if (!valid_wmf(wmf)) return 0;
    std::vector<uint8_t> emf = wmf_to_emf(bits, size);
    // The converted bytes pass the same check as a loaded file, so GetEnhMetaFileHeader_body can
    // trust the header size in either case.
    if (!valid_emf(emf)) return 0;
    return gdi::add(std::make_unique<EnhMetafile>(std::move(emf)));
}

HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE *bits, HDC arg3, const METAFILEPICT * arg4) noexcept {
    return vxp::trace::enter("SetWinMetaFileBits", HENHMETAFILE(0),
        [&] { return SetWinMetaFileBits_body(size, bits, arg3, arg4); }, size);
}
