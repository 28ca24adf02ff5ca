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
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

}  // namespace

bool read_emf_file(const char *path, std::vector<uint8_t> &out) {
    out.clear();
    codecs::InputFile file;
    if (!file.open(path) || !file.read_up_to(0, 88, out) || out.size() < 88) return false;
    // Only as much as the header says the file holds is read.
    const uint64_t total = le32(out, 48);
    if (total < 88 || total > file.size() || total > kMaxFileBytes) return false;
    return file.read(88, total - 88, out);
}

bool read_wmf_file(const char *path, std::vector<uint8_t> &out) {
    out.clear();
    codecs::InputFile file;
    if (!file.open(path) || file.size() > kMaxFileBytes || !file.read_up_to(0, 18, out) ||
        !valid_wmf(out))
        return false;
    return file.read_up_to(18, kMaxFileBytes, out);
}

bool valid_emf(std::vector<uint8_t> &bytes) {
    Bytes b(bytes.data(), bytes.size());
    // The header record up to szlMillimeters is the oldest form there is.
    if (!b.has(0, 88)) return false;
    uint32_t type = b.u32(0), size = b.u32(4), signature = b.u32(40), total = b.u32(48);
    if (type != 1 || size < 88 || size % 4 != 0 || size > bytes.size()) return false;
    if (signature != ENHMETA_SIGNATURE) return false;
    // A file shorter than its header says is damaged, not merely cut.
    if (total < size || total > bytes.size()) return false;
    bytes.resize(total);
    return true;
}

bool valid_wmf(const std::vector<uint8_t> &bytes) {
    Bytes b(bytes.data(), bytes.size());
    if (!b.has(0, 18)) return false;
    uint16_t type = b.u16(0), header_words = b.u16(2);
    return (type == 1 || type == 2) && header_words == 9;
}

}  // namespace vxp::metafile

using namespace vxp;
using namespace vxp::metafile;

HENHMETAFILE GetEnhMetaFileA(LPCSTR file_name) {
    VXP_TRACE("GetEnhMetaFileA");
    std::vector<uint8_t> bytes;
    if (trace::should_fail("GetEnhMetaFileA") || !read_emf_file(file_name, bytes) || !valid_emf(bytes)) return 0;
    return gdi::add(std::make_unique<EnhMetafile>(std::move(bytes)));
}

UINT GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, ENHMETAHEADER *header) {
    VXP_TRACE("GetEnhMetaFileHeader", metafile, size);
    EnhMetafile *m = gdi::get<EnhMetafile>(metafile);
    if (!m || trace::should_fail("GetEnhMetaFileHeader")) return 0;
    if (!header) return sizeof(ENHMETAHEADER);
    // Older, shorter headers read as zero in the fields they lack.
    ENHMETAHEADER h{};
    uint32_t have = 0;
    std::memcpy(&have, m->bytes.data() + 4, 4);
    std::memcpy(&h, m->bytes.data(), std::min<size_t>(have, sizeof h));
    UINT n = std::min<UINT>(size, sizeof h);
    std::memcpy(header, &h, n);
    return n;
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) {
    VXP_TRACE("DeleteEnhMetaFile", metafile);
    if (!gdi::get<EnhMetafile>(metafile)) return FALSE;
    return gdi::remove(metafile) ? TRUE : FALSE;
}

HMETAFILE GetMetaFileA(LPCSTR file_name) {
    VXP_TRACE("GetMetaFileA");
    std::vector<uint8_t> bytes;
    if (trace::should_fail("GetMetaFileA") || !read_wmf_file(file_name, bytes) || !valid_wmf(bytes)) return 0;
    return gdi::add(std::make_unique<WinMetafile>(std::move(bytes)));
}

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE *bits) {
    VXP_TRACE("SetMetaFileBitsEx", size);
    if (!bits || size > kMaxFileBytes || trace::should_fail("SetMetaFileBitsEx")) return 0;
    std::vector<uint8_t> bytes(bits, bits + size);
    if (!valid_wmf(bytes)) return 0;
    return gdi::add(std::make_unique<WinMetafile>(std::move(bytes)));
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, void *bits) {
    VXP_TRACE("GetMetaFileBitsEx", metafile, size);
    WinMetafile *m = gdi::get<WinMetafile>(metafile);
    if (!m) return 0;
    UINT n = UINT(m->bytes.size());
    if (!bits) return n;
    if (size < n) return 0;
    std::memcpy(bits, m->bytes.data(), n);
    return n;
}

BOOL DeleteMetaFile(HMETAFILE metafile) {
    VXP_TRACE("DeleteMetaFile", metafile);
    if (!gdi::get<WinMetafile>(metafile)) return FALSE;
    return gdi::remove(metafile) ? TRUE : FALSE;
}

HENHMETAFILE SetWinMetaFileBits(UINT size, const BYTE *bits, HDC, const METAFILEPICT *) {
    VXP_TRACE("SetWinMetaFileBits", size);
    if (!bits || size > kMaxFileBytes || trace::should_fail("SetWinMetaFileBits")) return 0;
    std::vector<uint8_t> wmf(bits, bits + size);
    if (!valid_wmf(wmf)) return 0;
    std::vector<uint8_t> emf = wmf_to_emf(bits, size);
    if (!valid_emf(emf)) return 0;
    return gdi::add(std::make_unique<EnhMetafile>(std::move(emf)));
}
