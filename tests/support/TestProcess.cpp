#include "support/TestProcess.h"

#include "support/TempDir.h"

#include <fcntl.h>
#include <fstream>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace ortelan::test {

namespace {

// posix_spawn wants mutable, null-terminated arrays of C strings.
std::vector<char*> CStringArray(std::vector<std::string>& texts) {
    std::vector<char*> array;
    array.reserve(texts.size() + 1);
    for (std::string& text : texts) {
        array.push_back(text.data());
    }
    array.push_back(nullptr);
    return array;
}

class TSpawnFileActions {
public:
    TSpawnFileActions() { posix_spawn_file_actions_init(&FActions); }
    ~TSpawnFileActions() { posix_spawn_file_actions_destroy(&FActions); }
    TSpawnFileActions(const TSpawnFileActions&) = delete;
    TSpawnFileActions& operator=(const TSpawnFileActions&) = delete;

    void Open(int fd, const std::string& path, int flags) {
        posix_spawn_file_actions_addopen(&FActions, fd, path.c_str(), flags, 0600);
    }
    const posix_spawn_file_actions_t* Get() const { return &FActions; }

private:
    posix_spawn_file_actions_t FActions{};
};

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

int WaitWithin(pid_t child, std::chrono::seconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (WIFEXITED(status)) {
        return WEXITSTATUS(status);
    }
    return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
}

} // namespace

TChildProcess::TChildProcess(const std::vector<std::string>& arguments,
                             const std::optional<std::vector<std::string>>& environment,
                             const std::optional<std::filesystem::path>& standardOutput)
    : FDirectory(std::make_unique<TTempDir>()) {
    TSpawnFileActions actions;
    actions.Open(STDIN_FILENO, "/dev/null", O_RDONLY);
    if (standardOutput) {
        actions.Open(STDOUT_FILENO, standardOutput->string(), O_WRONLY | O_NOCTTY);
    } else {
        actions.Open(STDOUT_FILENO, (FDirectory->Path() / "out").string(),
                     O_WRONLY | O_CREAT | O_TRUNC);
    }
    actions.Open(STDERR_FILENO, (FDirectory->Path() / "err").string(),
                 O_WRONLY | O_CREAT | O_TRUNC);

    std::vector<std::string> argumentCopy = arguments;
    std::vector<std::string> environmentCopy = environment.value_or(std::vector<std::string>{});
    const std::vector<char*> argv = CStringArray(argumentCopy);
    const std::vector<char*> envp = CStringArray(environmentCopy);

    pid_t child = 0;
    const int failed = posix_spawnp(&child, argv[0], actions.Get(), nullptr, argv.data(),
                                    environment ? envp.data() : environ);
    if (failed != 0) {
        throw std::runtime_error("Cannot start " + arguments.at(0));
    }
    FPid = child;
}

TChildProcess::~TChildProcess() {
    if (!FEnded && FPid > 0) {
        kill(FPid, SIGKILL);
        int status = 0;
        waitpid(FPid, &status, 0);
    }
}

void TChildProcess::Signal(int signalNumber) const {
    if (!FEnded && FPid > 0) {
        kill(FPid, signalNumber);
    }
}

TProcessResult TChildProcess::Wait(std::chrono::seconds timeout) {
    TProcessResult result;
    result.ExitStatus = WaitWithin(FPid, timeout);
    FEnded = true;
    result.Out = ReadFile(FDirectory->Path() / "out");
    result.Err = ReadFile(FDirectory->Path() / "err");
    return result;
}

TProcessResult RunProcess(const std::vector<std::string>& arguments,
                          const std::optional<std::vector<std::string>>& environment,
                          std::chrono::seconds timeout) {
    TChildProcess child(arguments, environment);
    return child.Wait(timeout);
}

std::vector<std::string> OutputLines(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace ortelan::test
