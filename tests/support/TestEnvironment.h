#pragma once
// Environments for tests: a getenv-like lookup over a table, so a test sees exactly the
// variables it names and never the machine's proxy settings; and the same table as a child
// process's environment.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ortelan::test {

using TEnvironmentTable = std::map<std::string, std::string, std::less<>>;

std::function<std::optional<std::string>(std::string_view)> EnvironmentOf(TEnvironmentTable table);

// "NAME=value" lines.
std::vector<std::string> EnvironmentLines(const TEnvironmentTable& table);

} // namespace ortelan::test
