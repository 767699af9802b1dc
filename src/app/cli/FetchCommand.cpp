// ortelan-cli fetch [--raw] URL: one page through the page loader, printed as the plugins read
// it. Piped or redirected, the lines are written exactly; on a terminal their control characters
// are replaced, so the page cannot drive the terminal. --raw writes the body's bytes exactly as
// the server sent them, undecoded, to make a fixture of a shop's page in one step: only into a
// file or a pipe, never onto a terminal.

#include "app/cli/Commands.h"
#include "app/cli/TerminalText.h"
#include "engine/web/PageLoader.h"
#include "util/Utf16Text.h"

#include <exception>

namespace ortelan::cli {

namespace {

constexpr std::string_view Usage = "Usage: ortelan-cli fetch [--raw] URL\n";

void PrintLines(std::ostream& out, const TStringList& lines) {
    const bool terminal = IsTerminal(out);
    for (const std::u16string& line : lines) {
        out << (terminal ? ToUtf8(TerminalText(line)) : ToUtf8(line)) << '\n';
    }
}

} // namespace

int RunFetch(TCommandArgs args, std::ostream& out, std::ostream& err) {
    const bool raw = args.size() == 2 && args[0] == "--raw";
    if (args.size() != (raw ? 2U : 1U) || args.back().starts_with("--")) {
        err << Usage;
        return ExitUsage;
    }
    if (raw && IsTerminal(out)) {
        err << "ortelan-cli fetch: --raw writes the page's bytes as they are; send them to a file "
               "(> page.html) or a pipe\n";
        return ExitUsage;
    }
    TPageLoader loader;
    try {
        if (raw) {
            std::string body;
            loader.ExecuteBytes(FromUtf8(args.back()), body, false);
            out.write(body.data(), static_cast<std::streamsize>(body.size()));
            return out.flush() ? ExitOk : ExitFailed;
        }
        TStringList lines;
        loader.Execute(FromUtf8(args.back()), lines, false);
        PrintLines(out, lines);
    } catch (const std::exception& error) {
        err << "ortelan-cli fetch: " << TerminalText(std::string_view(error.what())) << '\n';
        return ExitFailed;
    }
    return ExitOk;
}

} // namespace ortelan::cli
