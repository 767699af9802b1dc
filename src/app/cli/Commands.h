#pragma once
// The commands of ortelan-cli. Each lives in a file of its own (<Name>Command.cpp) and is listed
// once in the command table of CliMain.cpp.

#include <ostream>
#include <span>
#include <string_view>

namespace ortelan::cli {

// Arguments after the command name; standard output and standard error. Returns the exit status:
// 0 success, 1 usage error, 2 the work failed.
using TCommandArgs = std::span<const std::string_view>;

constexpr int ExitOk = 0;
constexpr int ExitUsage = 1;
constexpr int ExitFailed = 2;

int RunCheckShops(TCommandArgs args, std::ostream& out, std::ostream& err);
int RunFetch(TCommandArgs args, std::ostream& out, std::ostream& err);
int RunParse(TCommandArgs args, std::ostream& out, std::ostream& err);
// scan [--replace-special-chars] [--tag-char-case normal|upper|lower] FILE: the HTML scanner's
// events for a page file, one JSON object per event.
int RunScan(TCommandArgs args, std::ostream& out, std::ostream& err);
int RunSearch(TCommandArgs args, std::ostream& out, std::ostream& err);
int RunShops(TCommandArgs args, std::ostream& out, std::ostream& err);

} // namespace ortelan::cli
