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

constexpr std::array CharCaseNames{
    TCharCaseName{"normal", TEditCharCase::ecNormal},
    TCharCaseName{"upper", TEditCharCase::ecUpperCase},
    TCharCaseName{"lower", TEditCharCase::ecLowerCase},
};

std::optional<TEditCharCase> CharCaseNamed(std::string_view name) {
    for (const TCharCaseName& entry : CharCaseNames) {
        if (entry.Name == name) {
            return entry.Value;
        }
    }
    return std::nullopt;
}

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

template <typename Record> std::string RecordJson(const Record& record) {
    TFieldWriter writer;
    VisitFields(record, writer);
    return writer.Str();
}

TJsonObject Event(std::string_view name) {
    return TJsonObject().Add("event", name);
}

// Writes one line per event; the keys after "event" are the event's parameter names in order.
class TEventPrinter {
public:
    explicit TEventPrinter(std::ostream& out) : FOut(out) {}

    void Connect(TWebHTMLScan& scan);

private:
    void Print(const TJsonObject& object) { FOut << object.Str() << '\n'; }
    void PrintTag(std::string_view event, TTextArg name, TAttributes attributes, TPosition start,
                  TPosition end) {
        Print(Event(event)
                  .Add("szTagName", name)
                  .AddRaw("Attributes", JsonLines(attributes))
                  .Add("iStartPosition", start)
                  .Add("iEndPosition", end));
    }
    void PrintText(std::string_view event, std::string_view key, TTextArg text, TPosition start,
                   TPosition end) {
        Print(Event(event).Add(key, text).Add("iStartPosition", start).Add("iEndPosition", end));
    }
    void PrintContent(std::string_view event, std::string_view key, TTextArg text,
                      TAttributes attributes, TPosition start, TPosition end) {
        Print(Event(event)
                  .Add(key, text)
                  .AddRaw("Attributes", JsonLines(attributes))
                  .Add("iStartPosition", start)
                  .Add("iEndPosition", end));
    }
    template <typename Record>
    void PrintRecord(std::string_view event, const Record& params, TAttributes attributes,
                     TPosition start, std::optional<TPosition> end) {
        TJsonObject object = Event(event);
        object.AddRaw("Params", RecordJson(params))
            .AddRaw("Attributes", JsonLines(attributes))
            .Add("iStartPosition", start);
        if (end) {
            object.Add("iEndPosition", *end);
        }
        Print(object);
    }
    template <typename Record>
    void PrintContentRecord(std::string_view event, std::string_view key, TTextArg text,
                            const Record& params, TAttributes attributes, TPosition start,
                            TPosition end) {
        Print(Event(event)
                  .Add(key, text)
                  .AddRaw("Params", RecordJson(params))
                  .AddRaw("Attributes", JsonLines(attributes))
                  .Add("iStartPosition", start)
                  .Add("iEndPosition", end));
    }
    void PrintAttributes(std::string_view event, std::string_view key, TAttributes attributes,
                         TPosition start, std::optional<TPosition> end) {
        TJsonObject object = Event(event);
        object.AddRaw(key, JsonLines(attributes)).Add("iStartPosition", start);
        if (end) {
            object.Add("iEndPosition", *end);
        }
        Print(object);
    }

    std::ostream& FOut;
};

void TEventPrinter::Connect(TWebHTMLScan& scan) {
    scan.OnBeforeParse = [this](const void*) { Print(Event("OnBeforeParse")); };
    scan.OnAfterParse = [this](const void*) { Print(Event("OnAfterParse")); };
    scan.OnTagEvent = [this](TTextArg n, TAttributes a, TPosition s, TPosition e) {
        PrintTag("OnTagEvent", n, a, s, e);
    };
    scan.OnStartTagEvent = [this](TTextArg n, TAttributes a, TPosition s, TPosition e) {
        PrintTag("OnStartTagEvent", n, a, s, e);
    };
    scan.OnEndTagEvent = [this](TTextArg n, TPosition s, TPosition e) {
        PrintText("OnEndTagEvent", "szTagName", n, s, e);
    };
    scan.OnTextEvent = [this](TTextArg t, TPosition s, TPosition e) {
        PrintText("OnTextEvent", "szText", t, s, e);
    };
    scan.OnImageTagEvent = [this](const TWebImageTag& p, TAttributes a, TPosition s, TPosition e) {
        PrintRecord("OnImageTagEvent", p, a, s, e);
    };
    scan.OnTitleTagEvent = [this](TTextArg t, TPosition s, TPosition e) {
        PrintText("OnTitleTagEvent", "szTitle", t, s, e);
    };
    scan.OnLinkTagEvent = [this](TTextArg url, TTextArg target, TTextArg text, TPosition s,
                                 TPosition e) {
        Print(Event("OnLinkTagEvent")
                  .Add("szURL", url)
                  .Add("szTarget", target)
                  .Add("szText", text)
                  .Add("iStartPosition", s)
                  .Add("iEndPosition", e));
    };
    scan.OnAppletTagEvent = [this](TTextArg t, const TWebAppletTag& p, TAttributes a, TPosition s,
                                   TPosition e) {
        PrintContentRecord("OnAppletTagEvent", "szText", t, p, a, s, e);
    };
    scan.OnBodyTagEvent = [this](TTextArg t, TPosition s, TPosition e) {
        PrintText("OnBodyTagEvent", "szBody", t, s, e);
    };
    scan.OnDivTagEvent = [this](TAttributes a, TPosition s) {
        PrintAttributes("OnDivTagEvent", "Attributes", a, s, std::nullopt);
    };
    scan.OnFontTagEvent = [this](TAttributes a, TPosition s) {
        PrintAttributes("OnFontTagEvent", "Attributes", a, s, std::nullopt);
    };
    scan.OnFormTagEvent = [this](TTextArg t, const TWebFormTag& p, TAttributes a, TPosition s,
                                 TPosition e) {
        PrintContentRecord("OnFormTagEvent", "szForm", t, p, a, s, e);
    };
    scan.OnFrameTagEvent = [this](const TWebFrameTag& p, TAttributes a, TPosition s, TPosition e) {
        PrintRecord("OnFrameTagEvent", p, a, s, e);
    };
    scan.OnFrameSetTagEvent = [this](TTextArg t, const TWebFrameSetTag& p, TAttributes a,
                                     TPosition s, TPosition e) {
        PrintContentRecord("OnFrameSetTagEvent", "szFrameSet", t, p, a, s, e);
    };
    scan.OnHeadTagEvent = [this](TTextArg t, TPosition s, TPosition e) {
        PrintText("OnHeadTagEvent", "szHead", t, s, e);
    };
    scan.OnIFrameTagEvent = [this](const TWebIFrameTag& p, TAttributes a, TPosition s) {
        PrintRecord("OnIFrameTagEvent", p, a, s, std::nullopt);
    };
    scan.OnUlTagEvent = [this](TTextArg t, TAttributes a, TPosition s, TPosition e) {
        PrintContent("OnUlTagEvent", "List", t, a, s, e);
    };
    scan.OnOlTagEvent = [this](TTextArg t, TAttributes a, TPosition s, TPosition e) {
        PrintContent("OnOlTagEvent", "List", t, a, s, e);
    };
    scan.OnLiTagEvent = [this](TTextArg t, TAttributes a, TPosition s, TPosition e) {
        PrintContent("OnLiTagEvent", "szText", t, a, s, e);
    };
    scan.OnMapTagEvent = [this](TTextArg t, TAttributes a, TPosition s, TPosition e) {
        Print(Event("OnMapTagEvent")
                  .Add("szMap", t)
                  .AddRaw("Attribute", JsonLines(a))
                  .Add("iStartPosition", s)
                  .Add("iEndPosition", e));
    };
    scan.OnMetaTagEvent = [this](TAttributes a, TPosition s, TPosition e) {
        PrintAttributes("OnMetaTagEvent", "Attribute", a, s, e);
    };
    scan.OnObjectTagEvent = [this](TTextArg t, const TWebObjectTag& p, TAttributes a, TPosition s,
                                   TPosition e) {
        PrintContentRecord("OnObjectTagEvent", "szText", t, p, a, s, e);
    };
    scan.OnScriptTagEvent = [this](TTextArg t, TWebHTMLScriptLanguage language, TAttributes a,
                                   TPosition s, TPosition e) {
        Print(Event("OnScriptTagEvent")
                  .Add("szScript", t)
                  .Add("Language", EnumName(language))
                  .AddRaw("Attributes", JsonLines(a))
                  .Add("iStartPosition", s)
                  .Add("iEndPosition", e));
    };
    scan.OnStyleTagEvent = [this](TTextArg t, TAttributes a, TPosition s, TPosition e) {
        PrintContent("OnStyleTagEvent", "szStyle", t, a, s, e);
    };
    scan.OnTableTagEvent = [this](const TWebTableTag& p, TAttributes a, TPosition s) {
        PrintRecord("OnTableTagEvent", p, a, s, std::nullopt);
    };
    scan.OnTrTagEvent = [this](const TWebTrTag& p, TAttributes a, TPosition s) {
        PrintRecord("OnTrTagEvent", p, a, s, std::nullopt);
    };
    scan.OnTdTagEvent = [this](TTextArg t, const TWebTdTag& p, TAttributes a, TPosition s,
                               TPosition e) {
        PrintContentRecord("OnTdTagEvent", "szTd", t, p, a, s, e);
    };
}

struct TScanArgs {
    bool ReplaceSpecialChars = false;
    TEditCharCase TagCharCase = TEditCharCase::ecNormal;
    std::string_view File;
};

// The arguments, or an explanation of what is wrong with them.
std::optional<TScanArgs> ParseArgs(TCommandArgs args, std::ostream& err) {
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
    if (!haveFile) {
        err << "ortelan-cli scan: FILE is missing\n";
        return std::nullopt;
    }
    return parsed;
}

std::optional<std::string> CannotRead(std::string_view path, int error, std::ostream& err) {
    err << "ortelan-cli scan: cannot read '" << path << "': " << std::strerror(error) << '\n';
    return std::nullopt;
}

std::optional<std::string> ReadFileBytes(std::string_view path, std::ostream& err) {
    errno = 0;
    std::ifstream in{std::string(path), std::ios::binary};
    if (!in) {
        return CannotRead(path, errno != 0 ? errno : EIO, err);
    }
    try {
        // A directory opens, but reading it fails (inside the stream buffer, with a throw).
        std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (in.bad()) {
            return CannotRead(path, errno != 0 ? errno : EIO, err);
        }
        return bytes;
    } catch (const std::ios_base::failure&) {
        return CannotRead(path, errno != 0 ? errno : EIO, err);
    }
}

} // namespace

int RunScan(TCommandArgs args, std::ostream& out, std::ostream& err) {
    const std::optional<TScanArgs> parsed = ParseArgs(args, err);
    if (!parsed) {
        err << ScanUsage;
        return ExitUsage;
    }
    const std::optional<std::string> bytes = ReadFileBytes(parsed->File, err);
    if (!bytes) {
        return ExitFailed;
    }
    TWebHTMLScan scan;
    TEventPrinter printer(out);
    printer.Connect(scan);
    scan.SetHTML(BytesToLines(*bytes));
    scan.SetReplaceSpecialChars(parsed->ReplaceSpecialChars);
    scan.SetTagCharCase(parsed->TagCharCase);
    scan.Parse();
    out.flush();
    return ExitOk;
}

} // namespace ortelan::cli
