// Replays saved inputs through the reader fuzzers' targets:
//
//     reader_replay --bmp FILE_OR_FOLDER... --ico FILE_OR_FOLDER...
//
// Each file is one input; a folder stands for the files in it. A crash, a
// sanitizer report or a leaked object ends the run with a failure.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "reader_targets.h"

namespace fs = std::filesystem;

int main(int argc, char **argv) {
    void (*run)(const uint8_t *, size_t) = nullptr;
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--bmp")) { run = vartelix_fuzz::run_bmp; continue; }
        if (!std::strcmp(argv[i], "--ico")) { run = vartelix_fuzz::run_ico; continue; }
        if (!run) {
            std::fprintf(stderr, "usage: %s --bmp|--ico FILE_OR_FOLDER...\n", argv[0]);
            return 2;
        }
        std::vector<fs::path> files;
        if (fs::is_directory(argv[i])) {
            for (const auto &e : fs::directory_iterator(argv[i]))
                if (e.is_regular_file()) files.push_back(e.path());
        } else {
            files.emplace_back(argv[i]);
        }
        for (const auto &f : files) {
            std::ifstream in(f, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read %s\n", f.c_str());
                return 1;
            }
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
            run(bytes.data(), bytes.size());
            ++count;
        }
    }
    std::printf("%d inputs replayed\n", count);
    return 0;
}
