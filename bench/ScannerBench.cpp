// Scanner throughput on a realistic shop result page of 1 MiB and of 20 MiB, next to libxml2's
// HTML SAX parser and Gumbo over the same bytes, and the scanner's peak heap on the large page.
//
// What each timing includes:
//   Scanner  - the whole path of a loaded page: bytes -> the scanner's UTF-16 text (LoadHTML,
//              which decodes as page loading does), and Parse with all 29 events connected to
//              handlers that do nothing. ScannerLoadOnly and ScannerParseOnly time its two
//              halves.
//   LibXml2  - a push parser over the bytes with startElement, endElement and characters
//              callbacks that do nothing (no tree is built), freed afterwards.
//   Gumbo    - gumbo_parse (a full tree) and gumbo_destroy_output.
// Bytes processed are the page's bytes, so the MB/s figures compare directly.

#include "html/WebHTMLScan.h"
#include "util/PageText.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstdlib>
#include <gumbo.h>
#include <libxml/HTMLparser.h>
#include <malloc.h>
#include <new>
#include <string>
#include <string_view>

namespace {

// Live and peak heap of operator new while Counting is on, so the peak benchmark can measure
// what scanning a page costs on top of the bytes it starts from; off, operator new is plain
// malloc, and the timed benchmarks pay one test per allocation. The libraries' malloc calls
// are never counted.
struct THeapCounter {
    std::atomic<bool> Counting{false};
    std::atomic<std::int64_t> Live{0};
    std::atomic<std::int64_t> Peak{0};

    void Add(std::int64_t bytes) {
        const std::int64_t live = Live.fetch_add(bytes) + bytes;
        std::int64_t peak = Peak.load();
        while (live > peak && !Peak.compare_exchange_weak(peak, live)) {
        }
    }
    void Start() {
        Live = 0;
        Peak = 0;
        Counting = true;
    }
};

THeapCounter& Heap() {
    static THeapCounter counter;
    return counter;
}

} // namespace

// The replaced global allocation functions are where malloc and free belong.
// NOLINTBEGIN(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
void* operator new(std::size_t size) {
    void* const p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    if (Heap().Counting.load(std::memory_order_relaxed)) {
        Heap().Add(static_cast<std::int64_t>(malloc_usable_size(p)));
    }
    return p;
}

// Kept out of line: inlined into library code, GCC takes the free() for a mismatched pair.
[[gnu::noinline]] void operator delete(void* p) noexcept {
    if (p != nullptr && Heap().Counting.load(std::memory_order_relaxed)) {
        Heap().Add(-static_cast<std::int64_t>(malloc_usable_size(p)));
    }
    std::free(p);
}
// NOLINTEND(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)

void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

// One offer of a table-layout shop (Cyrillic, windows-1251 era markup) and one of a div-layout
// shop (German), with the links, images, forms, entities and inline scripts such pages carry.
constexpr std::string_view TableOffer =
    "<tr class=\"offer\" valign=\"top\">\r\n"
    "  <td class=\"pic\" width=\"100\" align=\"center\"><a href=\"/catalog/item.php?id={N}&amp;"
    "lang=ru\" target=\"_blank\"><img src=\"/images/items/{N}_s.jpg\" alt=\"Mercedes-Benz 300 SL\" "
    "width=\"90\" height=\"60\" border=\"0\"></a></td>\r\n"
    "  <td class=\"name\"><a href=\"/catalog/item.php?id={N}\">Mercedes-Benz 300 SL Gullwing "
    "(W198) 1954 \xD1\x81\xD0\xB5\xD1\x80\xD0\xB5\xD0\xB1\xD1\x80\xD0\xB8\xD1\x81\xD1\x82\xD1"
    "\x8B\xD0\xB9 1:43 Minichamps</a><br>\r\n"
    "    <font color=\"#808080\" size=\"1\">\xD0\x90\xD1\x80\xD1\x82. 4300{N}</font></td>\r\n"
    "  <td class=\"price\" nowrap=\"nowrap\">2&nbsp;450 \xD1\x80\xD1\x83\xD0\xB1.</td>\r\n"
    "  <td class=\"buy\"><form action=\"/basket/add.php\" method=\"post\"><input type=\"hidden\" "
    "name=\"id\" value=\"{N}\"><input type=\"submit\" value=\"\xD0\x92 \xD0\xBA\xD0\xBE\xD1\x80"
    "\xD0\xB7\xD0\xB8\xD0\xBD\xD1\x83\"></form></td>\r\n"
    "</tr>\r\n";

constexpr std::string_view DivOffer =
    "<div class=\"artikel\" id=\"art{N}\">\r\n"
    "  <div class=\"bild\"><a href=\"/de/p/{N}/porsche-911-carrera-rs-2-7/\"><img "
    "src=\"/bilder/{N}.jpg\" alt=\"Porsche 911 Carrera RS 2.7\" title=\"Porsche "
    "911\"></a></div>\r\n"
    "  <h2><a href=\"/de/p/{N}/porsche-911-carrera-rs-2-7/\" title=\"Ma&szlig;stab 1:18\">Porsche "
    "911 Carrera RS 2.7 1973 Wei\xC3\x9F/Gr\xC3\xBCn 1:18 AUTOart</a></h2>\r\n"
    "  <ul class=\"merkmale\"><li>Ma\xC3\x9F"
    "stab: 1:18</li><li>Hersteller: AUTOart</li>"
    "<li>Gr&ouml;&szlig;e: 24&nbsp;cm</li></ul>\r\n"
    "  <div class=\"preis\">129,95&nbsp;&euro; <span class=\"alt\">149,95 &euro;</span></div>\r\n"
    "  <div class=\"lager\"><font color=\"green\">Sofort lieferbar</font> &amp; versandkostenfrei"
    "</div>\r\n"
    "  <script type=\"text/javascript\">dataLayer.push({'id': '{N}', 'price': "
    "129.95});</script>\r\n"
    "</div>\r\n";

constexpr std::string_view PageHead =
    "\xEF\xBB\xBF<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
    "<html>\r\n<head>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
    "<title>\xD0\x9F\xD0\xBE\xD0\xB8\xD1\x81\xD0\xBA: porsche 911 &mdash; Modellautos</title>\r\n"
    "<link rel=\"stylesheet\" href=\"/css/main.css\" type=\"text/css\">\r\n"
    "<style type=\"text/css\">td.price { font-weight: bold; } .artikel { float: left; }</style>\r\n"
    "<script type=\"text/javascript\">var basket = { items: 0 }; if (basket.items < 1) { }"
    "</script>\r\n"
    "</head>\r\n<body bgcolor=\"#FFFFFF\" leftmargin=\"0\" topmargin=\"0\">\r\n"
    "<div id=\"kopf\"><a href=\"/\"><img src=\"/img/logo.gif\" alt=\"Logo\"></a></div>\r\n";

constexpr std::string_view PageFoot = "<div id=\"fuss\">&copy; 2024 Modellautos &middot; "
                                      "<a href=\"/impressum/\">Impressum</a></div>\r\n"
                                      "</body>\r\n</html>\r\n";

std::string Offer(std::string_view block, int number) {
    const std::string id = std::to_string(number);
    std::string out;
    out.reserve(block.size() + 32);
    for (std::size_t at = 0;;) {
        const std::size_t mark = block.find("{N}", at);
        out.append(block.substr(at, mark - at));
        if (mark == std::string_view::npos) {
            return out;
        }
        out.append(id);
        at = mark + 3;
    }
}

// A result page of about `size` bytes: both layouts in turn, twenty offers to a table.
std::string MakePage(std::size_t size) {
    std::string page(PageHead);
    for (int number = 1000; page.size() + PageFoot.size() < size;) {
        page += "<table class=\"liste\" width=\"100%\" border=\"0\" cellpadding=\"2\" "
                "cellspacing=\"0\">\r\n";
        for (int row = 0; row < 10; ++row) {
            page += Offer(TableOffer, number++);
        }
        page += "</table>\r\n";
        for (int item = 0; item < 10; ++item) {
            page += Offer(DivOffer, number++);
        }
    }
    page += PageFoot;
    return page;
}

// Each page is made when a benchmark first asks for it.
const std::string& Page(std::int64_t size) {
    if (size == (1 << 20)) {
        static const std::string small = MakePage(1 << 20);
        return small;
    }
    static const std::string large = MakePage(20 << 20);
    return large;
}

void ConnectAll(ortelan::TWebHTMLScan& scan) {
#define ORTELAN_CONNECT_NO_OP(Property, Hook, Parameters, Arguments)                               \
    scan.Property = [](const auto&...) {};
    ORTELAN_WEB_SCAN_EVENTS(ORTELAN_CONNECT_NO_OP)
#undef ORTELAN_CONNECT_NO_OP
}

// Loads the page into the scanner, decoded as page loading decodes it, and scans it; returns
// the tokens kept.
int ScanPage(ortelan::TWebHTMLScan& scan, std::string_view bytes) {
    scan.LoadHTML(bytes);
    scan.Parse();
    return scan.TokensCount();
}

// What each benchmark times, out of line under a name of its own (Timed...), so that
// bench/callgrind-scanner.sh can count the instructions of the timed code alone.
[[gnu::noinline]] int TimedScanner(ortelan::TWebHTMLScan& scan, std::string_view page) {
    return ScanPage(scan, page);
}

[[gnu::noinline]] std::size_t TimedLoadOnly(ortelan::TPageText& text, std::string_view page) {
    text.AssignBytes(page);
    return text.LineCount();
}

[[gnu::noinline]] bool TimedParseOnly(ortelan::TWebHTMLScan& scan) {
    return scan.Parse();
}

// The callbacks only count start tags, to show that libxml2 read the whole page.
void CountStartElement(void* count, const xmlChar*, const xmlChar**) {
    ++*static_cast<std::int64_t*>(count);
}
void NoEndElement(void*, const xmlChar*) {}
void NoCharacters(void*, const xmlChar*, int) {}

[[gnu::noinline]] std::int64_t TimedLibXml2(std::string_view page) {
    htmlSAXHandler sax{};
    sax.startElement = CountStartElement;
    sax.endElement = NoEndElement;
    sax.characters = NoCharacters;
    std::int64_t elements = 0;
    const htmlParserCtxtPtr context =
        htmlCreatePushParserCtxt(&sax, &elements, nullptr, 0, nullptr, XML_CHAR_ENCODING_UTF8);
    htmlCtxtUseOptions(context, HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
    htmlParseChunk(context, page.data(), static_cast<int>(page.size()), 1);
    htmlFreeParserCtxt(context);
    return elements;
}

[[gnu::noinline]] void TimedGumbo(std::string_view page) {
    GumboOutput* const output =
        gumbo_parse_with_options(&kGumboDefaultOptions, page.data(), page.size());
    benchmark::DoNotOptimize(output->root);
    gumbo_destroy_output(&kGumboDefaultOptions, output);
}

void BM_Scanner(benchmark::State& state) {
    const std::string& page = Page(state.range(0));
    ortelan::TWebHTMLScan scan;
    ConnectAll(scan);
    std::int64_t startTags = 0;
    // A scanner goes through page after page: the figure is that of a scanner that has parsed a
    // page before, not of its first.
    ScanPage(scan, page);
    scan.OnStartTagEvent = [&startTags](ortelan::TTextArg, ortelan::TAttributes, ortelan::TPosition,
                                        ortelan::TPosition) { ++startTags; };
    for (auto _ : state) {
        benchmark::DoNotOptimize(TimedScanner(scan, page));
    }
    const std::int64_t startTagsPerPage = startTags / state.iterations();
    state.counters["start_tags"] = static_cast<double>(startTagsPerPage);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

// The two halves of BM_Scanner: loading (bytes -> the scanner's text, into the buffer of the
// page before, as the scanner keeps it) and the parse alone.
void BM_ScannerLoadOnly(benchmark::State& state) {
    const std::string& page = Page(state.range(0));
    ortelan::TPageText text;
    text.AssignBytes(page);
    for (auto _ : state) {
        benchmark::DoNotOptimize(TimedLoadOnly(text, page));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void BM_ScannerParseOnly(benchmark::State& state) {
    const std::string& page = Page(state.range(0));
    ortelan::TWebHTMLScan scan;
    ConnectAll(scan);
    ScanPage(scan, page);
    for (auto _ : state) {
        state.PauseTiming();
        scan.LoadHTML(page);
        state.ResumeTiming();
        benchmark::DoNotOptimize(TimedParseOnly(scan));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void BM_LibXml2Sax(benchmark::State& state) {
    const std::string& page = Page(state.range(0));
    std::int64_t elements = 0;
    for (auto _ : state) {
        elements = TimedLibXml2(page);
    }
    state.counters["start_tags"] = static_cast<double>(elements);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

void BM_Gumbo(benchmark::State& state) {
    const std::string& page = Page(state.range(0));
    for (auto _ : state) {
        TimedGumbo(page);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
}

// The scanner's peak heap while it loads and scans the page, beyond the page's bytes, against
// the page's size as UTF-16 text.
void BM_ScannerPeakHeap(benchmark::State& state) {
    const std::string& page = Page(state.range(0));
    const std::size_t textBytes = ortelan::DecodeWithByteOrderMark(page).size() * 2;
    std::int64_t peak = 0;
    for (auto _ : state) {
        ortelan::TWebHTMLScan scan;
        ConnectAll(scan);
        Heap().Start();
        benchmark::DoNotOptimize(ScanPage(scan, page));
        Heap().Counting = false;
        peak = Heap().Peak.load();
    }
    state.counters["page_MiB"] = static_cast<double>(page.size()) / (1 << 20);
    state.counters["utf16_MiB"] = static_cast<double>(textBytes) / (1 << 20);
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["peak_per_utf16"] = static_cast<double>(peak) / static_cast<double>(textBytes);
}

constexpr std::int64_t OneMiB = 1 << 20;
constexpr std::int64_t TwentyMiB = 20 << 20;

BENCHMARK(BM_Scanner)->Arg(OneMiB)->Arg(TwentyMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScannerLoadOnly)->Arg(OneMiB)->Arg(TwentyMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScannerParseOnly)->Arg(OneMiB)->Arg(TwentyMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibXml2Sax)->Arg(OneMiB)->Arg(TwentyMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gumbo)->Arg(OneMiB)->Arg(TwentyMiB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScannerPeakHeap)->Arg(TwentyMiB)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
