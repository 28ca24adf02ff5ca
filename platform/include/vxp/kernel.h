// File, memory and ANSI string calls of the kernel.
//
// Files are real files of the host system, opened by ANSI path (the bytes are
// passed through unchanged). A null path is a file that cannot be opened.
#pragma once

#include "vxp/types.h"

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
constexpr DWORD FILE_SHARE_READ = 1;
constexpr DWORD FILE_SHARE_WRITE = 2;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

struct SECURITY_ATTRIBUTES;

HANDLE CreateFileA(LPCSTR file_name, DWORD access, DWORD share_mode, SECURITY_ATTRIBUTES *security,
                   DWORD creation, DWORD flags, HANDLE template_file) noexcept;
BOOL ReadFile(HANDLE file, void *buffer, DWORD to_read, DWORD *read, void *overlapped) noexcept;
BOOL WriteFile(HANDLE file, const void *buffer, DWORD to_write, DWORD *written, void *overlapped) noexcept;
DWORD SetFilePointer(HANDLE file, LONG distance, LONG *distance_high, DWORD method) noexcept;
DWORD GetFileSize(HANDLE file, DWORD *size_high) noexcept;
BOOL CloseHandle(HANDLE object) noexcept;

constexpr UINT LMEM_FIXED = 0x0000;
constexpr UINT LMEM_ZEROINIT = 0x0040;
constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;
constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Fixed blocks only: the handle is the block's address.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) noexcept;
HLOCAL LocalFree(HLOCAL block) noexcept;
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) noexcept;
HGLOBAL GlobalFree(HGLOBAL block) noexcept;

// ANSI strings. A null string reads as empty; a null destination is left alone.
int lstrlenA(LPCSTR s) noexcept;
LPSTR lstrcpyA(LPSTR dst, LPCSTR src) noexcept;
LPSTR lstrcpynA(LPSTR dst, LPCSTR src, int max_count) noexcept;
int lstrcmpA(LPCSTR a, LPCSTR b) noexcept;
int lstrcmpiA(LPCSTR a, LPCSTR b) noexcept;
