#include "app/cli/uCliJson.h"

#include "util/uText.h"

#include <cstdio>

namespace ortelan::cli {

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char ch : utf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += ch;
            }
        }
    }
    out += '"';
    return out;
}

std::string JsonString(std::u16string_view text) {
    return JsonString(ToUtf8(text));
}

void TJsonObject::Key(std::string_view key) {
    if (!FBody.empty()) {
        FBody += ',';
    }
    FBody += JsonString(key);
    FBody += ':';
}

TJsonObject& TJsonObject::Add(std::string_view key, std::u16string_view text) {
    Key(key);
    FBody += JsonString(text);
    return *this;
}

TJsonObject& TJsonObject::Add(std::string_view key, std::string_view utf8) {
    Key(key);
    FBody += JsonString(utf8);
    return *this;
}

TJsonObject& TJsonObject::Add(std::string_view key, std::int64_t number) {
    Key(key);
    FBody += std::to_string(number);
    return *this;
}

TJsonObject& TJsonObject::AddBool(std::string_view key, bool value) {
    Key(key);
    FBody += value ? "true" : "false";
    return *this;
}

TJsonObject& TJsonObject::AddRaw(std::string_view key, std::string_view json) {
    Key(key);
    FBody += json;
    return *this;
}

} // namespace ortelan::cli
