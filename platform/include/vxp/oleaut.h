// Automation strings.
//
// A BSTR points at its data; the four bytes before the data hold the data's
// length in bytes and two zero bytes follow it. Strings made by
// SysAllocStringByteLen may hold any bytes, ANSI text included.
#pragma once

#include "vxp/types.h"

using OLECHAR = char16_t;
using BSTR = OLECHAR *;

// A string of `length` bytes copied from `bytes`, or left uninitialised when
// `bytes` is null; null when memory runs out.
BSTR SysAllocStringByteLen(LPCSTR bytes, UINT length) noexcept;
// Null is ignored.
void SysFreeString(BSTR string) noexcept;
UINT SysStringByteLen(BSTR string) noexcept;
