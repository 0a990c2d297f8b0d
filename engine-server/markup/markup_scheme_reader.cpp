/*
 * Reads a markup scheme from a built-in resource or a file into the tables of a MarkupTags.
 * LoadScheme chooses the source by the location's prefix and asks the process-wide cache first; on
 * a miss ParseScheme pulls tokens from the flex scanner, hands tag and reference elements to their
 * own parsers and stores the result. The parsers share one token of lookahead, through which they
 * give back what they cannot use. Bad input is reported as a warning.
 */
#include "engine-server/markup/markup_scheme_reader.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "Tarnic/Utils/ascii_case.h"
#include "engine-server/frame/translation_error_helper.h"
#include "engine-server/markup/builtin_resources.h"
#include "framework/file_helpers.h"
#include "platform/com/variant.h"
#include "platform/win32/codepage.h"

namespace {

constexpr std::string_view kBuiltinPrefix = "builtin://";
constexpr std::string_view kFilePrefix = "file:///";

bool IsSchemeSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f' || c == u'\r' || c == u'\n';
}

std::string UpperAsciiNarrow(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return upper;
}

bool StartsWithIgnoringCase(std::u16string_view text, std::u16string_view prefix) {
    return text.size() >= prefix.size() &&
           EqualIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// Scheme texts are in code page 1252.
std::u16string FromSchemeBytes(std::string_view bytes) { return MultiByteToWide(1252, bytes); }

}  // namespace

// ---------------------------------------------------------------------------------------------

void MarkupTagsTokenizer::Attach(std::istream* in) {
    // The scanner gets its bytes through LexerInput, not from a stream of flex's own, so yyrestart
    // is given null and only drops what was buffered. The stream is not owned and must outlive the
    // NextToken calls.
    in_ = in;
    yyrestart(static_cast<std::istream*>(nullptr));
    ResetScanner();
}

int MarkupTagsTokenizer::LexerInput(char* buffer, int size) {
    // Zero tells flex that the input has ended. A last short read still returns its bytes: with 10
    // left and room for 100, gcount is 10 and the stream is then failed, so the next call returns
    // 0.
    if (!in_ || !*in_) return 0;
    in_->read(buffer, size);
    return static_cast<int>(in_->gcount());
}

int MarkupTagsTokenizer::NextToken(std::u16string* text) {
    const int kind = yylex();
    if (kind == 0 || kind == kSchemeEnd) {
        text->clear();
        return kSchemeEnd;
    }
    // For these three kinds the text is in accumulation_, not in the last match. YYText is valid
    // only until the next yylex call, so it is converted here at once.
    if (kind == kSchemeUnknownStartTag || kind == kSchemeUnknownEndTag || kind == kSchemeComment)
        *text = FromSchemeBytes(accumulation_);
    else
        *text = FromSchemeBytes(std::string_view(YYText(), static_cast<std::size_t>(YYLeng())));
    return kind;
}

// ---------------------------------------------------------------------------------------------

MarkupSchemeCache& MarkupSchemeCache::Instance() {
    static MarkupSchemeCache cache;
    return cache;
}

std::int64_t MarkupSchemeCache::FileTime(const std::string& location, bool isFile) {
    // Built-in schemes have the constant time 0, so their entries never count as changed.
    if (!isFile) return 0;
    const std::string path = location.substr(kFilePrefix.size());
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) throw FileException(path.c_str(), errno);
    return static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}

bool MarkupSchemeCache::Lookup(const std::string& location, bool isFile, MarkupTags& target) {
    std::lock_guard guard(lock_);
    const auto it = entries_.find(UpperAsciiNarrow(location));
    if (it == entries_.end()) return false;
    // Any different time counts as a change, an older one too.
    if (FileTime(location, isFile) != it->second.time) {
        entries_.erase(it);
        return false;
    }
    target.AssignTables(*it->second.tags);
    return true;
}

void MarkupSchemeCache::Store(const std::string& location, bool isFile, const MarkupTags& loaded) {
    std::lock_guard guard(lock_);
    const std::string key = UpperAsciiNarrow(location);
    entries_.erase(key);
    Entry entry;
    entry.time = FileTime(location, isFile);
    entry.tags = loaded.Clone();
    entries_.emplace(key, std::move(entry));
}

void MarkupSchemeCache::EraseEntry(const std::string& location) {
    std::lock_guard guard(lock_);
    entries_.erase(UpperAsciiNarrow(location));
}

// ---------------------------------------------------------------------------------------------

std::vector<std::u16string> SplitMarkupAttributes(std::u16string_view elementText) {
    // Moves one index past '<' and the element name, then word by word. Quotes do not join words,
    // so NAME="a b" gives two of them, and a text without '>' is read to its end.
    std::vector<std::u16string> words;
    std::size_t i = 0;
    if (i < elementText.size() && elementText[i] == u'<') ++i;
    while (i < elementText.size() && !IsSchemeSpace(elementText[i]) && elementText[i] != u'>') ++i;
    for (;;) {
        while (i < elementText.size() && IsSchemeSpace(elementText[i])) ++i;
        if (i >= elementText.size() || elementText[i] == u'>') break;
        const std::size_t start = i;
        while (i < elementText.size() && !IsSchemeSpace(elementText[i]) && elementText[i] != u'>')
            ++i;
        words.emplace_back(elementText.substr(start, i - start));
    }
    return words;
}

std::u16string GetMarkupAttributeValue(std::u16string_view word) {
    const std::size_t equals = word.find(u'=');
    if (equals == std::u16string_view::npos) return {};
    std::u16string_view value = word.substr(equals + 1);
    if (!value.empty() && value.front() == u'"') value.remove_prefix(1);
    if (!value.empty() && value.back() == u'"') value.remove_suffix(1);
    return std::u16string(value);
}

void MarkupSchemeReader::Warn(long severity, EngineErrorCode code, std::u16string_view argument) {
    if (!errors_) return;
    Variant arg(argument);
    errors_->LogError(severity, ErrorCodeNumber(code), &arg);
}

void MarkupSchemeReader::LoadScheme(MarkupTags& target, const std::string& location,
                                    TokenTextStore* store, ITranslationErrorHelper* errors) {
    errors_ = errors;
    bool filled = false;
    // Prefixes are matched with their exact case. compare cuts the range at the end of a short
    // location, so an empty one matches neither prefix and nothing happens.
    if (location.compare(0, kBuiltinPrefix.size(), kBuiltinPrefix) == 0) {
        filled = LoadBuiltinScheme(target, location, location.substr(kBuiltinPrefix.size()));
    } else if (location.compare(0, kFilePrefix.size(), kFilePrefix) == 0) {
        const std::string path = location.substr(kFilePrefix.size());
        try {
            if (MarkupSchemeCache::Instance().Lookup(location, true, target)) {
                filled = true;
            } else {
                std::ifstream in(path, std::ios::binary);
                // Set before parsing, because ParseScheme can end in a FileException from the
                // cache's Store; the target still gets its text store then. A file that cannot be
                // opened reads as empty and reaches the catch below that way.
                filled = true;
                ParseScheme(target, in, location, true);
            }
        } catch (const FileException&) {
            Warn(3, EngineErrorCode::MarkupSchemeNotFound, Utf8ToUtf16(path));
        }
    }
    if (filled) target.SetTokenTextStore(store);
}

bool MarkupSchemeReader::LoadBuiltinScheme(MarkupTags& target, const std::string& location,
                                           const std::string& name) {
    if (MarkupSchemeCache::Instance().Lookup(location, false, target)) return true;
    std::string_view bytes;
    if (!FindBuiltinResource("MarkupScheme", name, &bytes) || bytes.empty()) {
        Warn(3, EngineErrorCode::MarkupSchemeNotFound, Utf8ToUtf16(name));
        return false;
    }
    std::istringstream in{std::string(bytes)};
    ParseScheme(target, in, location, false);
    return true;
}

void MarkupSchemeReader::ParseScheme(MarkupTags& target, std::istream& in,
                                     const std::string& location, bool isFile) {
    tokenizer_.Attach(&in);
    pushedBack_.clear();
    try {
        for (;;) {
            SchemeToken token = NextToken();
            switch (token.kind) {
                case kSchemeEnd:
                    break;
                case kSchemeComment:
                case kSchemeWhiteSpace:
                case kSchemeHeader:
                    continue;
                case kSchemeTag:
                    ParseTag(target, token.text);
                    continue;
                case kSchemeTranslateAttributes:
                    ParseGlobalTranslateAttributes(target);
                    continue;
                case kSchemeCharRef:
                    ParseCharRef(target, token.text);
                    continue;
                default:
                    Warn(2, EngineErrorCode::MarkupSchemeInputIgnored, token.text);
                    continue;
            }
            break;
        }
    } catch (...) {
        // A scanner failure ends the reading but is not passed on; the tags and references entered
        // so far stay in the target.
        Warn(2, EngineErrorCode::MarkupSchemeUnreadable, Utf8ToUtf16(location));
    }
    // What was read, also partly, is what later chains get.
    MarkupSchemeCache::Instance().Store(location, isFile, target);
}

void MarkupSchemeReader::ParseTag(MarkupTags& target, const std::u16string& elementText) {
    // Reads the element's attributes, then its body up to the TAG end tag. ParseNameList stops at
    // a list's end tag and pushes it back, and the loop then takes it as one of the skipped kinds.
    std::u16string name;
    TagInfo info;
    ParseTagAttributes(elementText, &name, &info);
    name = ToUpperAscii(name);
    for (bool reading = true; reading;) {
        SchemeToken token = NextToken();
        switch (token.kind) {
            case kSchemeCanContain:
                ParseNameList(info.canContain);
                break;
            case kSchemeRequiredContainers:
                ParseNameList(info.requiredContainers);
                break;
            case kSchemeDontCopyAttributes:
                ParseNameList(info.dontCopyAttributes);
                break;
            case kSchemeTranslateAttributes:
                ParseNameList(info.translateAttributes);
                break;
            case kSchemeCanContainEnd:
            case kSchemeRequiredContainersEnd:
            case kSchemeDontCopyAttributesEnd:
            case kSchemeTranslateAttributesEnd:
            case kSchemeWhiteSpace:
            case kSchemeComment:
                break;
            case kSchemeTagEnd:
            case kSchemeEnd:
                reading = false;
                break;
            default:
                // The end tag is optional: a following TAG element, for example, ends this one and
                // goes back to ParseScheme, which reads it as the next definition.
                PushBack(std::move(token));
                reading = false;
                break;
        }
    }
    // The first definition of a tag stays.
    target.Tags().emplace(std::move(name), std::move(info));
}

void MarkupSchemeReader::ParseTagAttributes(const std::u16string& elementText, std::u16string* name,
                                            TagInfo* info) {
    for (const std::u16string& word : SplitMarkupAttributes(elementText)) {
        if (EqualIgnoringAsciiCase(word, u"EMPTY"))
            info->empty = true;
        else if (EqualIgnoringAsciiCase(word, u"TREATASEMPTY"))
            info->treatAsEmpty = true;
        else if (EqualIgnoringAsciiCase(word, u"BREAKING"))
            info->breaking = true;
        else if (EqualIgnoringAsciiCase(word, u"DONTCOPY"))
            info->dontCopy = true;
        else if (EqualIgnoringAsciiCase(word, u"DONTTRANSLATE"))
            info->dontTranslate = true;
        else if (StartsWithIgnoringCase(word, u"NAME="))
            *name = GetMarkupAttributeValue(word);
        else
            Warn(2, EngineErrorCode::MarkupSchemeAttributeIgnored, word);
    }
    // Checked after the loop, since the two words and NAME can come in any order. With both given,
    // treatAsEmpty wins.
    if (info->empty && info->treatAsEmpty) {
        Warn(2, EngineErrorCode::AtomicEmptyAttributeIgnored, ToUpperAscii(*name));
        info->empty = false;
    }
}

void MarkupSchemeReader::ParseCharRef(MarkupTags& target, const std::u16string& elementText) {
    std::u16string name;
    char16_t code = 0;
    bool preserve = false;
    for (const std::u16string& word : SplitMarkupAttributes(elementText)) {
        // Only the beginning of a word is compared here, so PRESERVE with or without a value sets
        // the flag. Other words are passed over without a warning, unlike in ParseTagAttributes.
        if (StartsWithIgnoringCase(word, u"NAME"))
            name = GetMarkupAttributeValue(word);
        else if (StartsWithIgnoringCase(word, u"UNICODEHEX"))
            code = ParseHexValue(GetMarkupAttributeValue(word));
        else if (StartsWithIgnoringCase(word, u"PRESERVE"))
            preserve = true;
    }
    // The name keeps its case, which tells Agrave from agrave. The table is keyed by code and
    // emplace keeps the first name: after amp for 0x26, AMP for the same code changes nothing.
    target.CharRefs().emplace(code, name);
    if (preserve) target.PreservedRefs().insert(name);
}

char16_t MarkupSchemeReader::ParseHexValue(std::u16string_view text) {
    // The x is optional: xC0 and C0 both give 12 * 16 + 0 = 192.
    if (!text.empty() && (text[0] == u'x' || text[0] == u'X')) text.remove_prefix(1);
    unsigned value = 0;
    for (char16_t c : text) {
        unsigned digit;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else
            break;  // the value ends at anything that is no hexadecimal digit
        value = value * 16 + digit;
    }
    // Only the low 16 bits are kept, so 12345 gives 0x2345.
    return static_cast<char16_t>(value);
}

void MarkupSchemeReader::ParseNameList(std::set<std::u16string>& names) {
    for (;;) {
        SchemeToken token = NextToken();
        if (token.kind == kSchemeWord) {
            names.insert(ToUpperAscii(token.text));
        } else if (token.kind != kSchemeWhiteSpace && token.kind != kSchemeComment) {
            // The end of input is pushed back as well, so the caller sees it without asking the
            // scanner again. An empty list leaves the set unchanged.
            PushBack(std::move(token));
            return;
        }
    }
}

void MarkupSchemeReader::ParseGlobalTranslateAttributes(MarkupTags& target) {
    ParseNameList(target.GlobalTranslateAttributes());
    SchemeToken token = NextToken();
    // ParseScheme has no case for this end tag and would report it as ignored input, so it is
    // consumed here.
    if (token.kind != kSchemeTranslateAttributesEnd) PushBack(std::move(token));
}

MarkupSchemeReader::SchemeToken MarkupSchemeReader::NextToken() {
    if (!pushedBack_.empty()) {
        SchemeToken token = std::move(pushedBack_.back());
        pushedBack_.pop_back();
        return token;
    }
    SchemeToken token;
    token.kind = tokenizer_.NextToken(&token.text);
    return token;
}

// Holds at most one token; a second one would replace the first. The callers push back just the
// token they have taken last, when the slot is empty.
void MarkupSchemeReader::PushBack(SchemeToken token) { pushedBack_.assign(1, std::move(token)); }
