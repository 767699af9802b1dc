#pragma once
// Cuts the text of an HTML page into tokens, one per call: a tag with its attribute list, a word
// of text, a run of whitespace, or the end of the input. The lexer knows nothing of elements,
// scripts or document types and never rejects markup: malformed markup yields whatever the
// reading rules make of it, and the shop plugins depend on exactly those results.

#include "html/WebAttributes.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ortelan {

// The lexer makes only ttEOF, ttTEXT and ttTAG; the other kinds exist for listeners that sort
// tokens of their own.
enum class TWebTokenType : std::uint8_t { ttEOF, ttBAD, ttTEXT, ttTAG, ttTERM };

// Tokens are plain values: copying one is its clone.
class TWebToken {
public:
    TWebToken() = default;
    TWebTokenType TokenType() const { return FTokenType; }

protected:
    explicit TWebToken(TWebTokenType tokenType) : FTokenType(tokenType) {}

private:
    TWebTokenType FTokenType = TWebTokenType::ttEOF;
};

class TWebEofToken : public TWebToken {
public:
    TWebEofToken() : TWebToken(TWebTokenType::ttEOF) {}
};

class TWebTextToken : public TWebToken {
public:
    TWebTextToken() : TWebToken(TWebTokenType::ttTEXT) {}
    explicit TWebTextToken(std::u16string tokenText)
        : TWebToken(TWebTokenType::ttTEXT), FTokenText(std::move(tokenText)) {}

    std::u16string_view TokenText() const { return FViewed ? FView : FTokenText; }
    void SetTokenText(std::u16string_view tokenText) {
        FTokenText.assign(tokenText);
        FViewed = false;
    }
    // The text as a view of text that outlives the token, such as the lexer's source until its
    // next call: no copy for every tag name.
    void ViewTokenText(std::u16string_view tokenText) {
        FView = tokenText;
        FViewed = true;
    }

protected:
    TWebTextToken(TWebTokenType tokenType, std::u16string tokenText)
        : TWebToken(tokenType), FTokenText(std::move(tokenText)) {}

private:
    std::u16string FTokenText;
    std::u16string_view FView;
    bool FViewed = false;
};

// TokenText is the tag's name as written ("TD", "/td", "!--", "br/").
class TWebTagToken : public TWebTextToken {
public:
    TWebTagToken() : TWebTextToken(TWebTokenType::ttTAG, {}) {}
    explicit TWebTagToken(std::u16string name, TWebAttributes attributes = {})
        : TWebTextToken(TWebTokenType::ttTAG, std::move(name)), FAttributes(std::move(attributes)) {
    }

    // The lexer's attributes are spans of its source: a copy of the token reads them as long as
    // that text lives.
    const TWebAttributes& Attributes() const { return FAttributes; }
    TWebAttributes& Attributes() { return FAttributes; }

private:
    TWebAttributes FAttributes;
};

// The page text as the lexer reads it: UTF-16 code units and a read position that counts them.
struct TWebMemoryStream {
    std::u16string_view Text;
    std::size_t Position = 0;

    bool AtEnd() const { return Position >= Text.size(); }
};

class TWebHTMLLex {
public:
    // keepWords false: text tokens come back without their text. The scanner slices its text
    // runs from the source and never looks at the words, so it saves copying them.
    explicit TWebHTMLLex(bool keepWords = true) : FKeepWords(keepWords) {}

    // The next token, read from the stream's position, which is left just behind it (for a tag
    // closed by "/>" after whitespace or an attribute: on the "/", so that the next call yields
    // the matching end tag). The token lives in the lexer until the next call; copy what you
    // keep. A read past the end of the text behaves as the end of the input.
    const TWebToken& GetToken(TWebMemoryStream& aStream);

    // GetToken, except that a text token also takes in the words and whitespace that follow it,
    // up to where the next token would not be text or could start with a character that needs
    // GetToken's care ("<", "/", a word of NULs alone). A reader of runs of text learns where a
    // run ends in one call instead of one per word. Its text is that of the first token it takes.
    const TWebToken& GetRunToken(TWebMemoryStream& aStream);

    // Moves the position past TAB, LF, CR and space.
    static void SkipSpaces(TWebMemoryStream& aStream);

    // Forgets a pending "/>" end tag. A page whose parse was abandoned between a tag and its
    // "/>" must not hand that name to the next page.
    void Reset() { FTagsStack.clear(); }

private:
    const TWebToken& ReadToken(TWebMemoryStream& aStream);
    const TWebToken& ReadComment(TWebMemoryStream& aStream, std::u16string_view name);
    const TWebToken& ReadTag(TWebMemoryStream& aStream, std::u16string_view name);
    const TWebToken& SelfClosedEnd();

    bool FKeepWords;
    std::vector<std::u16string> FTagsStack;
    TWebEofToken FEofToken;
    // Whitespace always reads as one space; a word is its text, or empty without kept words.
    TWebTextToken FSpaceToken{u" "};
    TWebTextToken FTextToken;
    TWebTagToken FTagToken;
    std::u16string FName;
    std::u16string FAttributeName;
    std::u16string FAttributeValue;
};

} // namespace ortelan
