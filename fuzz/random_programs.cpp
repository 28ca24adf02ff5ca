// Runs seeded random call programs, or replays the program files given on
// the command line (inputs a fuzzer saved). With the sanitizers on, a fault
// any program provokes stops the run with its report.
//
//   random_programs [--seed N] [--count N] [FILE...]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "call_program.h"

int main(int argc, char **argv) {
    unsigned long seed = 1, count = 500;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) seed = std::strtoul(argv[++i], nullptr, 0);
        else if (!std::strcmp(argv[i], "--count") && i + 1 < argc) count = std::strtoul(argv[++i], nullptr, 0);
        else files.push_back(argv[i]);
    }
    char dir[] = "/tmp/vartelix-programs-XXXXXX";
    if (!mkdtemp(dir)) {
        std::perror("mkdtemp");
        return 2;
    }
    const vartelix::fuzz::ProgramLimits limits;
    if (!files.empty()) {
        for (const std::string &f : files) {
            std::ifstream in(f, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "%s: cannot be read\n", f.c_str());
                rmdir(dir);
                return 2;
            }
            std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            std::printf("%s: %zu bytes\n", f.c_str(), bytes.size());
            vartelix::fuzz::run_call_program(bytes.data(), bytes.size(), limits, dir);
        }
    } else {
        std::mt19937_64 rng(seed);
        std::vector<uint8_t> bytes;
        for (unsigned long n = 0; n < count; ++n) {
            bytes.resize(64 + rng() % 960);
            for (uint8_t &b : bytes) b = uint8_t(rng());
            vartelix::fuzz::run_call_program(bytes.data(), bytes.size(), limits, dir);
        }
        std::printf("%lu programs from seed %lu\n", count, seed);
    }
    for (const char *name : {"canvas.bmp", "swatch.bmp", "picture"}) unlink((std::string(dir) + "/" + name).c_str());
    rmdir(dir);
    return 0;
}
