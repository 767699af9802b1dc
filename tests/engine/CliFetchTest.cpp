/*
 * Runs the command-line tool's fetch command as a separate process against a local HTTP server and
 * checks its exit status and both output streams. A loaded page prints as UTF-8 lines with status
 * 0, a failed load goes to standard error with status 2 and names the URL, and a wrong number of
 * arguments prints usage with status 1.
 */
#include "support/LocalServer.h"
#include "support/TestEnvironment.h"
#include "support/TestProcess.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace ortelan {
namespace {

using ::testing::HasSubstr;

// An empty environment: no proxy variable of the machine can reach the command.
test::TProcessResult Fetch(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{ORTELAN_CLI_PATH, "fetch"};
    // The test's arguments are appended after the fetch subcommand.
    command.insert(command.end(), arguments.begin(), arguments.end());
    return test::RunProcess(command, test::EnvironmentLines({}));
}

class CliFetchTest : public ::testing::Test {
protected:
    void SetUp() override {
        Server.Server().Get("/page", [](const httplib::Request&, httplib::Response& response) {
            // The body is raw bytes that are not UTF-8, with CRLF line ends; the expected output
            // is the same text as UTF-8 with LF line ends.
            response.set_content("\xCF\xF0\xE8\xE2\xE5\xF2\r\nMa\xDF\r\n", "text/html");
        });
        Server.Start();
    }
    test::TLocalServer Server;
};

TEST_F(CliFetchTest, PrintsThePageLinesInUtf8) {
    const test::TProcessResult result = Fetch({Server.URL("/page")});
    EXPECT_EQ(result.ExitStatus, 0);
    EXPECT_EQ(result.Out, "Привет\nMaЯ\n");
    EXPECT_EQ(result.Err, "");
}

TEST_F(CliFetchTest, FailureGoesToStandardErrorWithStatus2) {
    // A path the server does not serve and a port that nothing listens on must both count as
    // failures.
    for (const std::string& url :
         {Server.URL("/missing"),
          "http://127.0.0.1:" + std::to_string(test::UnusedLoopbackPort()) + "/"}) {
        SCOPED_TRACE(url);
        const test::TProcessResult result = Fetch({url});
        EXPECT_EQ(result.ExitStatus, 2);
        EXPECT_EQ(result.Out, "");
        EXPECT_THAT(result.Err, HasSubstr(url));
    }
}

TEST_F(CliFetchTest, WrongArgumentsAreAUsageError) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{Server.URL("/page"), "extra"}}) {
        const test::TProcessResult result = Fetch(arguments);
        EXPECT_EQ(result.ExitStatus, 1);
        EXPECT_THAT(result.Err, HasSubstr("Usage"));
    }
}

} // namespace
} // namespace ortelan
