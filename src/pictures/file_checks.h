// Checks of a picture file's structure, for the builds that hand files to
// the Windows system's own loaders and player: those trust a file's sizes
// and offsets, and a file that lies about them can crash the process inside
// them. A file passes when every size and offset it gives lies inside it:
// the headers, the colour table and pixel rows or run-length codes of a
// BMP, the directory and entries of an icon, every record of a metafile.
// The software platform's own readers bound every read themselves and need
// none of this.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vartelix::pictures {

bool bmp_file_sound(const uint8_t *data, size_t size);
bool icon_file_sound(const uint8_t *data, size_t size);
bool emf_file_sound(const uint8_t *data, size_t size);
// A Windows metafile, with or without the placeable header.
bool wmf_file_sound(const uint8_t *data, size_t size);

}  // namespace vartelix::pictures
