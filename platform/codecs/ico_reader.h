// Icon and cursor files: the directory of entries, and each entry decoded to
// its colours and its mask.
//
// An entry is a DIB whose stored height covers the colour rows and the AND
// mask below them, or a PNG picture. Directory sizes are what the entry
// choice works on; a size byte of 0 means 256.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "codecs/image.h"
#include "codecs/read_status.h"

namespace vxp::codecs {

struct IconEntry {
    int width = 0, height = 0;  // from the directory
    int bits = 0;               // from the entry's own header (PNG: 32)
    bool png = false;
    uint32_t offset = 0, size = 0;
};

struct IconDirectory {
    bool cursor = false;
    std::vector<IconEntry> entries;  // only those whose data lies in the file
};

// The decoded entry: colours (with alpha when the entry has any) and the
// mask, 1 where the picture is transparent.
struct IconPicture {
    Image color;
    std::vector<uint8_t> mask;
};

ReadStatus read_icon_directory(const uint8_t *data, size_t size, IconDirectory &out);
ReadStatus read_icon_entry(const uint8_t *data, size_t size, const IconEntry &entry, IconPicture &out);

}  // namespace vxp::codecs
