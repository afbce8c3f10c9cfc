/*
 * Runs a program in a child process and collects its exit code and output. RunProcess passes the
 * standard streams through files in a fresh folder, waits for the child, reads the files back and
 * deletes the folder; ScreenDumps and Contains then search the captured text.
 */
#include "tests/support/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fstream>
#include <random>
#include <sstream>

namespace testing_support {

namespace fs = std::filesystem;

namespace {
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

fs::path FreshFolder(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / (name + "-" + std::to_string(std::random_device()()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input,
                         const std::function<void()>& inChild) {
    const fs::path io = FreshFolder("process");
    // The temporary stream closes at the end of this statement, so the input is on disk before the
    // fork. With files instead of pipes, a child that prints a lot cannot block while the parent
    // waits.
    std::ofstream(io / "in", std::ios::binary) << input;
    const pid_t child = fork();
    if (child == 0) {
        if (inChild) inChild();
        const int in = open((io / "in").c_str(), O_RDONLY);
        const int out = open((io / "out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open((io / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        // Reached only when execv fails; _exit skips the exit handlers and buffered output copied
        // from the test process.
        _exit(127);
    }
    ProcessResult result;
    int status = 0;
    // If fork or waitpid fails, code stays -1. A child killed by signal 9 gives 137.
    if (child > 0 && waitpid(child, &status, 0) == child)
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = ReadAll(io / "out");
    result.err = ReadAll(io / "err");
    fs::remove_all(io);
    return result;
}

std::vector<std::string> ScreenDumps(const std::string& out) {
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("{\"screen\"")) lines.push_back(line);
    return lines;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

}  // namespace testing_support
