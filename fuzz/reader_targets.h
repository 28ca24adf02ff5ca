// What the reader fuzzers do with one input, shared by the libFuzzer targets
// and by the replay of saved inputs in the tests.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vartelix_fuzz {

// The input as a BMP file: read, made a DIB section, copied onto a small
// 32-bit surface, made a pattern brush when it is not too large to copy;
// everything made is released.
void run_bmp(const uint8_t *data, size_t size);

// The input as an icon or cursor file: its directory and every entry read,
// PNG entries included, and the icon loaded and drawn at three sizes.
void run_ico(const uint8_t *data, size_t size);

}  // namespace vartelix_fuzz
