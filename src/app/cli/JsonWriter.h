#pragma once
// A minimal writer of one-line JSON objects (JSON Lines), UTF-8 out.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace ortelan::cli {

// Text as a JSON string literal, quotes included. Unpaired surrogates and invalid UTF-8 become
// U+FFFD. No control character is written raw: besides \" \\ \n \r \t, every C0 control, DEL
// and every C1 control is written as \u00XX (lower-case hex).
std::string JsonString(std::u16string_view text);
std::string JsonString(std::string_view utf8);

// Builds one object: `TJsonObject().Add("a", 1).Add("b", u"x").Str()` gives {"a":1,"b":"x"}.
class TJsonObject {
public:
    TJsonObject& Add(std::string_view key, std::u16string_view text);
    TJsonObject& Add(std::string_view key, std::string_view utf8);
    TJsonObject& Add(std::string_view key, const char* utf8) {
        return Add(key, std::string_view(utf8));
    }
    TJsonObject& Add(std::string_view key, std::int64_t number);
    TJsonObject& Add(std::string_view key, int number) {
        return Add(key, static_cast<std::int64_t>(number));
    }
    TJsonObject& AddBool(std::string_view key, bool value);
    // value is already JSON (an array or a nested object).
    TJsonObject& AddRaw(std::string_view key, std::string_view json);

    std::string Str() const { return "{" + FBody + "}"; }

private:
    void Key(std::string_view key);
    std::string FBody;
};

} // namespace ortelan::cli
