/*
 * Decides whether a path may go on to a picture loader or be written to. Both gates refuse a null
 * or empty name, and on Windows they test its spelling before asking the file system about it. The
 * read gate then opens the file and has `sound` load it whole and pass the bytes to the check for
 * its picture kind. Elsewhere a non-empty name is enough.
 */
#include "pictures/file_gate.h"

#include <cctype>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "pictures/file_checks.h"

#include "vxp/platform.h"

namespace vartelix::pictures {

bool is_device_name(const char *name) {
    if (!name) return false;
    const char *base = name;
    for (const char *p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':') base = p + 1;
    // The name before the first dot, without the spaces and dots after it.
    std::string stem;
    // For "dir/aux .bmp" this gives "AUX ", trimmed below to "AUX". The cast keeps toupper defined
    // for bytes above 127 where char is signed.
    for (const char *p = base; *p && *p != '.'; ++p) stem.push_back(char(std::toupper(static_cast<unsigned char>(*p))));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (const char *device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (stem == device) return true;
    // The exact length keeps "COM10" an ordinary name and makes stem[3] valid.
    return stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
           std::isdigit(static_cast<unsigned char>(stem[3]));
}

#ifdef _WIN32
namespace {

// The device namespaces name devices, pipes and volumes, never a file.
bool device_path(const char *name) {
    return std::strncmp(name, "\\\\.\\", 4) == 0 || std::strncmp(name, "\\\\?\\", 4) == 0 ||
           std::strncmp(name, "//./", 4) == 0 || std::strncmp(name, "//?/", 4) == 0;
}

}  // namespace
#endif

bool writable_file_name(const char *name) {
    if (!name || !*name) return false;
#ifdef _WIN32
    if (is_device_name(name) || device_path(name)) return false;
    const DWORD attributes = GetFileAttributesA(name);
    // A missing file passes, so new ones can be created. The invalid value has every bit set, the
    // directory bit too, so it must be compared first.
    return attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
    return true;
#endif
}

#ifdef _WIN32
namespace {

// The largest file the checks read: no picture a host draws comes near.
constexpr DWORD kLargestFile = DWORD(256) << 20;

bool sound(HANDLE file, PictureKind kind) {
    DWORD high = 0;
    const DWORD size = GetFileSize(file, &high);
    // Without the high half, a file of 4 GiB and 10 bytes would count as 10 bytes.
    if (size == INVALID_FILE_SIZE || high != 0 || size > kLargestFile) return false;
    std::vector<uint8_t> bytes;
    // Caught here so that the caller still reaches its CloseHandle.
    try {
        bytes.resize(size);
    } catch (const std::bad_alloc &) {
        return false;
    }
    DWORD got = 0;
    // An empty file skips the read, and each check refuses zero bytes.
    if (size && (!ReadFile(file, bytes.data(), size, &got, nullptr) || got != size)) return false;
    switch (kind) {
        case PictureKind::Bitmap: return bmp_file_sound(bytes.data(), bytes.size());
        case PictureKind::Icon: return icon_file_sound(bytes.data(), bytes.size());
        case PictureKind::Emf: return emf_file_sound(bytes.data(), bytes.size());
        case PictureKind::Wmf: return wmf_file_sound(bytes.data(), bytes.size());
    }
    return false;
}

}  // namespace
#endif

bool readable_picture_file(const char *name, PictureKind kind) {
    if (!name || !*name) return false;
#ifdef _WIN32
    if (is_device_name(name) || device_path(name)) return false;
    const DWORD attributes = GetFileAttributesA(name);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // The type is tested first, so a pipe or console is never read.
    const bool ok = GetFileType(file) == FILE_TYPE_DISK && sound(file, kind);
    CloseHandle(file);
    return ok;
#else
    return true;
#endif
}

}  // namespace vartelix::pictures
