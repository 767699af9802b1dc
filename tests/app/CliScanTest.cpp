/*
 * Tests the scan command by calling RunScan in the test's own process on a page file and checking
 * the JSON line it prints for each parser event, how options and page decoding change those lines,
 * and the exit codes for bad arguments and unreadable paths. Each test gets its own temporary
 * directory, which is created in SetUp and removed in TearDown. Page writes the one file the test
 * scans, and Run clears both streams first, so each check sees only the latest run.
 */
#include "app/cli/Commands.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace ortelan::cli {
namespace {

namespace fs = std::filesystem;

class CliScan : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory is named after the running test, so tests that run side by side never
        // share or delete each other's page.
        FDir = fs::path(::testing::TempDir()) /
               ("ortelan-cli-scan-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::create_directories(FDir);
    }
    void TearDown() override { fs::remove_all(FDir); }

    // Binary mode keeps CR LF and non-UTF-8 bytes exactly as given. Each call overwrites the same
    // page.html, so a test holds only one page at a time.
    std::string Page(std::string_view bytes) {
        const fs::path path = FDir / "page.html";
        std::ofstream(path, std::ios::binary) << bytes;
        return path.string();
    }

    int Run(std::vector<std::string> args) {
        // The views point into args, which is a by-value parameter that lives until RunScan
        // returns.
        const std::vector<std::string_view> views(args.begin(), args.end());
        Out.str("");
        Err.str("");
        return RunScan(views, Out, Err);
    }

    std::ostringstream Out;
    std::ostringstream Err;
    fs::path FDir;
};

// Every tag first gives a generic OnTagEvent and then its start or end event. The img tag adds
// OnImageTagEvent, which lists every parameter, with defaults for those the page leaves unset.
TEST_F(CliScan, PrintsEveryEventWithItsParameterNames) {
    const std::string page = Page("<p class=x>a</p>\r\n<img src=i.jpg align=right>");
    ASSERT_EQ(Run({page}), ExitOk);
    EXPECT_EQ(Out.str(),
              R"({"event":"OnBeforeParse"}
{"event":"OnTagEvent","szTagName":"p","Attributes":["class=x"],"iStartPosition":0,"iEndPosition":11}
{"event":"OnStartTagEvent","szTagName":"p","Attributes":["class=x"],"iStartPosition":0,"iEndPosition":11}
{"event":"OnTextEvent","szText":"a","iStartPosition":12,"iEndPosition":12}
{"event":"OnTagEvent","szTagName":"/p","Attributes":[],"iStartPosition":12,"iEndPosition":16}
{"event":"OnEndTagEvent","szTagName":"/p","iStartPosition":12,"iEndPosition":16}
{"event":"OnTextEvent","szText":"\r\n","iStartPosition":17,"iEndPosition":18}
{"event":"OnTagEvent","szTagName":"img","Attributes":["src=i.jpg","align=right"],"iStartPosition":18,"iEndPosition":45}
{"event":"OnStartTagEvent","szTagName":"img","Attributes":["src=i.jpg","align=right"],"iStartPosition":18,"iEndPosition":45}
{"event":"OnImageTagEvent","Params":{"SRC":"i.jpg","ALT":"","align":"haRight","width":0,"height":0,"border":0,"hspace":0,"vspace":0,"usemap":"","ismap":false},"Attributes":["src=i.jpg","align=right"],"iStartPosition":18,"iEndPosition":45}
{"event":"OnAfterParse"}
)");
}

// Each case only looks for its own line in the output, because the page also produces the generic
// tag events.
TEST_F(CliScan, ElementEventsCarryTheirOwnKeys) {
    struct TCase {
        std::string_view Page;
        std::string_view Line;
    };
    const TCase cases[] = {
        {"<script language=JScript>x</script>",
         R"({"event":"OnScriptTagEvent","szScript":"x","Language":"slJScript","Attributes":[],"iStartPosition":0,"iEndPosition":35})"},
        {"<a href=u target=t>x</a>",
         R"({"event":"OnLinkTagEvent","szURL":"u","szTarget":"t","szText":"x","iStartPosition":20,"iEndPosition":24})"},
        {"<map>m</map>",
         R"({"event":"OnMapTagEvent","szMap":"m","Attribute":[],"iStartPosition":0,"iEndPosition":12})"},
        {"<div id=d>", R"({"event":"OnDivTagEvent","Attributes":["id=d"],"iStartPosition":0})"},
        {"<meta a=b>",
         R"({"event":"OnMetaTagEvent","Attribute":["a=b"],"iStartPosition":0,"iEndPosition":10})"},
        {"<tr valign=top>",
         R"({"event":"OnTrTagEvent","Params":{"align":"haLeft","bgColor":"","borderColor":"","borderColorDark":"","borderColorLight":"","style":"","title":"","valign":"vaTop"},"Attributes":["valign=top"],"iStartPosition":0})"},
        {"<frameset frameborder=no>s</frameset>",
         R"({"event":"OnFrameSetTagEvent","szFrameSet":"s","Params":{"border":0,"borderColor":"","cols":0,"frameBorder":"fbNo","frameSpacing":0,"id":"","rows":0},"Attributes":[],"iStartPosition":0,"iEndPosition":37})"},
        {"<ol>o</ol>",
         R"({"event":"OnOlTagEvent","List":"o","Attributes":[],"iStartPosition":0,"iEndPosition":10})"},
    };
    for (const TCase& c : cases) {
        // This reuses page.html and resets the streams, so one case's output cannot satisfy the
        // next.
        ASSERT_EQ(Run({Page(c.Page)}), ExitOk);
        EXPECT_NE(Out.str().find(std::string(c.Line) + "\n"), std::string::npos) << c.Page << "\n"
                                                                                 << Out.str();
    }
}

TEST_F(CliScan, OptionsAndPageDecoding) {
    // A UTF-8 page with its byte-order mark; without one the bytes are read as Windows-1251.
    ASSERT_EQ(Run({"--replace-special-chars", "--tag-char-case", "upper",
                   Page("\xEF\xBB\xBF<b>\xD0\x96&amp;\xE2\x82\xAC</b>")}),
              ExitOk);
    EXPECT_NE(Out.str().find(R"("szTagName":"B")"), std::string::npos);
    EXPECT_NE(Out.str().find(R"("szText":"Ж&€")"), std::string::npos);
    // Here the option follows the path, which must be accepted. Without --replace-special-chars
    // the entity stays as written, and the lower-case option affects end tags too.
    ASSERT_EQ(Run({Page("<B>\xC6&amp;</B>"), "--tag-char-case", "lower"}), ExitOk);
    EXPECT_NE(Out.str().find(R"("szTagName":"/b")"), std::string::npos);
    EXPECT_NE(Out.str().find(R"("szText":"Ж&amp;")"), std::string::npos);
    // An empty page still gives the opening and closing events and nothing between them.
    ASSERT_EQ(Run({Page("")}), ExitOk);
    EXPECT_EQ(Out.str(), "{\"event\":\"OnBeforeParse\"}\n{\"event\":\"OnAfterParse\"}\n");
}

TEST_F(CliScan, UsageErrorsAndUnreadableFiles) {
    const std::string page = Page("<p>");
    // No arguments, a case value in the wrong letter case, an option with no value, a prefix of an
    // option, and a second path. Each must print the usage text and nothing on Out.
    const std::vector<std::vector<std::string>> usageErrors = {
        {},
        {"--tag-char-case", "UPPER", page},
        {page, "--tag-char-case"},
        {"--replace", page},
        {page, page},
    };
    for (const auto& args : usageErrors) {
        EXPECT_EQ(Run(args), ExitUsage) << args.size();
        EXPECT_NE(Err.str().find("Usage: ortelan-cli scan"), std::string::npos);
        EXPECT_EQ(Out.str(), "");
    }
    // A missing file and a directory are read failures, not usage errors. The message must name
    // the file or say it cannot be read.
    EXPECT_EQ(Run({(FDir / "missing.html").string()}), ExitFailed);
    EXPECT_NE(Err.str().find("missing.html"), std::string::npos);
    EXPECT_EQ(Run({FDir.string()}), ExitFailed);
    EXPECT_NE(Err.str().find("cannot read"), std::string::npos);
    EXPECT_EQ(Out.str(), "");
}

} // namespace
} // namespace ortelan::cli
