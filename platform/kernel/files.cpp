// Files: real files of the host system behind 32-bit handles. Only plain
// files are opened (codecs/input_file.h): a name of anything else fails as a
// missing file does.
//
// Sharing is enforced among the files this process opened through these
// calls: a file opened with share mode 0 cannot be opened again until it is
// closed, as on the real platform.
//
// Writes are gathered in a buffer of up to 1 MiB per file and reach the file
// when it fills, before any read, seek or size query, and at CloseHandle, as
// the real platform's file cache writes behind its callers. Small writes
// (a BMP file's rows go in pieces of 65535 bytes) then cost no system call
// each. A failure of a deferred write is reported by the call that flushes it.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <new>
#include <vector>

#include "codecs/input_file.h"
#include "trace/trace.h"
#include "vxp/kernel.h"

namespace {

struct OpenFile {
    int fd;
    DWORD access;
    DWORD share;
    dev_t dev;
    ino_t ino;
    std::vector<char> pending;  // written by the caller, not yet by the system
};

constexpr size_t kWriteBehind = size_t(1) << 20;

bool write_all(int fd, const char *p, size_t n) {
    while (n > 0) {
        ssize_t w = write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

bool flush(OpenFile &f) {
    if (f.pending.empty()) return true;
    bool ok = write_all(f.fd, f.pending.data(), f.pending.size());
    f.pending.clear();
    return ok;
}

// Room for the whole write-behind buffer, so adding to it never allocates;
// false when there is no memory for it, and the writes go straight through.
bool reserve_write_behind(OpenFile &f) {
    if (f.pending.capacity() >= kWriteBehind) return true;
    try {
        f.pending.reserve(kWriteBehind);
        return true;
    } catch (const std::bad_alloc &) {
        return false;
    }
}

struct FileTable {
    std::map<HANDLE, OpenFile> files;
    HANDLE next = 0x100;
};

FileTable &files() {
    static FileTable t;
    return t;
}

OpenFile *find(HANDLE h) {
    auto it = files().files.find(h);
    return it == files().files.end() ? nullptr : &it->second;
}

// Before the file is read or measured through one handle, what every handle
// of the same file has written must be in it, as in the platform's one cache.
bool flush_file(OpenFile &f) {
    bool ok = flush(f);
    for (auto &[h, other] : files().files)
        if (&other != &f && other.dev == f.dev && other.ino == f.ino) ok = flush(other) && ok;
    return ok;
}

bool sharing_allows(const struct stat &st, DWORD access, DWORD share) {
    for (auto &[h, f] : files().files) {
        if (f.dev != st.st_dev || f.ino != st.st_ino) continue;
        // Each side must share what the other one asks for.
        if ((access & GENERIC_READ) && !(f.share & FILE_SHARE_READ)) return false;
        if ((access & GENERIC_WRITE) && !(f.share & FILE_SHARE_WRITE)) return false;
        if ((f.access & GENERIC_READ) && !(share & FILE_SHARE_READ)) return false;
        if ((f.access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) return false;
    }
    return true;
}

}  // namespace

static HANDLE CreateFileA_body(LPCSTR file_name, DWORD access, DWORD share_mode, SECURITY_ATTRIBUTES *,
                   DWORD creation, DWORD, HANDLE) {
    if (!file_name || !*file_name)
        return INVALID_HANDLE_VALUE;
    int flags = 0;
    bool reads = access & GENERIC_READ, writes = access & GENERIC_WRITE;
    flags |= reads && writes ? O_RDWR : writes ? O_WRONLY : O_RDONLY;
    switch (creation) {
        case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
        case CREATE_ALWAYS: flags |= O_CREAT; break;
        case OPEN_EXISTING: break;
        case OPEN_ALWAYS: flags |= O_CREAT; break;
        case TRUNCATE_EXISTING:
            if (!writes) return INVALID_HANDLE_VALUE;
            break;
        default: return INVALID_HANDLE_VALUE;
    }
    // Only plain files are files here: a folder, FIFO, device or /proc file
    // is refused before anything is opened, created or cut, as a missing one.
    struct stat st {};
    if (stat(file_name, &st) == 0) {
        if (!S_ISREG(st.st_mode)) return INVALID_HANDLE_VALUE;
        if (!sharing_allows(st, access, share_mode)) return INVALID_HANDLE_VALUE;
    }
    int fd = vxp::codecs::open_plain_file(file_name, flags);
    if (fd < 0) return INVALID_HANDLE_VALUE;
    if (fstat(fd, &st) != 0 || !sharing_allows(st, access, share_mode)) {
        close(fd);
        return INVALID_HANDLE_VALUE;
    }
    // The file is cut only once the sharing test has passed.
    if ((creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING) && ftruncate(fd, 0) != 0) {
        close(fd);
        return INVALID_HANDLE_VALUE;
    }
    FileTable &t = files();
    HANDLE h = t.next;
    t.next += 4;
    if (t.next == INVALID_HANDLE_VALUE || t.next < 0x100) t.next = 0x100;
    try {
        t.files[h] = OpenFile{fd, access, share_mode, st.st_dev, st.st_ino, {}};
    } catch (const std::bad_alloc &) {
        close(fd);
        return INVALID_HANDLE_VALUE;
    }
    return h;
}

HANDLE CreateFileA(LPCSTR file_name, DWORD access, DWORD share_mode, SECURITY_ATTRIBUTES * arg4, DWORD creation, DWORD arg6, HANDLE arg7) noexcept {
    return vxp::trace::enter("CreateFileA", HANDLE(INVALID_HANDLE_VALUE),
        [&] { return CreateFileA_body(file_name, access, share_mode, arg4, creation, arg6, arg7); },
        access, share_mode, creation);
}

static BOOL ReadFile_body(HANDLE file, void *buffer, DWORD to_read, DWORD *read_count, void *) {
    if (read_count) *read_count = 0;
    OpenFile *f = find(file);
    if (!f || !(f->access & GENERIC_READ) || (!buffer && to_read) || !flush_file(*f))
        return FALSE;
    DWORD done = 0;
    auto *p = static_cast<char *>(buffer);
    while (done < to_read) {
        ssize_t n = read(f->fd, p + done, to_read - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FALSE;
        if (n == 0) break;
        done += DWORD(n);
    }
    if (read_count) *read_count = done;
    return TRUE;
}

BOOL ReadFile(HANDLE file, void *buffer, DWORD to_read, DWORD *read_count, void * arg5) noexcept {
    return vxp::trace::enter("ReadFile", [&] { if (read_count) *read_count = 0; return BOOL(FALSE); },
        [&] { return ReadFile_body(file, buffer, to_read, read_count, arg5); }, file, to_read);
}

static BOOL WriteFile_body(HANDLE file, const void *buffer, DWORD to_write, DWORD *written, void *) {
    if (written) *written = 0;
    OpenFile *f = find(file);
    if (!f || !(f->access & GENERIC_WRITE) || (!buffer && to_write))
        return FALSE;
    auto *p = static_cast<const char *>(buffer);
    if (f->pending.size() + to_write > kWriteBehind && !flush(*f)) return FALSE;
    if (to_write >= kWriteBehind || !reserve_write_behind(*f)) {
        if (!flush(*f) || !write_all(f->fd, p, to_write)) return FALSE;
    } else {
        f->pending.insert(f->pending.end(), p, p + to_write);
    }
    if (written) *written = to_write;
    return TRUE;
}

BOOL WriteFile(HANDLE file, const void *buffer, DWORD to_write, DWORD *written, void * arg5) noexcept {
    return vxp::trace::enter("WriteFile", [&] { if (written) *written = 0; return BOOL(FALSE); },
        [&] { return WriteFile_body(file, buffer, to_write, written, arg5); }, file, to_write);
}

static DWORD SetFilePointer_body(HANDLE file, LONG distance, LONG *distance_high, DWORD method) {
    OpenFile *f = find(file);
    if (!f || method > FILE_END || !flush_file(*f)) return INVALID_SET_FILE_POINTER;
    long long offset = distance_high ? (static_cast<long long>(*distance_high) << 32) |
                                           static_cast<uint32_t>(distance)
                                     : distance;
    int whence = method == FILE_BEGIN ? SEEK_SET : method == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    off_t at = lseek(f->fd, off_t(offset), whence);
    if (at < 0) return INVALID_SET_FILE_POINTER;
    if (distance_high) *distance_high = LONG(static_cast<long long>(at) >> 32);
    return DWORD(static_cast<unsigned long long>(at) & 0xFFFFFFFFu);
}

DWORD SetFilePointer(HANDLE file, LONG distance, LONG *distance_high, DWORD method) noexcept {
    return vxp::trace::enter("SetFilePointer", DWORD(INVALID_SET_FILE_POINTER),
        [&] { return SetFilePointer_body(file, distance, distance_high, method); }, file, distance, method);
}

static DWORD GetFileSize_body(HANDLE file, DWORD *size_high) {
    OpenFile *f = find(file);
    struct stat st {};
    if (!f || !flush_file(*f) || fstat(f->fd, &st) != 0) return INVALID_FILE_SIZE;
    if (size_high) *size_high = DWORD(static_cast<unsigned long long>(st.st_size) >> 32);
    return DWORD(static_cast<unsigned long long>(st.st_size) & 0xFFFFFFFFu);
}

DWORD GetFileSize(HANDLE file, DWORD *size_high) noexcept {
    return vxp::trace::enter("GetFileSize", DWORD(INVALID_FILE_SIZE),
        [&] { return GetFileSize_body(file, size_high); }, file);
}

static BOOL CloseHandle_body(HANDLE object) {
    auto it = files().files.find(object);
    if (it == files().files.end()) return FALSE;
    bool flushed = flush(it->second);
    bool closed = close(it->second.fd) == 0;
    files().files.erase(it);
    return flushed && closed;
}

BOOL CloseHandle(HANDLE object) noexcept {
    return vxp::trace::enter("CloseHandle", BOOL(FALSE), [&] { return CloseHandle_body(object); }, object);
}
