// Cold text: each round starts a fresh cold_text_probe process and takes the
// time it reports for its first 2,000 strings (fontconfig's set-up and the
// first glyphs included), for vartelix and for Cairo in turn. The goal is
// vartelix's time at most Cairo's.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

extern char **environ;

namespace {

// Runs the probe for `who` and returns the milliseconds it printed, or a
// negative number when it failed.
double run_probe(const char *who) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char *argv[] = {const_cast<char *>(COLD_TEXT_PROBE), const_cast<char *>(who), nullptr};
    pid_t pid;
    int rc = posix_spawn(&pid, COLD_TEXT_PROBE, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buf[64];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0) out.append(buf, size_t(n));
    close(fds[0]);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::atof(out.c_str());
}

void ColdText(benchmark::State &state, const char *who) {
    for (auto _ : state) {
        double ms = run_probe(who);
        if (ms < 0) {
            state.SkipWithError("the probe failed");
            break;
        }
        state.SetIterationTime(ms / 1000.0);
    }
}
BENCHMARK_CAPTURE(ColdText, vartelix, "vartelix")->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ColdText, cairo, "cairo")->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
