// The one way the platform opens and reads a file.
//
// Only a plain file is opened: a regular file, after following links, on a
// file system that stores files. A FIFO, a device, a folder, a socket or a
// file of /proc or /sys fails at once, as a missing file does, so nothing
// waits on a writer that never comes or reads a stream without end. The file
// is measured once when opened, and every read is bounded by that size: a
// header's size fields can ask for no more than the file holds.
#pragma once

#include <cstdint>
#include <vector>

namespace vxp::codecs {

// Whether the open file `fd` is a plain file.
bool is_plain_file(int fd);

// Opens `path` with the flags of open(2) when it is a plain file or, with
// O_CREAT, a new one; -1 otherwise. Nothing that is not a plain file is
// opened in a way that can block or take it as a terminal.
int open_plain_file(const char *path, int flags, unsigned mode = 0666);

class InputFile {
public:
    InputFile() = default;
    InputFile(const InputFile &) = delete;
    InputFile &operator=(const InputFile &) = delete;
    ~InputFile();

    // False when `path` is no plain file or cannot be opened for reading.
    bool open(const char *path);
    uint64_t size() const { return size_; }

    // Appends `count` bytes from `offset` to `out`; false (and `out` as it
    // was) when the file holds fewer, a read fails or memory runs out.
    bool read(uint64_t offset, uint64_t count, std::vector<uint8_t> &out);
    // Writes `count` bytes from `offset` to `out`; false when the file holds
    // fewer or a read fails.
    bool read_into(uint64_t offset, uint64_t count, uint8_t *out);
    // Appends what is left from `offset` up to `limit` bytes of the file.
    bool read_up_to(uint64_t offset, uint64_t limit, std::vector<uint8_t> &out);

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

}  // namespace vxp::codecs
