// Helpers shared by the C++ tests: scratch files and reading files back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vxtest {

// A fresh, empty folder for this test; removed with its files at the end of the test.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    std::string path(const std::string &name) const { return dir_ + "/" + name; }

private:
    std::string dir_;
};

std::vector<uint8_t> read_file(const std::string &path);
bool file_exists(const std::string &path);
void write_file(const std::string &path, const std::vector<uint8_t> &bytes);

uint32_t le32(const std::vector<uint8_t> &b, size_t at);
uint16_t le16(const std::vector<uint8_t> &b, size_t at);

// The folder holding the reference scenes and the corpora.
std::string shared_dir();

}  // namespace vxtest
