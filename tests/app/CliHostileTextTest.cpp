// What a hostile page's text does to ortelan-cli's output: the search table and the fetched
// lines on a terminal carry no control characters, JSON escapes them, and piped lines stay exact.

#include "support/HostileTexts.h"
#include "support/StandInShops.h"
#include "support/TestEnvironment.h"
#include "support/TestProcess.h"
#include "util/Utf16Text.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace ortelan::test {
namespace {

using ::testing::HasSubstr;

const std::string Host = "www.ck-modelcars.de";
const std::string SearchTarget = "/en/eur/l/t-suche/k-alle/a-10008/?s=hostile";
const std::string FetchTarget = "/hostile.txt";

// Text as page markup that reads back as the text: markup characters and C0 controls as
// references (a raw NUL would end the page), everything else as it is.
std::string PageText(std::u16string_view text) {
    std::string html;
    for (const char16_t c : text) {
        if (c == u'&' || c == u'<' || c == u'>' || c == u'"' || c < 0x20) {
            html += "&#" + std::to_string(static_cast<int>(c)) + ";";
        } else {
            html += ToUtf8(std::u16string_view(&c, 1));
        }
    }
    return html;
}

// A result page of the shop with one offer per hostile text as its title.
std::string HostileResultPage() {
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head><body>\n"
                       "<div class=\"div_liste\">\n";
    int number = 0;
    for (const THostileText& hostile : HostileTexts()) {
        page += R"(<div class="div_liste_punkt">)"
                "\n"
                R"(<div class="div_liste_punkt_bild"><a href="/en/p/)" +
                std::to_string(++number) +
                R"(/x/"><img src="/b.jpg" alt=""></a></div>)"
                "\n<h2>" +
                PageText(hostile.Text) +
                "</h2>\n"
                R"(<div class="div_liste_punkt_verfuegbar">In Stock</div>)"
                "\n"
                R"(<div class="div_liste_punkt_preis">1,00 EUR</div>)"
                "\n</div>\n";
    }
    return page + "</div>\n</body></html>\n";
}

// The hostile texts that are one line of a page each: a NUL would end the page and a line
// break would make two lines.
std::vector<THostileText> OneLineTexts() {
    std::vector<THostileText> texts;
    for (const THostileText& hostile : HostileTexts()) {
        if (hostile.Text.find_first_of(std::u16string_view(u"\0\n", 2)) == std::u16string::npos) {
            texts.push_back(hostile);
        }
    }
    return texts;
}

// A pseudo-terminal in raw mode, so the bytes a program writes arrive unchanged. The terminal
// side stays open here too, so what a finished program wrote can still be read.
class TPseudoTerminal {
public:
    TPseudoTerminal() : FMaster(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK)) {
        if (FMaster < 0 || grantpt(FMaster) != 0 || unlockpt(FMaster) != 0) {
            throw std::runtime_error("Cannot open a pseudo-terminal");
        }
        FPath = ptsname(FMaster);
        FTerminal = open(FPath.c_str(), O_RDWR | O_NOCTTY);
        termios mode{};
        if (FTerminal < 0 || tcgetattr(FTerminal, &mode) != 0) {
            throw std::runtime_error("Cannot open " + FPath);
        }
        cfmakeraw(&mode);
        tcsetattr(FTerminal, TCSANOW, &mode);
    }
    ~TPseudoTerminal() {
        close(FTerminal);
        close(FMaster);
    }
    TPseudoTerminal(const TPseudoTerminal&) = delete;
    TPseudoTerminal& operator=(const TPseudoTerminal&) = delete;

    const std::string& Path() const { return FPath; }

    // What arrived until it ends with ending, or until the time is up.
    std::string ReadUntil(std::string_view ending, std::chrono::seconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::string text;
        while (!text.ends_with(ending) && std::chrono::steady_clock::now() < deadline) {
            pollfd ready{FMaster, POLLIN, 0};
            if (poll(&ready, 1, 100) <= 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t count = read(FMaster, buffer, sizeof buffer);
            if (count > 0) {
                text.append(buffer, static_cast<std::size_t>(count));
            }
        }
        return text;
    }

private:
    int FMaster;
    int FTerminal = -1;
    std::string FPath;
};

class CliHostileText : public ::testing::Test {
protected:
    CliHostileText() {
        Shops.SetPage(Host, SearchTarget, HostileResultPage());
        for (const THostileText& hostile : OneLineTexts()) {
            FetchedPage += ToUtf8(hostile.Text) + "\n";
        }
        // The byte-order mark makes the loader read the page as UTF-8 (and is dropped).
        Shops.SetPage(Host, FetchTarget, "\xEF\xBB\xBF" + FetchedPage);
    }

    std::vector<std::string> Environment() const {
        return EnvironmentLines(Shops.EnvironmentTable());
    }
    std::vector<std::string> Search(bool json) const {
        std::vector<std::string> command{ORTELAN_CLI_PATH, "search", "--shop", "CKModelcars"};
        if (json) {
            command.emplace_back("--json");
        }
        command.emplace_back("hostile");
        return command;
    }
    std::vector<std::string> Fetch() const {
        return {ORTELAN_CLI_PATH, "fetch", "https://" + Host + FetchTarget};
    }

    TStandInShops Shops{{Host}};
    std::string FetchedPage;
};

TEST_F(CliHostileText, TheSearchTableShowsEveryTitleWithoutItsControls) {
    const TProcessResult result = RunProcess(Search(false), Environment());
    ASSERT_EQ(result.ExitStatus, 0) << result.Err;
    EXPECT_EQ(OutputLines(result.Out).size(), HostileTexts().size() + 1); // and the header
    EXPECT_TRUE(HoldsNoRawControl(result.Out, true)) << result.Out;
    for (const THostileText& hostile : HostileTexts()) {
        EXPECT_THAT(result.Out, HasSubstr(ToUtf8(hostile.Terminal))) << hostile.What;
    }
    EXPECT_TRUE(HoldsNoRawControl(result.Err, true)) << result.Err;
}

TEST_F(CliHostileText, SearchJsonEscapesEveryControl) {
    const TProcessResult result = RunProcess(Search(true), Environment());
    ASSERT_EQ(result.ExitStatus, 0) << result.Err;
    const std::vector<std::string> lines = OutputLines(result.Out);
    ASSERT_EQ(lines.size(), HostileTexts().size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_THAT(lines[i], HasSubstr("{\"Name\":" + HostileTexts()[i].Json + ","))
            << HostileTexts()[i].What;
        EXPECT_TRUE(HoldsNoRawControl(lines[i], false)) << lines[i];
    }
}

TEST_F(CliHostileText, FetchedLinesAreExactWhenPipedAndInertOnATerminal) {
    const TProcessResult piped = RunProcess(Fetch(), Environment());
    ASSERT_EQ(piped.ExitStatus, 0) << piped.Err;
    EXPECT_EQ(piped.Out, FetchedPage);

    std::string expected;
    for (const THostileText& hostile : OneLineTexts()) {
        expected += ToUtf8(hostile.Terminal) + "\n";
    }
    const TPseudoTerminal terminal;
    TChildProcess child(Fetch(), Environment(), terminal.Path());
    const std::string shown = terminal.ReadUntil(expected, std::chrono::seconds(20));
    const TProcessResult result = child.Wait();
    EXPECT_EQ(result.ExitStatus, 0) << result.Err;
    EXPECT_EQ(shown, expected);
}

} // namespace
} // namespace ortelan::test
