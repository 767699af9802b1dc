// ortelan-cli: the engine without the window, for scripts and tests. Output is UTF-8; JSON
// output is one object per line.

#include "app/cli/Commands.h"

#include <array>
#include <iostream>
#include <string>
#include <vector>

namespace ortelan::cli {
namespace {

// Declared ahead of the table because the help entry points at it, while its body walks that same
// table and so comes after it.
int RunHelp(TCommandArgs, std::ostream& out, std::ostream&);

struct TCommand {
    std::string_view Name;
    std::string_view Usage;
    int (*Run)(TCommandArgs args, std::ostream& out, std::ostream& err);
};

// Help prints the entries in this order, and Main picks the first entry whose name equals the
// first argument exactly. Continuation lines of a usage text are indented to the column where the
// one-line descriptions begin, so help shows them aligned.
constexpr std::array Commands{
    TCommand{"help", "help                       this text", RunHelp},
    TCommand{"check-shops",
             "check-shops [--shop ID]... [--phrase TEXT] [--json]\n"
             "                             search each shop for a phrase every shop stocks and\n"
             "                             say whether its pages are still understood",
             RunCheckShops},
    TCommand{"fetch",
             "fetch [--raw] URL          load one page and print its lines (--raw: its bytes\n"
             "                             as the server sent them)",
             RunFetch},
    TCommand{"parse",
             "parse --shop ID [--pass content|pagelist] FILE...\n"
             "                             a shop's page parser over page files, as JSON Lines",
             RunParse},
    TCommand{"scan",
             "scan [--replace-special-chars] [--tag-char-case normal|upper|lower] FILE\n"
             "                             the HTML scanner's events for a page, as JSON Lines",
             RunScan},
    TCommand{
        "search",
        "search [--shop ID]... [--json] [--sequential] PHRASE\n"
        "                             search the shops (all, or the named ones), side by side\n"
        "                             or, with --sequential, one after another",
        RunSearch},
    TCommand{"shops", "shops [--json]             the shops, in the order a search visits them",
             RunShops},
};

// Ignores its arguments and always returns 0, whether reached through the help command or through
// a bare or --help call.
int RunHelp(TCommandArgs, std::ostream& out, std::ostream&) {
    out << "Usage: ortelan-cli COMMAND [ARGS]\n\nCommands:\n";
    for (const TCommand& command : Commands) {
        out << "  " << command.Usage << '\n';
    }
    out << "\nTesting aids (environment): "
           "ORTELAN_CONNECT_TO=HOST:PORT:CONNECT-HOST:CONNECT-PORT,...\n"
           "sends requests for HOST:PORT to another address; ORTELAN_CA_BUNDLE=FILE trusts the\n"
           "certificate authorities in FILE instead of the system's; ORTELAN_READ_TIMEOUT=SECONDS\n"
           "shortens the read time-out (and a whole page's with it).\n";
    return ExitOk;
}

// No argument, --help or -h prints help. Otherwise the first argument names the command and
// subspan(1) drops it, so for `ortelan-cli fetch --raw URL` RunFetch sees only --raw and URL. The
// command's return value becomes the exit status.
int Main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        return RunHelp({}, std::cout, std::cerr);
    }
    for (const TCommand& command : Commands) {
        if (command.Name == args[0]) {
            return command.Run(TCommandArgs(args).subspan(1), std::cout, std::cerr);
        }
    }
    // An unknown name goes to standard error with status 1, like any usage error.
    std::cerr << "ortelan-cli: unknown command '" << args[0] << "' (see ortelan-cli --help)\n";
    return ExitUsage;
}

} // namespace
} // namespace ortelan::cli

int main(int argc, char** argv) {
    return ortelan::cli::Main(argc, argv);
}
