// The cost of hostile picture files: each file of under 1 MB that
// tests/hostile/make_hostile_files.py writes goes through the picture
// exports that read its kind, each call in a process of its own on a canvas
// of 4096 x 4096, and the call's time and the growth of the process's peak
// resident size during it are measured. The floor, measured in the same
// run, is one pass over the canvas: the whole canvas filled once.
//
//     hostile_bench [FOLDER] [--side N] [--jobs N]
//
// Without a folder the generator writes one into a temporary folder. Prints
// the floor, the costliest calls by time and by memory, and every call over
// 1 s or 256 MB, then exits with 1 when there is one.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "vartelix.h"

namespace fs = std::filesystem;

namespace {

struct Call {
    const char *ext, *name;
    std::function<void(const char *)> run;
};

const Call kFloor = {"", "floor", [](const char *) { ImageFillRect(0, 0, 1 << 16, 1 << 16, 0x123456); }};

const Call kCalls[] = {
    {".bmp", "ImageDrawBitmap", [](const char *f) { ImageDrawBitmap(f, 0, 0); }},
    {".bmp", "ImageBitmapFill", [](const char *f) {
         ImageBitmapFill(f);
         ImageFillRectEx(0, 0, 4096, 4096);
     }},
    {".bmp", "ImageLoadImageList", [](const char *f) {
         ImageLoadImageList(f, 16, 1, 0xFF000000u);
         ImageDrawImageList(0, 0, 0);
     }},
    {".ico", "ImageDrawIcon", [](const char *f) { ImageDrawIcon(f, 0, 0, 0, 0); }},
    {".emf", "ImageDrawEMF", [](const char *f) { ImageDrawEMF(f, 0, 0, 4096, 4096, 0); }},
    {".wmf", "ImageDrawWMF", [](const char *f) { ImageDrawWMF(f, 0, 0, 4096, 4096, 0); }},
};

struct Cost {
    std::string file, call;
    double seconds = 0;
    double peak_mb = 0;  // growth of the peak resident size during the call
    bool died = false;
};

long peak_kb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// A call under way in a child process, `call` on `file`, and its figures
// once it has ended.
struct Child {
    pid_t pid;
    int fd;
    Cost cost;
};

Child start(const std::string &file, const Call *call, int side) {
    Child ch{0, -1, Cost{file, call->name}};
    int pipe_fd[2];
    if (pipe(pipe_fd) != 0) std::exit(2);
    ch.pid = fork();
    if (ch.pid == 0) {
        close(pipe_fd[0]);
        BeginImage(side, side, 0xFFFFFF);
        const long before = peak_kb();
        const auto t0 = std::chrono::steady_clock::now();
        call->run(file.c_str());
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const double mb = double(peak_kb() - before) / 1024.0;
        EndImage(nullptr);
        double out[2] = {s, mb};
        _exit(write(pipe_fd[1], out, sizeof out) == sizeof out ? 0 : 3);
    }
    close(pipe_fd[1]);
    ch.fd = pipe_fd[0];
    return ch;
}

Cost finish(Child &ch) {
    double in[2] = {0, 0};
    const bool got = read(ch.fd, in, sizeof in) == sizeof in;
    close(ch.fd);
    int status = 0;
    waitpid(ch.pid, &status, 0);
    ch.cost.died = !got || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    ch.cost.seconds = in[0], ch.cost.peak_mb = in[1];
    return ch.cost;
}

double g_floor_seconds = 0;

void print(const Cost &c) {
    std::printf("  %-18s %9.4f s %7.0fx floor %8.1f MB%s  %s\n", c.call.c_str(), c.seconds,
                g_floor_seconds > 0 ? c.seconds / g_floor_seconds : 0.0, c.peak_mb, c.died ? " DIED" : "",
                fs::path(c.file).filename().c_str());
}

}  // namespace

int main(int argc, char **argv) {
    std::string folder;
    int side = 4096, jobs = 4;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--side") && i + 1 < argc) side = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--jobs") && i + 1 < argc) jobs = std::max(1, std::atoi(argv[++i]));
        else folder = argv[i];
    }
    if (folder.empty()) {
        char dir[] = "/tmp/vartelix-hostile-bench-XXXXXX";
        if (!mkdtemp(dir)) return 2;
        folder = dir;
        const std::string cmd = std::string("python3 '") + VARTELIX_SOURCE_DIR +
                                "/tests/hostile/make_hostile_files.py' '" + folder + "' >/dev/null";
        if (std::system(cmd.c_str()) != 0) return 2;
    }
    std::vector<std::pair<std::string, const Call *>> work;
    for (const auto &entry : fs::directory_iterator(folder)) {
        if (!entry.is_regular_file() || entry.file_size() >= (1u << 20)) continue;
        for (const Call &c : kCalls)
            if (entry.path().extension() == c.ext) work.emplace_back(entry.path().string(), &c);
    }
    std::sort(work.begin(), work.end());

    // The floor a few times, its median kept.
    std::vector<Cost> floors;
    for (int i = 0; i < 5; ++i) {
        Child ch = start("", &kFloor, side);
        floors.push_back(finish(ch));
    }
    std::sort(floors.begin(), floors.end(), [](auto &a, auto &b) { return a.seconds < b.seconds; });
    const Cost floor = floors[2];
    g_floor_seconds = floor.seconds;

    std::vector<Cost> costs;
    const auto t0 = std::chrono::steady_clock::now();
    for (size_t i = 0; i < work.size(); i += size_t(jobs)) {
        std::vector<Child> batch;
        for (size_t j = i; j < std::min(work.size(), i + size_t(jobs)); ++j)
            batch.push_back(start(work[j].first, work[j].second, side));
        for (Child &ch : batch) costs.push_back(finish(ch));
    }
    const double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();

    std::printf("hostile files: %zu calls on %zu-byte-or-smaller files, canvas %dx%d, %.1f s in all\n",
                costs.size(), size_t(1) << 20, side, side, total);
    std::printf("floor (one fill of the whole canvas):\n");
    print(floor);
    auto worst = [&](const char *what, auto key) {
        std::sort(costs.begin(), costs.end(), [&](auto &a, auto &b) { return key(a) > key(b); });
        std::printf("costliest by %s:\n", what);
        for (size_t i = 0; i < std::min<size_t>(8, costs.size()); ++i) print(costs[i]);
    };
    worst("time", [](const Cost &c) { return c.seconds; });
    worst("memory", [](const Cost &c) { return c.peak_mb; });
    size_t over = 0;
    for (const Cost &c : costs)
        if (c.died || c.seconds > 1.0 || c.peak_mb > 256.0) {
            if (over++ == 0) std::printf("over 1 s or 256 MB:\n");
            print(c);
        }
    std::printf("%zu calls over 1 s or 256 MB\n", over);
    return over ? 1 : 0;
}
