// ortelan-standin: the stand-in shops as a program, for trying Ortelan offline. Serves the
// fixture pages of every shop at the shops' real hosts and paths on loopback, over HTTP and
// HTTPS with a certificate authority made at start, until interrupted.
//
//   ortelan-standin [--sites FILE] [--env-file FILE]
//
// Prints the two variables that point Ortelan at it; --env-file also writes them to FILE as
// "NAME=value" lines (written last, so its presence means the servers are up).

#include "support/StandInSites.h"

#include <csignal>
#include <fstream>
#include <iostream>
#include <string_view>

namespace {

using namespace ortelan::test;

struct TOptions {
    std::filesystem::path Sites = StandInSitesPath();
    std::filesystem::path EnvFile;
};

bool ParseOptions(int argc, char** argv, TOptions& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--sites" && i + 1 < argc) {
            options.Sites = argv[++i];
        } else if (arg == "--env-file" && i + 1 < argc) {
            options.EnvFile = argv[++i];
        } else {
            std::cerr << "Usage: ortelan-standin [--sites FILE] [--env-file FILE]\n";
            return false;
        }
    }
    return true;
}

void WriteEnvFile(const std::filesystem::path& path, const std::string& lines) {
    const std::filesystem::path partial = path.string() + ".part";
    std::ofstream(partial) << lines;
    std::filesystem::rename(partial, path);
}

// Blocked before the servers start their threads, so only sigwait below receives them.
sigset_t BlockStopSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    return set;
}

} // namespace

int main(int argc, char** argv) {
    TOptions options;
    if (!ParseOptions(argc, argv, options)) {
        return 1;
    }
    const sigset_t stopSignals = BlockStopSignals();
    try {
        const std::vector<TStandInSite> sites = ReadStandInSites(options.Sites);
        TStandInShops shops(StandInHosts(sites));
        ServeStandInSites(shops, sites);

        const std::string lines = "ORTELAN_CONNECT_TO=" + shops.ConnectTo() + "\n" +
                                  "ORTELAN_CA_BUNDLE=" + shops.CABundle() + "\n";
        std::cout << lines << std::flush;
        if (!options.EnvFile.empty()) {
            WriteEnvFile(options.EnvFile, lines);
        }
        std::cerr << "ortelan-standin: " << StandInHosts(sites).size()
                  << " shops on 127.0.0.1; Ctrl-C stops\n";
        int received = 0;
        sigwait(&stopSignals, &received);
        if (!options.EnvFile.empty()) {
            std::filesystem::remove(options.EnvFile);
        }
    } catch (const std::exception& error) {
        std::cerr << "ortelan-standin: " << error.what() << '\n';
        return 2;
    }
    return 0;
}
