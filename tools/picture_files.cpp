/*
 * Tells whether a call wrote its picture file, by planting a modification time on an existing file
 * beforehand and looking for it afterwards. A watch is built before the call, then written() is
 * asked once: a false answer puts the old times back, so the mark is gone for a second. After a
 * false answer, reason() looks at the path and its folder for a cause.
 */
#include "picture_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace vartelix_run {
namespace {

constexpr long kMarkNsec = 1;  // 1970-01-01 00:00:00.000000001, which no write gives

}  // namespace

WriteWatch::WriteWatch(const std::string &path) : path_(path) {
    struct stat st;
    if (stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
    existed_ = true;
    old_sec_ = st.st_mtim.tv_sec;
    old_nsec_ = st.st_mtim.tv_nsec;
    old_asec_ = st.st_atim.tv_sec;
    old_ansec_ = st.st_atim.tv_nsec;
    const timespec times[2] = {st.st_atim, {0, kMarkNsec}};
    // Without the mark the watch falls back to mere existence: written() then answers true for a
    // regular file at the path.
    if (utimensat(AT_FDCWD, path_.c_str(), times, 0) != 0) existed_ = false;
}

bool WriteWatch::written() {
    struct stat st;
    if (stat(path_.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (!existed_) return true;
    if (st.st_mtim.tv_sec != 0 || st.st_mtim.tv_nsec != kMarkNsec) return true;
    const timespec times[2] = {{time_t(old_asec_), long(old_ansec_)},
                               {time_t(old_sec_), long(old_nsec_)}};
    utimensat(AT_FDCWD, path_.c_str(), times, 0);
    return false;
}

std::string WriteWatch::reason() const {
    struct stat st;
    if (stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return "it is a folder";
    size_t slash = path_.rfind('/');
    // "out/a.bmp" gives "out", a bare "a.bmp" gives ".", and "/a.bmp" keeps its one slash and
    // gives "/".
    std::string folder = slash == std::string::npos ? "." : path_.substr(0, slash ? slash : 1);
    if (stat(folder.c_str(), &st) != 0) return "its folder " + folder + " does not exist";
    if (!S_ISDIR(st.st_mode)) return folder + " is not a folder";
    return "";
}

std::string png_name(const std::string &bmp_path) {
    size_t slash = bmp_path.rfind('/');
    size_t dot = bmp_path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash) &&
        strcasecmp(bmp_path.c_str() + dot, ".bmp") == 0)
        return bmp_path.substr(0, dot) + ".png";
    return bmp_path + ".png";
}

}  // namespace vartelix_run
