// The host's file checks around EndImage on Windows: the same watch as on
// other systems, on the file times of the Windows calls.
#include <windows.h>

#include <cstring>

#include "picture_files.h"

namespace vartelix_run {
namespace {

// 1601-01-01 00:00:00.0000001, which no write gives.
constexpr FILETIME kMark = {1, 0};

bool is_separator(char c) { return c == '/' || c == '\\'; }

// Asks for access to the attributes alone, which is enough for the file times, and shares reading,
// writing and deleting, so the handle does not stand in the way of others. OPEN_EXISTING keeps it
// from creating a missing file.
HANDLE open_times(const std::string &path) {
    return CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES,
                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool is_file(const std::string &path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// The old times are kept in the watch's fields as the halves of each FILETIME.
WriteWatch::WriteWatch(const std::string &path) : path_(path) {
    if (!is_file(path_)) return;
    HANDLE h = open_times(path_);
    if (h == INVALID_HANDLE_VALUE) return;
    FILETIME access, write;
    // The access time is read first and written back with the mark; the null leaves the creation
    // time alone. existed_ is set only once the mark is in place, as written() looks for it.
    if (GetFileTime(h, nullptr, &access, &write) && SetFileTime(h, nullptr, &access, &kMark)) {
        existed_ = true;
        old_sec_ = write.dwLowDateTime;
        old_nsec_ = write.dwHighDateTime;
        old_asec_ = access.dwLowDateTime;
        old_ansec_ = access.dwHighDateTime;
    }
    CloseHandle(h);
}

bool WriteWatch::written() {
    if (!is_file(path_)) return false;
    if (!existed_) return true;
    HANDLE h = open_times(path_);
    // A file that cannot be opened, or whose time cannot be read below, cannot show the mark and
    // counts as written.
    if (h == INVALID_HANDLE_VALUE) return true;
    FILETIME write;
    bool marked = GetFileTime(h, nullptr, nullptr, &write) &&
                  write.dwLowDateTime == kMark.dwLowDateTime &&
                  write.dwHighDateTime == kMark.dwHighDateTime;
    // Restoring the times takes the mark away, so a second call would answer true.
    if (marked) {
        const FILETIME old_write = {DWORD(old_sec_), DWORD(old_nsec_)};
        const FILETIME old_access = {DWORD(old_asec_), DWORD(old_ansec_)};
        SetFileTime(h, nullptr, &old_access, &old_write);
    }
    CloseHandle(h);
    return !marked;
}

std::string WriteWatch::reason() const {
    DWORD a = GetFileAttributesA(path_.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) return "it is a folder";
    // Stops one past the last separator: 4 for "out\a.bmp", 0 for a bare name, which leaves no
    // folder to look up.
    size_t slash = path_.size();
    while (slash > 0 && !is_separator(path_[slash - 1])) --slash;
    if (slash == 0) return "";
    std::string folder = path_.substr(0, slash > 1 ? slash - 1 : slash);
    // "C:\a.bmp" is cut to "C:", which Windows takes as the current folder of that drive, so the
    // root's backslash is put back.
    if (folder.size() == 2 && folder[1] == ':') folder += '\\';
    a = GetFileAttributesA(folder.c_str());
    if (a == INVALID_FILE_ATTRIBUTES) return "its folder " + folder + " does not exist";
    if (!(a & FILE_ATTRIBUTE_DIRECTORY)) return folder + " is not a folder";
    return "";
}

std::string png_name(const std::string &bmp_path) {
    size_t dot = bmp_path.rfind('.');
    bool in_name = dot != std::string::npos;
    for (size_t i = in_name ? dot : bmp_path.size(); i < bmp_path.size(); ++i)
        if (is_separator(bmp_path[i])) in_name = false;
    if (in_name && _stricmp(bmp_path.c_str() + dot, ".bmp") == 0)
        return bmp_path.substr(0, dot) + ".png";
    return bmp_path + ".png";
}

}  // namespace vartelix_run
