/*
 * Runs TPageLoader against a local HTTP server to check keep-alive sessions, redirects, error
 * statuses, time-outs, cancellation, body decoding, request headers and body size limits.
 * RegisterHandlers installs every route on the fixture's TLocalServer before it starts. Routes
 * that stall wait on a TGate shared with the fixture, and TearDown opens it so those handlers
 * return and the server can stop. Each test calls Execute(url, lines, keepAlive) and then inspects
 * lines, LastURL and IsAlive, or checks the failure text that LoadError returns.
 */
#include "engine/web/PageLoader.h"

#include "LoaderTestSettings.h"
#include "support/LocalServer.h"
#include "util/Utf16Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace ortelan {
namespace {

using namespace std::string_literals;
using ::testing::HasSubstr;

// 2^20 = 1048576 bytes. Size limits in the cases and the "larger than N MiB" messages use this
// unit.
constexpr std::size_t MiB = std::size_t{1} << 20;

// One served body. Name is the path segment after /body/, ContentType is the header the server
// declares, Bytes is the exact body, and Lines is the list the loader must produce from it.
struct TBodyCase {
    std::string Name;
    std::string ContentType;
    std::string Bytes;
    TStringList Lines;
};

// Bodies travel byte for byte: no charset conversion on the way, whatever the server declares.
const std::vector<TBodyCase>& BodyCases() {
    // Static, so the /body/ handler and the test walk one list. Literals with the s suffix are
    // std::string literals, which keep their embedded NUL bytes; a plain char literal would end at
    // the first NUL. The expected lines show that "\r\n" splits lines like "\n", that 1 MiB of
    // zero bytes gives no lines, that text after a NUL in a line is dropped ("ef" is lost), and
    // that an empty body gives an empty list.
    static const std::vector<TBodyCase> cases{
        {"bom-utf8",
         "text/html",
         "\xEF\xBB\xBFGr\xC3\xB6\xC3\x9F"
         "e\r\nx",
         {u"Größe", u"x"}},
        {"windows-1251", "text/html", "\xCC\xEE\xE4\xE5\xEB\xFC 1:43", {u"Модель 1:43"}},
        {"latin1", "text/html; charset=iso-8859-1", "Ma\xDF", {u"MaЯ"}},
        {"declared-utf8", "text/html; charset=utf-8", "\xC3\xBC", {u"Гј"}},
        {"utf16le",
         "text/html",
         "\xFF\xFE"
         "a\0\n\0\x16\x04"s,
         {u"a", u"Ж"}},
        {"nul-bytes", "application/octet-stream", std::string(MiB, '\0'), {}},
        {"nul-inside", "text/plain", "ab\ncd\0ef"s, {u"ab", u"cd"}},
        {"bad-utf8-after-bom",
         "text/html",
         "\xEF\xBB\xBF"
         "a\xC3\n\xFF"
         "b",
         {u"a\uFFFD", u"\uFFFDb"}},
        {"empty", "text/html", "", {}},
    };
    return cases;
}

// 64 lines of 1023 letters; served over and over for large bodies.
const std::string& Block() {
    // Built once: 64 lines of 1023 'x' plus '\n' is 64 × 1024 = 65536 bytes. Every served line is
    // therefore 1024 bytes, so N MiB of blocks yields N × 1024 lines.
    static const std::string block = [] {
        std::string lines;
        for (int i = 0; i < 64; ++i) {
            lines += std::string(1023, 'x') + '\n';
        }
        return lines;
    }();
    return block;
}

// Content-provider callback. offset modulo the block size finds the place inside the repeating
// block, and at most the rest of the block is written. For example, offset 65636 starts at byte
// 100 and writes up to 65436 bytes. Later bytes come from later calls. A false result from
// sink.write ends the transfer.
bool WriteBlocks(std::size_t offset, std::size_t length, httplib::DataSink& sink) {
    const std::size_t start = offset % Block().size();
    return sink.write(Block().data() + start, std::min(length, Block().size() - start));
}

// With a length, the response carries a Content-Length header, so the loader learns the full size
// before reading any of the body.
void ServeBlocks(httplib::Response& response, std::size_t length) {
    response.set_content_provider(length, "text/plain", WriteBlocks);
}

// Chunked, so only the bytes themselves can tell how large the body is; bounded all the same.
void ServeChunkedBlocks(httplib::Response& response, std::size_t length) {
    // Each call writes one whole 64 KiB block until offset reaches length, then ends the stream.
    // For length 1 MiB that is exactly 16 blocks (1024 lines). For 64 MiB it is 1024 blocks.
    response.set_chunked_content_provider("text/plain",
                                          [length](std::size_t offset, httplib::DataSink& sink) {
                                              if (offset >= length) {
                                                  sink.done();
                                                  return true;
                                              }
                                              return sink.write(Block().data(), Block().size());
                                          });
}

// Handlers capture their own copy of the shared gate, so it stays valid for as long as the server
// keeps them.
void RegisterHandlers(httplib::Server& server, const std::shared_ptr<test::TGate>& gate) {
    using httplib::Request;
    using httplib::Response;
    // Sets the cookie for path /, which the /cookie/echo route later reports.
    server.Get("/cookie/set", [](const Request&, Response& response) {
        response.set_header("Set-Cookie", "session=abc; Path=/");
        response.set_content("set", "text/plain");
    });
    // Echoes the Cookie header. "Cookie=" with nothing after it means no cookie was sent.
    server.Get("/cookie/echo", [](const Request& request, Response& response) {
        response.set_content("Cookie=" + request.get_header_value("Cookie"), "text/plain");
    });
    // The client's source port: the same port on two calls means the same TCP connection was
    // reused.
    server.Get("/peer", [](const Request& request, Response& response) {
        response.set_content("Port=" + std::to_string(request.remote_port), "text/plain");
    });
    // Lists request headers as name=value lines, so TStringList Name and Value can read them back.
    // Entries starting with REMOTE_ or LOCAL_ are added by the server library itself rather than
    // sent by the client, so they are skipped.
    server.Get("/headers", [](const Request& request, Response& response) {
        std::string lines;
        for (const auto& [name, value] : request.headers) {
            if (!name.starts_with("REMOTE_") && !name.starts_with("LOCAL_")) {
                lines.append(name).append("=").append(value).append("\n");
            }
        }
        response.set_content(lines, "text/plain");
    });
    // The body given with the redirect must not be what the loader returns.
    server.Get("/redirect", [](const Request&, Response& response) {
        response.set_redirect("/final");
        response.set_content("redirect body", "text/plain");
    });
    server.Get("/final", [](const Request&, Response& response) {
        response.set_content("final", "text/plain");
    });
    // Redirects to itself forever, so only the loader's redirect limit ends it.
    server.Get("/loop", [](const Request&, Response& response) { response.set_redirect("/loop"); });
    // Lets the scheme rule be checked at the end of a redirect as well as on the first address.
    server.Get("/to-file", [](const Request&, Response& response) {
        response.set_redirect("file:///etc/hostname");
    });
    // The status comes from the path. For example, /status/404 answers 404 with an HTML body that
    // the loader must not hand back.
    server.Get(R"(/status/(\d+))", [](const Request& request, Response& response) {
        response.status = std::stoi(request.matches[1]);
        response.set_content("error page", "text/html");
    });
    // Serves the named case's bytes unchanged, with its declared content type.
    server.Get(R"(/body/([\w-]+))", [](const Request& request, Response& response) {
        for (const TBodyCase& body : BodyCases()) {
            if (body.Name == request.matches[1]) {
                response.set_content(body.Bytes, body.ContentType);
            }
        }
    });
    // The path is prefixed with the UTF-8 byte order mark, so the echo is read as UTF-8.
    server.Get(R"(/echo/(.*))", [](const Request& request, Response& response) {
        response.set_content("\xEF\xBB\xBF" + request.path, "text/plain");
    });
    // 31 MiB with Content-Length. The test using it treats this as just under the default body
    // limit.
    server.Get("/big", [](const Request&, Response& response) { ServeBlocks(response, 31 * MiB); });
    // Declares 300 MiB in Content-Length, so the test expects the loader to refuse it from the
    // header alone.
    server.Get("/declared-huge",
               [](const Request&, Response& response) { ServeBlocks(response, 300 * MiB); });
    // Chunked with no declared length. The test caps the body at 1 MiB, well before the 64 MiB
    // this route would send.
    server.Get("/endless",
               [](const Request&, Response& response) { ServeChunkedBlocks(response, 64 * MiB); });
    // Exactly 1 MiB chunked: with a 1 MiB limit this boundary case must still load.
    server.Get("/exact-chunked",
               [](const Request&, Response& response) { ServeChunkedBlocks(response, MiB); });
    server.Get("/truncated", [](const Request&, Response& response) {
        // Promises 100000 bytes but writes 1000 and then returns false, so the connection closes
        // short of the declared length.
        response.set_content_provider(100000, "text/plain",
                                      [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                          sink.write(Block().data(), 1000);
                                          return false; // drops the connection
                                      });
    });
    // Blocks up to 10 s before producing any response, so not even the headers arrive until then.
    server.Get("/stall/headers", [gate](const Request&, Response& response) {
        gate->WaitFor(std::chrono::seconds(10));
        response.set_content("late", "text/plain");
    });
    // Headers, then a byte every 50 ms: well above a read time-out's one byte a second even in
    // its shortest window, and never done until the test ends or the client goes.
    server.Get("/drip", [gate](const Request&, Response& response) {
        // Each call waits up to 50 ms on the gate. A true result ends the response; otherwise one
        // more byte goes out.
        response.set_chunked_content_provider(
            "text/plain", [gate](std::size_t, httplib::DataSink& sink) {
                if (gate->WaitFor(std::chrono::milliseconds(50))) {
                    return false;
                }
                return sink.write("x", 1);
            });
    });
    // The chunked headers go out first, then the provider blocks up to 10 s before sending any
    // data.
    server.Get("/stall/body", [gate](const Request&, Response& response) {
        response.set_chunked_content_provider("text/plain",
                                              [gate](std::size_t, httplib::DataSink& sink) {
                                                  gate->WaitFor(std::chrono::seconds(10));
                                                  sink.write("late", 4);
                                                  sink.done();
                                                  return true;
                                              });
    });
}

// Each test gets its own server and gate. Routes are registered before Start, so the first request
// already finds them.
class PageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterHandlers(Server.Server(), Gate);
        Server.Start();
    }
    // Lets stalled handlers finish, so the server can stop.
    void TearDown() override { Gate->Open(); }

    // The server reports its address in UTF-8, but the loader takes UTF-16.
    std::u16string URL(std::string_view path) const { return FromUtf8(Server.URL(path)); }

    test::TLocalServer Server;
    // Shared because the handlers hold copies and run on the server's threads.
    std::shared_ptr<test::TGate> Gate = std::make_shared<test::TGate>();
};

// Trace: /cookie/set opens a keep-alive session, and the first /peer records its port. The cookie
// is then echoed back. A call with keepAlive false still uses that connection (same port) but ends
// the session. After that, no cookie is sent and a new connection (different port) is used.
TEST_F(PageLoaderTest, KeepAliveCallsShareCookiesAndConnectionUntilTheSessionCloses) {
    TPageLoader loader(SettingsWith());
    TStringList lines;
    loader.Execute(URL("/cookie/set"), lines, true);
    EXPECT_TRUE(loader.IsAlive());
    loader.Execute(URL("/peer"), lines, true);
    const TStringList firstConnection = lines;
    loader.Execute(URL("/cookie/echo"), lines, true);
    EXPECT_EQ(lines, TStringList{u"Cookie=session=abc"});
    loader.Execute(URL("/peer"), lines, false);
    EXPECT_EQ(lines, firstConnection);
    EXPECT_FALSE(loader.IsAlive());

    loader.Execute(URL("/cookie/echo"), lines, true);
    EXPECT_EQ(lines, TStringList{u"Cookie="});
    loader.Execute(URL("/peer"), lines, true);
    EXPECT_NE(lines, firstConnection);
}

// A 404 inside a keep-alive session fails that page only. The session stays alive and its cookie
// is still sent.
TEST_F(PageLoaderTest, FailureInAKeepAliveSessionKeepsTheSessionAndItsCookies) {
    TPageLoader loader(SettingsWith());
    TStringList lines;
    loader.Execute(URL("/cookie/set"), lines, true);
    LoadError(loader, URL("/status/404"), lines, true);
    EXPECT_TRUE(loader.IsAlive());
    loader.Execute(URL("/cookie/echo"), lines, true);
    EXPECT_EQ(lines, TStringList{u"Cookie=session=abc"});
}

// The body is the one from /final, yet LastURL reports the address that was asked for.
TEST_F(PageLoaderTest, RedirectIsFollowedWhileLastURLStaysTheRequestedAddress) {
    TPageLoader loader(SettingsWith());
    TStringList lines;
    loader.Execute(URL("/redirect"), lines, false);
    EXPECT_EQ(lines, TStringList{u"final"});
    EXPECT_EQ(loader.LastURL(), URL("/redirect"));
}

// Four runs (404 and 500, each with and without keep-alive). The "stale" entry checks that a
// failure empties lines, and IsAlive must follow the keepAlive argument.
TEST_F(PageLoaderTest, ErrorStatusFailsThePageNamingStatusAndAddress) {
    for (const int status : {404, 500}) {
        for (const bool keepAlive : {true, false}) {
            SCOPED_TRACE(std::to_string(status) + (keepAlive ? " keep-alive" : ""));
            TPageLoader loader(SettingsWith());
            TStringList lines{u"stale"};
            const std::u16string url = URL("/status/" + std::to_string(status));
            const std::string message = LoadError(loader, url, lines, keepAlive);
            EXPECT_THAT(message, HasSubstr("HTTP status " + std::to_string(status)));
            EXPECT_THAT(message, HasSubstr(ToUtf8(url)));
            EXPECT_TRUE(lines.IsEmpty());
            EXPECT_EQ(loader.LastURL(), url);
            EXPECT_EQ(loader.IsAlive(), keepAlive);
        }
    }
}

// Every case fails with a message that names the address and a cause word. lines is emptied each
// time, and with keepAlive true the session survives each failure.
TEST_F(PageLoaderTest, FailuresNameTheAddressAndTheCause) {
    // A loopback port that nothing is listening on, so the connection attempt fails.
    const std::u16string deadPort =
        u"http://127.0.0.1:" + FromAscii(std::to_string(test::UnusedLoopbackPort())) + u"/";
    const struct {
        std::u16string Url;
        std::string Cause;
    } cases[] = {
        {URL("/loop"), "redirects"},
        {deadPort, "connect"},
        {URL("/truncated"), "partial"},
        // Only web addresses are loaded, also at the end of a redirect.
        {u"file:///etc/hostname", "not supported"},
        {URL("/to-file"), "not supported"},
        {u"ftp://127.0.0.1:" + FromAscii(std::to_string(Server.Port())) + u"/", "not supported"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ToUtf8(c.Url));
        TPageLoader loader(SettingsWith());
        TStringList lines{u"stale"};
        const std::string message = LoadError(loader, c.Url, lines, true);
        EXPECT_THAT(message, HasSubstr(ToUtf8(c.Url)));
        EXPECT_THAT(message, HasSubstr(c.Cause));
        EXPECT_TRUE(lines.IsEmpty());
        EXPECT_TRUE(loader.IsAlive());
    }
}

// A 1 s read time-out against a 10 s stall. Both the no-headers stall and the headers-then-silence
// stall must hit it.
TEST_F(PageLoaderTest, StalledServerFailsAfterTheReadTimeOut) {
    TPageLoaderSettings settings = SettingsWith();
    settings.ReadTimeout = std::chrono::seconds(1);
    for (const std::string_view path : {"/stall/headers", "/stall/body"}) {
        SCOPED_TRACE(path);
        TPageLoader loader(settings);
        TStringList lines;
        EXPECT_THAT(LoadError(loader, URL(path), lines, false), HasSubstr("Timeout"));
    }
}

// A byte every 50 ms keeps the 2 s read time-out from firing, so only the 2 s page deadline can
// end the transfer, and nothing is kept from the partial body.
TEST_F(PageLoaderTest, ADripFeedingServerFailsAtThePageDeadline) {
    TPageLoaderSettings settings = SettingsWith();
    settings.ReadTimeout = std::chrono::seconds(2);
    settings.PageTimeout = std::chrono::seconds(2);
    TPageLoader loader(settings);
    TStringList lines;
    EXPECT_THAT(LoadError(loader, URL("/drip"), lines, false),
                HasSubstr("the page took longer than 2 s"));
    EXPECT_TRUE(lines.IsEmpty());
}

// The read time-out hook shortens the page deadline with it, so tests and the demo never wait
// two minutes for a dripping stand-in.
TEST_F(PageLoaderTest, ReadTimeOutHookShortensThePageDeadline) {
    // The hook sets the read time-out to 1 s, so the expected deadline is
    // PageTimeoutInReadTimeouts × 1 s, and the message names that number of seconds.
    TPageLoaderSettings settings = SettingsWith({{"ORTELAN_READ_TIMEOUT", "1"}});
    TPageLoader loader(settings);
    TStringList lines;
    EXPECT_THAT(
        LoadError(loader, URL("/drip"), lines, false),
        HasSubstr("the page took longer than " + std::to_string(PageTimeoutInReadTimeouts) + " s"));
}

// Whatever the server does (nothing at all, headers and then nothing, a byte now and then), a
// cancel ends the transfer at once: long before the server's next move (10 s away) and long
// before any time-out (a minute).
TEST_F(PageLoaderTest, ACancelStopsTheTransferWhateverTheServerDoes) {
    // 60 s is far beyond the 5 s bound checked below, so only the cancel can end these transfers
    // in time.
    TPageLoaderSettings settings = SettingsWith();
    settings.ReadTimeout = std::chrono::seconds(60);
    for (const std::string_view path : {"/stall/headers", "/stall/body", "/drip"}) {
        for (const bool keepAlive : {true, false}) {
            SCOPED_TRACE(std::string(path) + (keepAlive ? " keep-alive" : ""));
            TCancelFlag cancel{false};
            TPageLoader loader(settings, &cancel);
            TStringList lines{u"stale"};
            // Raises the flag after 300 ms, while the server is still stalling or dripping.
            std::thread canceller([&cancel] {
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                cancel = true;
            });
            const auto start = std::chrono::steady_clock::now();
            // Execute throws EPageLoadCanceled, and the elapsed time must stay under 5 s, well
            // before the server's 10 s wait ends.
            EXPECT_THROW(loader.Execute(URL(path), lines, keepAlive), EPageLoadCanceled);
            canceller.join();
            EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
            EXPECT_TRUE(lines.IsEmpty());
            // A cancel does not end the session: IsAlive still matches the keepAlive argument.
            EXPECT_EQ(loader.IsAlive(), keepAlive);
            // Once cancelled, nothing more is asked of any server.
            EXPECT_THROW(loader.Execute(URL("/final"), lines, false), EPageLoadCanceled);
        }
    }
}

// Only a plain positive decimal number is accepted. Zero, a negative number, a unit suffix, a
// leading space, an empty value and 99999999999 (beyond int's range) all give no override, as does
// a missing variable.
TEST(PageLoaderReadTimeOutHook, OnlyWholeSecondsAboveZeroReplaceTheTimeOut) {
    const std::vector<std::pair<std::string, std::optional<int>>> cases{
        {"1", 1},
        {"45", 45},
        {"0", std::nullopt},
        {"-1", std::nullopt},
        {"1s", std::nullopt},
        {" 2", std::nullopt},
        {"", std::nullopt},
        {"99999999999", std::nullopt}};
    for (const auto& [value, seconds] : cases) {
        const std::optional<std::chrono::seconds> timeout =
            ReadTimeoutOverride(test::EnvironmentOf({{"ORTELAN_READ_TIMEOUT", value}}));
        // Presence is compared first; the number of seconds is compared only when both sides have
        // one.
        EXPECT_EQ(timeout.has_value(), seconds.has_value()) << value;
        if (timeout && seconds) {
            EXPECT_EQ(timeout->count(), *seconds) << value;
        }
    }
    EXPECT_FALSE(ReadTimeoutOverride(test::EnvironmentOf({})));
}

// The hook's 1 s wins over the configured 600 s, so /stall/body fails within its 10 s stall.
TEST_F(PageLoaderTest, ReadTimeOutHookReplacesTheConfiguredTimeOut) {
    TPageLoaderSettings settings = SettingsWith({{"ORTELAN_READ_TIMEOUT", "1"}});
    settings.ReadTimeout = std::chrono::seconds(600);
    TPageLoader loader(settings);
    TStringList lines;
    EXPECT_THAT(LoadError(loader, URL("/stall/body"), lines, false), HasSubstr("Timeout"));
}

// A single keep-alive loader serves every case. The "stale" entry checks that each result replaces
// lines rather than adding to it.
TEST_F(PageLoaderTest, BodiesAreDecodedFromTheBytesAsSent) {
    TPageLoader loader(SettingsWith());
    for (const TBodyCase& body : BodyCases()) {
        SCOPED_TRACE(body.Name);
        TStringList lines{u"stale"};
        loader.Execute(URL("/body/" + body.Name), lines, true);
        EXPECT_EQ(lines, body.Lines);
    }
}

// The non-ASCII path must arrive at the server as the same text and come back unchanged in the
// echo.
TEST_F(PageLoaderTest, AddressIsSentAsUtf8) {
    TPageLoader loader(SettingsWith());
    TStringList lines;
    loader.Execute(URL("/echo/") + u"Модель", lines, false);
    EXPECT_EQ(lines, TStringList{u"/echo/Модель"});
}

// Exactly three header names arrive at the server, with no Accept-Encoding among them.
TEST_F(PageLoaderTest, ServerSeesOurUserAgentAndNoAcceptEncoding) {
    TPageLoader loader(SettingsWith());
    TStringList lines;
    loader.Execute(URL("/headers"), lines, false);
    EXPECT_EQ(lines.Value(u"User-Agent"), FromAscii(UserAgentText));
    std::set<std::u16string> names;
    for (int i = 0; i < lines.Count(); ++i) {
        names.emplace(lines.Name(i));
    }
    // Accept is curl's own default; nothing asks for compressed bodies.
    EXPECT_EQ(names, (std::set<std::u16string>{u"Accept", u"Host", u"User-Agent"}));
}

// 31 MiB of 1024-byte lines is 31 × 1024 = 31744 lines, each holding 1023 'x'.
TEST_F(PageLoaderTest, ABodyJustUnderTheLimitLoads) {
    TPageLoader loader(SettingsWith());
    TStringList lines;
    loader.Execute(URL("/big"), lines, false);
    ASSERT_EQ(lines.Count(), 31 * 1024);
    EXPECT_EQ(lines[0], std::u16string(1023, u'x'));
    EXPECT_EQ(lines[lines.Count() - 1], std::u16string(1023, u'x'));
}

// Limit is the MaxBodySize for the case. Loads tells whether the body must fit.
TEST_F(PageLoaderTest, BodyOverTheLimitFailsThePage) {
    const struct {
        std::string_view Path;
        std::size_t Limit;
        bool Loads;
    } cases[] = {
        {"/declared-huge", TPageLoaderSettings().MaxBodySize, false}, // fails on the header
        {"/endless", MiB, false},
        {"/exact-chunked", MiB, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Path);
        TPageLoaderSettings settings = SettingsWith();
        settings.MaxBodySize = c.Limit;
        TPageLoader loader(settings);
        TStringList lines;
        if (c.Loads) {
            loader.Execute(URL(c.Path), lines, false);
            // 1 MiB of 1024-byte lines is 1024 lines, so a body exactly at the limit loads whole.
            EXPECT_EQ(lines.Count(), 1024);
            continue;
        }
        // The limit is named in MiB: Limit / MiB, so a 1 MiB limit gives "larger than 1 MiB".
        EXPECT_THAT(LoadError(loader, URL(c.Path), lines, false),
                    HasSubstr("larger than " + std::to_string(c.Limit / MiB) + " MiB"));
    }
}

TEST(PageLoaderReset, ConnectionResetMidBodyFailsThePage) {
    // A raw response that promises 100000 bytes but carries 1000. The test expects a failure
    // naming a reset and an empty lines list.
    const test::TResettingServer server("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" +
                                        std::string(1000, 'x'));
    TPageLoader loader(SettingsWith());
    TStringList lines;
    EXPECT_THAT(LoadError(loader, FromUtf8(server.URL("/page")), lines, false), HasSubstr("reset"));
    EXPECT_TRUE(lines.IsEmpty());
}

} // namespace
} // namespace ortelan
