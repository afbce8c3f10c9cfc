#pragma once
// Runs one of the built programs as a player or a script would, for the tests of the tools.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessResult {
    int code = -1;  // the exit code, or 128 + the signal that ended it
    std::string out, err;
};

// Runs argv[0] with the arguments, input on its standard input; inChild runs in the new
// process just before the program starts (limits, signal dispositions).
ProcessResult RunProcess(const std::vector<std::string>& argv, const std::string& input = "",
                         const std::function<void()>& inChild = {});

// A fresh empty folder for one test, removed by the caller.
std::filesystem::path FreshFolder(const std::string& name);

// The screen driver's dumps in a program's output, one JSON line each, in order.
std::vector<std::string> ScreenDumps(const std::string& out);

bool Contains(const std::string& text, const std::string& part);

}  // namespace testing_support
