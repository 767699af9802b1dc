// ortelan-cli scan: the HTML scanner's events for one page file, one JSON object per event, so
// that scripts and tests can see exactly what the shop plugins receive.

#include "app/cli/Commands.h"
#include "app/cli/JsonWriter.h"
#include "html/WebHTMLScan.h"
#include "util/PageText.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace ortelan::cli {

namespace {

constexpr std::string_view ScanUsage =
    "Usage: ortelan-cli scan [--replace-special-chars] [--tag-char-case normal|upper|lower] FILE\n";

struct TCharCaseName {
    std::string_view Name;
    TEditCharCase Value;
};

// Names are matched exactly, so 'Upper' or 'UPPER' is refused.
constexpr std::array CharCaseNames{
    TCharCaseName{"normal", TEditCharCase::ecNormal},
    TCharCaseName{"upper", TEditCharCase::ecUpperCase},
    TCharCaseName{"lower", TEditCharCase::ecLowerCase},
};

// Returns nullopt for any name not in the table, which ParseArgs turns into its --tag-char-case
// message.
std::optional<TEditCharCase> CharCaseNamed(std::string_view name) {
    for (const TCharCaseName& entry : CharCaseNames) {
        if (entry.Name == name) {
            return entry.Value;
        }
    }
    return std::nullopt;
}

// Builds a JSON array of strings. A comma goes before every element but the first, detected by out
// holding more than the opening bracket: {"a","b"} gives ["a","b"], and an empty list gives [].
std::string JsonLines(const TStringList& list) {
    std::string out = "[";
    for (const std::u16string& line : list) {
        out += out.size() > 1 ? "," : "";
        out += JsonString(line);
    }
    return out + "]";
}

// The fields of each record in declaration order, under their own names.
template <typename F> void VisitFields(const TWebImageTag& r, F& f) {
    // The key order in each record's JSON follows these calls, and a field not listed here never
    // appears in the output. RecordJson and the constrained AddArgument take any type that has an
    // overload here.
    f("SRC", r.SRC);
    f("ALT", r.ALT);
    f("align", r.align);
    f("width", r.width);
    f("height", r.height);
    f("border", r.border);
    f("hspace", r.hspace);
    f("vspace", r.vspace);
    f("usemap", r.usemap);
    f("ismap", r.ismap);
}
template <typename F> void VisitFields(const TWebAppletTag& r, F& f) {
    f("align", r.align);
    f("code", r.code);
    f("codebase", r.codebase);
    f("dataFld", r.dataFld);
    f("dataSrc", r.dataSrc);
    f("hspace", r.hspace);
    f("vspace", r.vspace);
    f("id", r.id);
    f("isTextEdit", r.isTextEdit);
    f("name", r.name);
    f("src", r.src);
    f("title", r.title);
}
template <typename F> void VisitFields(const TWebFormTag& r, F& f) {
    f("action", r.action);
    f("id", r.id);
    f("method", r.method);
    f("name", r.name);
    f("target", r.target);
    f("title", r.title);
}
template <typename F> void VisitFields(const TWebFrameTag& r, F& f) {
    f("borderColor", r.borderColor);
    f("frameBorder", r.frameBorder);
    f("height", r.height);
    f("id", r.id);
    f("marginHeight", r.marginHeight);
    f("marginWidth", r.marginWidth);
    f("name", r.name);
    f("noResize", r.noResize);
    f("scrolling", r.scrolling);
    f("src", r.src);
}
template <typename F> void VisitFields(const TWebFrameSetTag& r, F& f) {
    f("border", r.border);
    f("borderColor", r.borderColor);
    f("cols", r.cols);
    f("frameBorder", r.frameBorder);
    f("frameSpacing", r.frameSpacing);
    f("id", r.id);
    f("rows", r.rows);
}
template <typename F> void VisitFields(const TWebIFrameTag& r, F& f) {
    f("align", r.align);
    f("border", r.border);
    f("borderColor", r.borderColor);
    f("frameBorder", r.frameBorder);
    f("frameSpacing", r.frameSpacing);
    f("height", r.height);
    f("hspace", r.hspace);
    f("id", r.id);
    f("noResize", r.noResize);
    f("scrolling", r.scrolling);
    f("src", r.src);
    f("vspace", r.vspace);
    f("width", r.width);
}
template <typename F> void VisitFields(const TWebObjectTag& r, F& f) {
    f("align", r.align);
    f("code", r.code);
    f("codebase", r.codebase);
    f("dataFld", r.dataFld);
    f("data", r.data);
    f("dataSrc", r.dataSrc);
    f("disabled", r.disabled);
    f("height", r.height);
    f("id", r.id);
    f("isTextEdit", r.isTextEdit);
    f("name", r.name);
    f("title", r.title);
    f("type_", r.type_);
    f("width", r.width);
}
template <typename F> void VisitFields(const TWebTableTag& r, F& f) {
    f("align", r.align);
    f("background", r.background);
    f("bgColor", r.bgColor);
    f("border", r.border);
    f("borderColor", r.borderColor);
    f("borderColorDark", r.borderColorDark);
    f("borderColorLight", r.borderColorLight);
    f("cellPadding", r.cellPadding);
    f("cellSpacing", r.cellSpacing);
    f("cols", r.cols);
    f("frame", r.frame);
    f("height", r.height);
    f("id", r.id);
    f("rules", r.rules);
    f("scrollHeight", r.scrollHeight);
    f("scrollLeft", r.scrollLeft);
    f("scrollTop", r.scrollTop);
    f("scrollWidth", r.scrollWidth);
    f("style", r.style);
    f("title", r.title);
    f("width", r.width);
}
template <typename F> void VisitFields(const TWebTrTag& r, F& f) {
    f("align", r.align);
    f("bgColor", r.bgColor);
    f("borderColor", r.borderColor);
    f("borderColorDark", r.borderColorDark);
    f("borderColorLight", r.borderColorLight);
    f("style", r.style);
    f("title", r.title);
    f("valign", r.valign);
}
template <typename F> void VisitFields(const TWebTdTag& r, F& f) {
    f("align", r.align);
    f("background", r.background);
    f("bgColor", r.bgColor);
    f("borderColor", r.borderColor);
    f("borderColorDark", r.borderColorDark);
    f("borderColorLight", r.borderColorLight);
    f("colSpan", r.colSpan);
    f("height", r.height);
    f("id", r.id);
    f("noWrap", r.noWrap);
    f("rowSpan", r.rowSpan);
    f("style", r.style);
    f("title", r.title);
    f("valign", r.valign);
    f("width", r.width);
}

// Texts as strings, integers as numbers, Booleans as true/false, enumerations by value name.
class TFieldWriter {
public:
    void operator()(std::string_view key, const TText& text) { FObject.Add(key, text); }
    void operator()(std::string_view key, std::int32_t number) { FObject.Add(key, number); }
    void operator()(std::string_view key, bool value) { FObject.AddBool(key, value); }
    template <typename Enum>
    requires std::is_enum_v<Enum>
    void operator()(std::string_view key, Enum value) { FObject.Add(key, EnumName(value)); }
    std::string Str() const { return FObject.Str(); }

private:
    TJsonObject FObject;
};

// Visits the record's fields into a fresh writer and returns one object; a form tag, for instance,
// gives keys action, id, method, name, target, title in that order.
template <typename Record> std::string RecordJson(const Record& record) {
    TFieldWriter writer;
    VisitFields(record, writer);
    return writer.Str();
}

// Each argument under its parameter's name: texts as strings, attribute lists as arrays of
// strings, records as objects, positions as numbers, the script language by value name.
void AddArgument(TJsonObject& object, std::string_view name, TTextArg text) {
    object.Add(name, text);
}
void AddArgument(TJsonObject& object, std::string_view name, TAttributes attributes) {
    // An attribute list becomes an array of its lines, inserted as raw JSON.
    object.AddRaw(name, JsonLines(attributes.Lines()));
}
void AddArgument(TJsonObject& object, std::string_view name, TPosition position) {
    object.Add(name, position);
}
void AddArgument(TJsonObject& object, std::string_view name, TWebHTMLScriptLanguage language) {
    object.Add(name, EnumName(language));
}
// The constraint limits this template to types with a VisitFields overload, so texts, positions
// and the other argument types go to their own overloads.
template <typename Record>
requires requires(const Record& record, TFieldWriter& writer) {
    VisitFields(record, writer);
}
void AddArgument(TJsonObject& object, std::string_view name, const Record& record) {
    object.AddRaw(name, RecordJson(record));
}
// The parse notifications' sender is the scanner's address, which differs from run to run.
void AddArgument(TJsonObject& /*object*/, std::string_view /*name*/, const void* /*sender*/) {}

// Takes the next name off an argument list as the event table spells it: "(szText, Params)".
std::string_view NextName(std::string_view& names) {
    // For "(Sender, szText, Params)", successive calls skip the leading separators and give
    // Sender, szText and Params; once the list is used up the result is empty.
    const auto separator = [](char c) { return c == '(' || c == ')' || c == ',' || c == ' '; };
    while (!names.empty() && separator(names.front())) {
        names.remove_prefix(1);
    }
    std::size_t length = 0;
    while (length < names.size() && !separator(names[length])) {
        ++length;
    }
    const std::string_view name = names.substr(0, length);
    names.remove_prefix(length);
    return name;
}

// Writes one line per event: its property name under "event", then its arguments under their
// parameters' names, in order.
class TEventPrinter {
public:
    explicit TEventPrinter(std::ostream& out) : FOut(out) {}

    void Connect(TWebHTMLScan& scan);

private:
    // The comma fold runs left to right, so each NextName call takes the name that belongs to the
    // argument beside it. A dropped argument such as the sender still uses up its name, which
    // keeps the rest aligned.
    template <typename... Args>
    void Print(std::string_view event, std::string_view names, const Args&... arguments) {
        TJsonObject object;
        object.Add("event", event);
        (AddArgument(object, NextName(names), arguments), ...);
        FOut << object.Str() << '\n';
    }

    std::ostream& FOut;
};

// For each event in ORTELAN_WEB_SCAN_EVENTS, the macro stores a lambda in that event property.
// #Property becomes the event name, and #Arguments becomes the argument-name text that NextName
// splits. The lambdas capture this, so the printer must outlive any Parse that fires them.
void TEventPrinter::Connect(TWebHTMLScan& scan) {
#define ORTELAN_PRINT_EVENT(Property, Hook, Parameters, Arguments)                                 \
    scan.Property = [this](const auto&... arguments) {                                             \
        Print(#Property, #Arguments, arguments...);                                                \
    };
    ORTELAN_WEB_SCAN_EVENTS(ORTELAN_PRINT_EVENT)
#undef ORTELAN_PRINT_EVENT
}

// File views one of the command's arguments, so it is valid only as long as they are.
struct TScanArgs {
    bool ReplaceSpecialChars = false;
    TEditCharCase TagCharCase = TEditCharCase::ecNormal;
    std::string_view File;
};

// The arguments, or an explanation of what is wrong with them.
std::optional<TScanArgs> ParseArgs(TCommandArgs args, std::ostream& err) {
    // Options and the file may come in any order: `--tag-char-case upper page.html` gives upper
    // case and File page.html. A --tag-char-case with no following argument or an unknown name is
    // refused. Anything else starting with '-', a lone '-' included, is an unknown option, and a
    // second file is refused.
    TScanArgs parsed;
    bool haveFile = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg == "--replace-special-chars") {
            parsed.ReplaceSpecialChars = true;
        } else if (arg == "--tag-char-case") {
            const std::optional<TEditCharCase> charCase =
                i + 1 < args.size() ? CharCaseNamed(args[++i]) : std::nullopt;
            if (!charCase) {
                err << "ortelan-cli scan: --tag-char-case takes normal, upper or lower\n";
                return std::nullopt;
            }
            parsed.TagCharCase = *charCase;
        } else if (arg.starts_with("-")) {
            err << "ortelan-cli scan: unknown option '" << arg << "'\n";
            return std::nullopt;
        } else if (haveFile) {
            err << "ortelan-cli scan: one FILE only\n";
            return std::nullopt;
        } else {
            parsed.File = arg;
            haveFile = true;
        }
    }
    // An empty argument list fails here, as there is no file to scan.
    if (!haveFile) {
        err << "ortelan-cli scan: FILE is missing\n";
        return std::nullopt;
    }
    return parsed;
}

// Always returns nullopt, so callers can return its result straight after the message.
std::optional<std::string> CannotRead(std::string_view path, int error, std::ostream& err) {
    err << "ortelan-cli scan: cannot read '" << path << "': " << std::strerror(error) << '\n';
    return std::nullopt;
}

std::optional<std::string> ReadFileBytes(std::string_view path, std::ostream& err) {
    // errno is cleared first, so a value left from earlier is not reported as this file's cause;
    // EIO is reported when the failure set no errno.
    errno = 0;
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in) {
        return CannotRead(path, errno != 0 ? errno : EIO, err);
    }
    try {
        // A directory opens, but reading it fails (inside the stream buffer, with a throw).
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // bad() catches a read failure that ended the range without throwing; the catch below
        // handles one that threw.
        if (in.bad()) {
            return CannotRead(path, errno != 0 ? errno : EIO, err);
        }
        return bytes;
    } catch (const std::ios_base::failure&) {
        return CannotRead(path, errno != 0 ? errno : EIO, err);
    }
}

} // namespace

// Status 1 for bad arguments, with the usage printed after the specific message; 2 when the file
// cannot be read; 0 otherwise.
int RunScan(TCommandArgs args, std::ostream& out, std::ostream& err) {
    const std::optional<TScanArgs> parsed = ParseArgs(args, err);
    if (!parsed) {
        err << ScanUsage;
        return ExitUsage;
    }
    // A read failure has already printed its own reason, so unlike argument errors no usage text
    // follows.
    const std::optional<std::string> bytes = ReadFileBytes(parsed->File, err);
    if (!bytes) {
        return ExitFailed;
    }
    TWebHTMLScan scan;
    TEventPrinter printer(out);
    // Connected before Parse, so no event goes unprinted.
    printer.Connect(scan);
    scan.SetHTML(BytesToLines(*bytes));
    scan.SetReplaceSpecialChars(parsed->ReplaceSpecialChars);
    scan.SetTagCharCase(parsed->TagCharCase);
    scan.Parse();
    // Flushes so that every event line is out before the status is returned.
    out.flush();
    return ExitOk;
}

} // namespace ortelan::cli
