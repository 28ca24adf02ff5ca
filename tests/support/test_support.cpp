/*
 * Backs the tests with temporary folders, whole-file binary reads and writes, and little-endian
 * reads from the resulting bytes.
 */
#include "test_support.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <cstdlib>

namespace vxtest {

ScratchDir::ScratchDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vartelix-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so dir_ can only be copied afterwards.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = tmpl;
}

ScratchDir::~ScratchDir() {
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing out of the destructor.
    std::filesystem::remove_all(dir_, ec);
}

// A file that can't be opened gives an empty vector, just like an empty file.
std::vector<uint8_t> read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

bool file_exists(const std::string &path) { return std::filesystem::exists(path); }

void write_file(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// Bytes 78 56 34 12 give 0x12345678; at() throws if fewer than four remain.
uint32_t le32(const std::vector<uint8_t> &b, size_t at) {
    return uint32_t(b.at(at)) | uint32_t(b.at(at + 1)) << 8 | uint32_t(b.at(at + 2)) << 16 |
           uint32_t(b.at(at + 3)) << 24;
}
uint16_t le16(const std::vector<uint8_t> &b, size_t at) {
    return uint16_t(b.at(at) | b.at(at + 1) << 8);
}

std::string shared_dir() {
    if (const char *env = std::getenv("VARTELIX_SHARED_DIR")) return env;
    return VARTELIX_SHARED_DIR;
}

}  // namespace vxtest
