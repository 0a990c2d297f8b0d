// The reference Japanese analyser (mecab with its IPA dictionary) for tests that
// check generated Japanese: tests skip when it is not installed.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace ej {

inline std::optional<std::string> FindReferenceAnalyser() {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const auto candidate = std::filesystem::path(folder) / "mecab";
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
    }
    return std::nullopt;
}

// Runs the analyser over the lines (UTF-8); one block of output lines per
// input line. The input goes through a file, so that a long output never
// waits for a reader that is still writing.
inline std::vector<std::string> AnalyseWithReference(const std::string& program,
                                                     const std::vector<std::string>& lines) {
    char inputName[] = "/tmp/zt-reference-analyser-XXXXXX";
    const int input = mkstemp(inputName);
    EXPECT_GE(input, 0);
    std::string text;
    for (const auto& line : lines) text += line + "\n";
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = write(input, text.data() + written, text.size() - written);
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    lseek(input, 0, SEEK_SET);
    unlink(inputName);
    int output[2];
    EXPECT_EQ(pipe2(output, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input, 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(input);
    close(output[1]);
    EXPECT_EQ(spawned, 0);
    std::string result;
    char buffer[4096];
    for (ssize_t n; (n = read(output[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
    close(output[0]);
    int status = 0;
    if (spawned == 0) waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::vector<std::string> blocks(1);
    std::istringstream out(result);
    for (std::string line; std::getline(out, line);) {
        if (line == "EOS") {
            blocks.emplace_back();
        } else {
            blocks.back() += line + "\n";
        }
    }
    blocks.pop_back();
    return blocks;
}

}  // namespace ej
