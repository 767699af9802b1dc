// ortelan-cli fetch URL: one page through the page loader, printed as the plugins read it. Piped
// or redirected, the lines are written exactly; on a terminal their control characters are
// replaced, so the page cannot drive the terminal.

#include "app/cli/Commands.h"
#include "app/cli/TerminalText.h"
#include "engine/web/PageLoader.h"
#include "util/Utf16Text.h"

#include <exception>

namespace ortelan::cli {

int RunFetch(TCommandArgs args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "Usage: ortelan-cli fetch URL\n";
        return ExitUsage;
    }
    TPageLoader loader;
    TStringList lines;
    try {
        loader.Execute(FromUtf8(args[0]), lines, false);
    } catch (const std::exception& error) {
        err << "ortelan-cli fetch: " << TerminalText(std::string_view(error.what())) << '\n';
        return ExitFailed;
    }
    const bool terminal = IsTerminal(out);
    for (const std::u16string& line : lines) {
        out << (terminal ? ToUtf8(TerminalText(line)) : ToUtf8(line)) << '\n';
    }
    return ExitOk;
}

} // namespace ortelan::cli
