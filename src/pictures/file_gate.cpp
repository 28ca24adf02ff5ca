#include "pictures/file_gate.h"

#include <cctype>
#include <cstring>
#include <string>

#include "vxp/platform.h"

namespace vartelix::pictures {

bool is_device_name(const char *name) {
    if (!name) return false;
    const char *base = name;
    for (const char *p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':') base = p + 1;
    // The name before the first dot, without the spaces and dots after it.
    std::string stem;
    for (const char *p = base; *p && *p != '.'; ++p) stem.push_back(char(std::toupper(static_cast<unsigned char>(*p))));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (const char *device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"})
        if (stem == device) return true;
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
    return attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY);
#else
    return true;
#endif
}

bool readable_picture_file(const char *name) {
    if (!name || !*name) return false;
#ifdef _WIN32
    if (is_device_name(name) || device_path(name)) return false;
    const DWORD attributes = GetFileAttributesA(name);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
    HANDLE file = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const bool disk = GetFileType(file) == FILE_TYPE_DISK;
    CloseHandle(file);
    return disk;
#else
    return true;
#endif
}

}  // namespace vartelix::pictures
