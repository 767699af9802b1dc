#pragma once
// Runs a program the way a test needs it: no shell, output captured, and never for longer than
// a time limit.

#include "support/TempDir.h"

#include <chrono>
#include <filesystem>
#include <memory>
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

// A program running in the background, for tests that act on it while it runs (a signal). It
// is killed when the object goes before it has ended.
class TChildProcess {
public:
    // Same arguments as RunProcess. With standardOutput (a terminal's device, say) the child
    // writes its standard output there, and Wait collects none.
    explicit TChildProcess(
        const std::vector<std::string>& arguments,
        const std::optional<std::vector<std::string>>& environment = std::nullopt,
        const std::optional<std::filesystem::path>& standardOutput = std::nullopt);
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    void Signal(int signalNumber) const;
    // Waits for the end (killing it after timeout) and collects its output.
    TProcessResult Wait(std::chrono::seconds timeout = std::chrono::seconds(60));

private:
    std::unique_ptr<TTempDir> FDirectory;
    int FPid = -1;
    bool FEnded = false;
};

// A program's output split at "\n" (a final line break starts no empty line).
std::vector<std::string> OutputLines(const std::string& output);

// arguments[0] is the program, looked up in PATH. environment is the child's whole environment
// ("NAME=value" lines); without it the child inherits ours. Standard input is /dev/null.
TProcessResult RunProcess(const std::vector<std::string>& arguments,
                          const std::optional<std::vector<std::string>>& environment = std::nullopt,
                          std::chrono::seconds timeout = std::chrono::seconds(60));

} // namespace ortelan::test
