// The English-to-Japanese translator's start as a user meets it: a whole process of the
// developers' translator over the built grammar, transfer rules and default dictionary, from
// its start to its exit, on no input (what every start loads and derives) and on one short
// message (with what the first sentence makes on its way: the dictionary's lookup index and
// the rewriting rules). Wall time counts; the goal is 50 ms to the first translated sentence.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

extern char** environ;

namespace {

// Runs the translator with standard input from the file and its output thrown away; false
// when it could not be started or did not exit with 0.
bool RunTranslator(const std::filesystem::path& input) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    char program[] = ZT_TRANSLATE_TOOL;
    char lines[] = "--lines";
    char* argv[] = {program, lines, nullptr};
    pid_t pid = 0;
    const int started = posix_spawn(&pid, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return false;
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StartTranslator(benchmark::State& state, const char* text) {
    char name[] = "/tmp/zt-start-bench-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) {
        state.SkipWithError("no scratch file");
        return;
    }
    const std::string line = text;
    const bool written = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    close(fd);
    for (auto _ : state) {
        if (!written || !RunTranslator(name)) {
            state.SkipWithError("the translator did not run");
            break;
        }
    }
    std::remove(name);
}

void BM_TranslatorStartsOnNoInput(benchmark::State& state) { StartTranslator(state, ""); }
void BM_TranslatorTranslatesItsFirstMessage(benchmark::State& state) {
    StartTranslator(state, "File not found.\n");
}

}  // namespace

BENCHMARK(BM_TranslatorStartsOnNoInput)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TranslatorTranslatesItsFirstMessage)->Unit(benchmark::kMillisecond)->UseRealTime();
