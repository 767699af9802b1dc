#pragma once
// Runs a program the way a test needs it: no shell, output captured, and never for longer than
// a time limit.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ortelan::test {

struct TProcessResult {
    // The exit status; 128 + the signal number when a signal ended it; -1 when it was killed for
    // running too long.
    int ExitStatus = -1;
    std::string Out;
    std::string Err;
};

// arguments[0] is the program, looked up in PATH. environment is the child's whole environment
// ("NAME=value" lines); without it the child inherits ours. Standard input is /dev/null.
TProcessResult RunProcess(const std::vector<std::string>& arguments,
                          const std::optional<std::vector<std::string>>& environment = std::nullopt,
                          std::chrono::seconds timeout = std::chrono::seconds(60));

} // namespace ortelan::test
