#include "support/TestEnvironment.h"

namespace ortelan::test {

std::function<std::optional<std::string>(std::string_view)> EnvironmentOf(TEnvironmentTable table) {
    return [table = std::move(table)](std::string_view name) -> std::optional<std::string> {
        const auto found = table.find(name);
        if (found == table.end()) {
            return std::nullopt;
        }
        return found->second;
    };
}

std::vector<std::string> EnvironmentLines(const TEnvironmentTable& table) {
    std::vector<std::string> lines;
    lines.reserve(table.size());
    for (const auto& [name, value] : table) {
        lines.push_back(name);
        lines.back() += '=';
        lines.back() += value;
    }
    return lines;
}

} // namespace ortelan::test
