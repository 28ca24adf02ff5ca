// The objects behind metafile handles: the bytes of a metafile that has
// passed its header checks, owned by the object.
#pragma once

#include <cstdint>
#include <vector>

#include "gdi/object_table.h"

namespace vxp::metafile {

struct EnhMetafile : gdi::Object {
    static constexpr gdi::Kind kKind = gdi::Kind::EnhMetafile;
    explicit EnhMetafile(std::vector<uint8_t> b) : Object(kKind), bytes(std::move(b)) {}
    std::vector<uint8_t> bytes;  // header record first, at most nBytes long
};

struct WinMetafile : gdi::Object {
    static constexpr gdi::Kind kKind = gdi::Kind::Metafile;
    explicit WinMetafile(std::vector<uint8_t> b) : Object(kKind), bytes(std::move(b)) {}
    std::vector<uint8_t> bytes;  // METAHEADER first
};

// Files larger than this are not read: no metafile a host draws comes near.
constexpr size_t kMaxFileBytes = size_t(256) << 20;

// A metafile's bytes, header first: an enhanced file as far as its header
// says it reaches, a Windows file whole; false when the header is not of the
// format, the file cannot be read or is too large.
bool read_emf_file(const char *path, std::vector<uint8_t> &out);
bool read_wmf_file(const char *path, std::vector<uint8_t> &out);

// Checks an enhanced metafile's header; trims the bytes to nBytes.
bool valid_emf(std::vector<uint8_t> &bytes);
// Checks a Windows metafile's METAHEADER.
bool valid_wmf(const std::vector<uint8_t> &bytes);

// The enhanced metafile made from a Windows metafile's bytes.
std::vector<uint8_t> wmf_to_emf(const uint8_t *data, size_t size);

}  // namespace vxp::metafile
