// Loads markup schemes (the program's built-in ones and scheme files) into MarkupTags, keeping
// every scheme loaded once per process.
#pragma once

#include <cstdint>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine-server/markup/markup_tags_flex_lexer.h"
#include "engine-server/pipeline/markup_tags.h"
#include "framework/engine_error_codes.h"

class ITranslationErrorHelper;
class TokenTextStore;

// Cuts a scheme text into tokens: a kind (MarkupSchemeTokenKind) and the text in UTF-16.
class MarkupTagsTokenizer : private MarkupTagsFlexLexer {
  public:
    // Starts over on the stream; an unreadable stream reads as empty.
    void Attach(std::istream* in);
    // Throws FlexScannerError for a failure of the scanner.
    int NextToken(std::u16string* text);

  private:
    int LexerInput(char* buffer, int size) override;
    std::istream* in_ = nullptr;
};

// The loaded schemes of the process, keyed by location; file schemes are read again when the
// file changes.
class MarkupSchemeCache {
  public:
    static MarkupSchemeCache& Instance();

    // Copies the cached tables into the target; false when there is no current entry. Throws
    // FileException when a file scheme's time cannot be read.
    bool Lookup(const std::string& location, bool isFile, MarkupTags& target);
    void Store(const std::string& location, bool isFile, const MarkupTags& loaded);
    void EraseEntry(const std::string& location);

  private:
    struct Entry {
        std::int64_t time = 0;
        std::unique_ptr<MarkupTags> tags;
    };
    static std::int64_t FileTime(const std::string& location, bool isFile);

    std::mutex lock_;
    std::map<std::string, Entry> entries_;
};

class MarkupSchemeReader {
  public:
    // Loads "builtin://<name>" or "file:///<path>" into the target (adding to what it holds);
    // any other location does nothing. Warnings and errors go to the error helper (may be null).
    void LoadScheme(MarkupTags& target, const std::string& location, TokenTextStore* store,
                    ITranslationErrorHelper* errors);

  private:
    struct SchemeToken {
        int kind = kSchemeEnd;
        std::u16string text;
    };

    bool LoadBuiltinScheme(MarkupTags& target, const std::string& location,
                           const std::string& name);
    void ParseScheme(MarkupTags& target, std::istream& in, const std::string& location,
                     bool isFile);
    void ParseTag(MarkupTags& target, const std::u16string& elementText);
    void ParseCharRef(MarkupTags& target, const std::u16string& elementText);
    void ParseGlobalTranslateAttributes(MarkupTags& target);
    void ParseTagAttributes(const std::u16string& elementText, std::u16string* name, TagInfo* info);
    void ParseNameList(std::set<std::u16string>& names);
    static char16_t ParseHexValue(std::u16string_view text);
    SchemeToken NextToken();
    void PushBack(SchemeToken token);
    void Warn(long severity, EngineErrorCode code, std::u16string_view argument);

    MarkupTagsTokenizer tokenizer_;
    std::vector<SchemeToken> pushedBack_;
    ITranslationErrorHelper* errors_ = nullptr;
};

// The attribute words of a scheme element: its text after the element name, split at white
// space, up to the first '>'.
std::vector<std::u16string> SplitMarkupAttributes(std::u16string_view elementText);
// The text after the first '=', without one pair of enclosing double quotes.
std::u16string GetMarkupAttributeValue(std::u16string_view word);

// The scheme location of HTML input.
inline constexpr const char* kHTMLMarkupSchemeLocation = "builtin://HTMLMarkup";
