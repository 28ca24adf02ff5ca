// The system code page of this platform, as the ANSI calls read their
// strings.
//
// Scripts come from two worlds: those written on this system hold UTF-8,
// those written for the original platform hold Windows-1252. Both are read
// right by taking every valid UTF-8 sequence as one character and every
// other byte as the Windows-1252 character it stands for (so "caf\xE9" is
// four characters, one glyph per byte). Valid means shortest form, no
// surrogates, at most U+10FFFF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vxp::text {

// Appends the characters of the first `count` bytes of `s` to `out`.
void decode_ansi(const char *s, int count, std::vector<uint32_t> &out);

// The same characters as UTF-8 (for fontconfig, which speaks nothing else).
std::string ansi_to_utf8(const char *s, int count);

// The character that one byte stands for in Windows-1252; the five bytes
// that code page leaves undefined stand for the C1 control of that value.
uint32_t cp1252(uint8_t byte);

}  // namespace vxp::text
