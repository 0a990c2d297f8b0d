/*
 * Reads a tab-separated text line by line and builds a DictionarySource from it. One Parser takes
 * the lines in order and picks a handler by the first field; further data follows as positional
 * fields and then key=value options. Order carries the structure: a pos belongs to the latest
 * entry, a frame to the latest pos, and a tr to the latest pos or frame. Headwords and
 * translations are converted to the file's encodings as they are read. The first bad line ends the
 * parse with a DictionarySourceError that gives the source name and line number.
 */
#include "tools/dictionary_compiler/dictionary_source_parser.h"

#include <charconv>
#include <map>
#include <vector>

#include "platform/win32/codepage.h"
#include "tools/dictionary_compiler/japanese_code.h"

namespace {

// Gives at least one piece, so callers may read piece 0 unchecked: "" yields one empty piece, and
// "a,,b" yields "a", "" and "b". The pieces are views into the text and last only as long as it
// does.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        // With no separator left, end is npos and the length is far too large; substr cuts it to
        // the rest of the text.
        pieces.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) return pieces;
        start = end + 1;
    }
}

// Takes the text only if all of it is a decimal number that fits T. Empty text, a leading space or
// plus sign, a minus sign for an unsigned T, and overflow (70000 for 16 bits) are errors.
template <class T>
T Number(std::string_view text, const char* what) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so "12x" would pass as 12 without the
    // check on end.
    if (error != std::errc() || end != text.data() + text.size()) {
        throw DictionarySourceError(std::string("bad ") + what + " \"" + std::string(text) + "\"");
    }
    return value;
}

// Domains are numbered from 1 and bits from 0, so domain 80 sets bit 79. Repeated spaces and an
// empty list are accepted, and a domain named twice sets the same bit.
ej::DomainSet Domains(std::string_view list) {
    ej::DomainSet set;
    for (std::string_view name : Split(list, ' ')) {
        if (name.empty()) continue;
        int number = ej::DomainNumber(name);
        // A negative result means the name is not known; the text must then be the number itself.
        if (number < 0) number = Number<int>(name, "domain");
        if (number < 1 || number > 80) {
            throw DictionarySourceError("domain " + std::string(name) + " is not 1 to 80");
        }
        set.set(static_cast<std::size_t>(number - 1));
    }
    return set;
}

// A slot code is a number, or a name when the names know semantic features.
std::uint16_t SlotCode(std::string_view text, const SourceNames& names) {
    // Without a semantic feature resolver, a name falls through to Number and is rejected there.
    if (!text.empty() && (text[0] < '0' || text[0] > '9') && names.semanticFeature) {
        const std::optional<std::uint16_t> code = names.semanticFeature(text);
        if (!code)
            throw DictionarySourceError("unknown semantic feature \"" + std::string(text) + "\"");
        return *code;
    }
    return Number<std::uint16_t>(text, "slot code");
}

// Three records joined by ";", each kind/codes/first name/second name, where only the kind is
// required. In "4/1,2/ga;4/3/wo;0" the first slot has kind 4, codes 1 and 2 and first name "ga",
// and the third has just kind 0. The names are stored as written.
ej::CompiledSemanticSlots Slots(std::string_view text, const SourceNames& names) {
    const std::vector<std::string_view> slots = Split(text, ';');
    if (slots.size() != 3) throw DictionarySourceError("slots need three records");
    ej::CompiledSemanticSlots result;
    for (std::size_t i = 0; i < 3; ++i) {
        const std::vector<std::string_view> parts = Split(slots[i], '/');
        if (parts.size() > 4) throw DictionarySourceError("bad semantic slot");
        result[i].kind = Number<std::uint8_t>(parts[0], "slot kind");
        // An empty code list has to be skipped here, because Split would return one empty piece
        // and SlotCode would reject it. So "4//ga" is a slot with a name and no codes.
        if (parts.size() > 1 && !parts[1].empty()) {
            const std::vector<std::string_view> codes = Split(parts[1], ',');
            if (codes.size() > 10) throw DictionarySourceError("more than ten slot codes");
            for (std::size_t c = 0; c < codes.size(); ++c) {
                result[i].codes[c] = SlotCode(codes[c], names);
            }
        }
        if (parts.size() > 2) result[i].firstName = parts[2];
        if (parts.size() > 3) result[i].secondName = parts[3];
    }
    return result;
}

// Holds the source being built and two pointers into its vectors that say where the next frame or
// tr goes. The names are kept by reference and must outlive the parser.
class Parser {
  public:
    Parser(const SourceNames& names) : names_(names) {}

    // The fields are views into the line, so whatever is kept must be copied into the source
    // before this returns. Positional fields beyond those needed are ignored for gfw, idiom and
    // entry records.
    void Line(std::string_view line) {
        if (line.empty() || line[0] == '#') return;
        const std::vector<std::string_view> fields = Split(line, '\t');
        const std::string_view kind = fields[0];
        if (kind == "dictionary") {
            Header(fields);
        } else if (kind == "gfw") {
            Need(fields, 2);
            source_.grammaticalFormWords.push_back(ShiftJisText(fields[1]));
        } else if (kind == "idiom") {
            Need(fields, 4);
            const auto list = Number<std::size_t>(fields[1], "idiom list");
            if (list >= ej::compiled_format::kIdiomListCount) {
                throw DictionarySourceError("idiom list is not 0 to 7");
            }
            // A single idiom record turns the whole table on; lists that receive no item stay
            // empty.
            source_.hasIdiomTable = true;
            source_.idiomLists[list].emplace_back(ShiftJisText(fields[2]),
                                                  Number<std::uint32_t>(fields[3], "idiom value"));
        } else if (kind == "entry") {
            Need(fields, 2);
            source_.entries.push_back({ShiftJisText(fields[1]), {}});
            // Clearing both makes a tr or frame that comes before the new entry's first pos an
            // error, instead of adding it to the previous entry.
            chainHead_ = finePOS_ = nullptr;
        } else if (kind == "pos") {
            if (source_.entries.empty()) throw DictionarySourceError("pos before any entry");
            source_.entries.back().finePOSes.push_back(FinePOS(fields));
            // Taken again after each push, since growing the vector may move its elements and
            // leave older pointers dangling.
            chainHead_ = finePOS_ = &source_.entries.back().finePOSes.back();
        } else if (kind == "frame") {
            if (!chainHead_) throw DictionarySourceError("frame without a pos");
            // Frames are added to the pos and not to the previous frame, so the chain stays flat:
            // a pos and two frames give one fine part of speech with two caseFrames. The tr lines
            // that follow go to the newest frame, so the pos's own translations must come before
            // its first frame.
            chainHead_->caseFrames.push_back(FinePOS(fields));
            finePOS_ = &chainHead_->caseFrames.back();
        } else if (kind == "tr") {
            if (!finePOS_) throw DictionarySourceError("tr without a pos");
            finePOS_->paraphrases.push_back(Paraphrase(fields));
        } else {
            throw DictionarySourceError("unknown record \"" + std::string(kind) + "\"");
        }
    }

    // Moves the result out, so call it once, after the last line.
    DictionarySource Take() { return std::move(source_); }

  private:
    static void Need(const std::vector<std::string_view>& fields, std::size_t count) {
        if (fields.size() < count) throw DictionarySourceError("missing field");
    }

    // Splits each field at its first "=", so a value may hold more of them: "note=a=b" gives
    // "a=b". A repeated key keeps its last value. The map is sorted, so callers meet the options
    // in key order, not in the order of the line. An empty field, as a trailing tab leaves, is an
    // error.
    static std::map<std::string_view, std::string_view> Options(
        const std::vector<std::string_view>& fields, std::size_t first) {
        std::map<std::string_view, std::string_view> options;
        for (std::size_t i = first; i < fields.size(); ++i) {
            const std::size_t equals = fields[i].find('=');
            if (equals == std::string_view::npos) {
                throw DictionarySourceError("expected key=value, got \"" + std::string(fields[i]) +
                                            "\"");
            }
            options[fields[i].substr(0, equals)] = fields[i].substr(equals + 1);
        }
        return options;
    }

    // "#12" gives 12 directly, bypassing the names; it is the only form accepted when no resolver
    // is set.
    static std::uint16_t Resolve(
        std::string_view name,
        const std::function<std::optional<std::uint16_t>(std::string_view)>& resolver,
        const char* what) {
        if (name.starts_with('#')) return Number<std::uint16_t>(name.substr(1), what);
        std::optional<std::uint16_t> value = resolver ? resolver(name) : std::nullopt;
        if (!value)
            throw DictionarySourceError(std::string("unknown ") + what + " \"" + std::string(name) +
                                        "\"");
        return *value;
    }

    // Keys left out keep their present values, so a second dictionary record changes only what it
    // names.
    void Header(const std::vector<std::string_view>& fields) {
        for (const auto& [key, value] : Options(fields, 1)) {
            if (key == "number") {
                source_.number = Number<std::uint16_t>(value, "number");
            } else if (key == "domains") {
                source_.domains = Domains(value);
            } else if (key == "trailer") {
                source_.trailer = Number<std::uint32_t>(value, "trailer");
            } else {
                throw DictionarySourceError("unknown key " + std::string(key));
            }
        }
    }

    // Serves both pos and frame records. A label and a reference are only stored here, not matched
    // with each other.
    SourceFinePOS FinePOS(const std::vector<std::string_view>& fields) {
        Need(fields, 2);
        SourceFinePOS finePOS;
        finePOS.category = Resolve(fields[1], names_.category, "part of speech");
        for (const auto& [key, value] : Options(fields, 2)) {
            if (key == "id") {
                finePOS.label = value;
            } else if (key == "ref") {
                finePOS.reference = value;
            } else if (key == "priority") {
                finePOS.priorityClass = Number<std::uint8_t>(value, "priority");
            } else if (key == "score") {
                // Read as signed so that negative scores can be written: -5 is stored as 65531,
                // which reads as -5 again when cast to a signed 16-bit value.
                finePOS.score = static_cast<std::uint16_t>(Number<std::int32_t>(value, "score"));
            } else if (key == "flags") {
                for (std::string_view flag : Split(value, ',')) {
                    switch (Number<int>(flag, "flag")) {
                        case 14:
                            finePOS.flag14 = true;
                            break;
                        case 16:
                            finePOS.flag16 = true;
                            break;
                        case 24:
                            finePOS.flag24 = true;
                            break;
                        case 21:
                            finePOS.flag21 = true;
                            break;
                        case 26:
                            finePOS.flag26 = true;
                            break;
                        case 28:
                            finePOS.flag28 = true;
                            break;
                        case 30:
                            finePOS.flag30 = true;
                            break;
                        default:
                            throw DictionarySourceError("unknown flag " + std::string(flag));
                    }
                }
            } else if (key == "attrs") {
                // Position decides the slot: "|up" leaves the first string empty and puts "up" in
                // the second.
                const std::vector<std::string_view> attributes = Split(value, '|');
                if (attributes.size() > 3) throw DictionarySourceError("more than three attrs");
                for (std::size_t i = 0; i < attributes.size(); ++i) {
                    finePOS.attributes[i] = attributes[i];
                }
            } else if (key == "weights") {
                // Created before the loop, so "weights=" gives a list that is present but empty,
                // unlike a record without the key.
                finePOS.domainWeights.emplace();
                for (std::string_view pair : Split(value, ',')) {
                    if (pair.empty()) continue;
                    const std::vector<std::string_view> parts = Split(pair, ':');
                    if (parts.size() != 2) throw DictionarySourceError("bad domain weight");
                    finePOS.domainWeights->push_back({Number<std::uint32_t>(parts[0], "domain"),
                                                      Number<std::uint16_t>(parts[1], "weight")});
                }
            } else {
                throw DictionarySourceError("unknown key " + std::string(key));
            }
        }
        return finePOS;
    }

    // A phrase pattern's Japanese texts, between "<" and ">", in internal code as the
    // translations; the rest of the pattern is ASCII.
    static std::string PhrasePatternToCode(std::string_view pattern) {
        // Each round copies the ASCII up to the next "<", then converts the text inside and keeps
        // its brackets. For "a<X>b" the first round writes "a<" + code of X + ">", and the second
        // copies "b" and stops.
        std::string code;
        while (!pattern.empty()) {
            const std::size_t open = pattern.find('<');
            for (const char c : pattern.substr(0, open)) {
                // The cast is needed because char may be signed, and bytes from 0x80 up would then
                // compare as negative.
                if (static_cast<unsigned char>(c) >= 0x80)
                    throw DictionarySourceError("a phrase pattern outside <> is ASCII");
            }
            code += pattern.substr(0, open);
            if (open == std::string_view::npos) break;
            const std::size_t close = pattern.find('>', open);
            if (close == std::string_view::npos)
                throw DictionarySourceError("a phrase pattern's < is not closed");
            code += '<' + JapaneseToCode(pattern.substr(open + 1, close - open - 1)) + '>';
            pattern.remove_prefix(close + 1);
        }
        if (code.empty()) throw DictionarySourceError("empty phrase pattern");
        return code;
    }

    // The translation text is converted after the options are read, because the conversion depends
    // on class= and code=.
    SourceParaphrase Paraphrase(const std::vector<std::string_view>& fields) {
        Need(fields, 2);
        SourceParaphrase paraphrase;
        const auto options = Options(fields, 2);
        std::string_view className;
        bool isCode = false;
        for (const auto& [key, value] : options) {
            if (key == "class") {
                className = value;
                paraphrase.japaneseClass = Resolve(value, names_.japaneseClass, "Japanese class");
            } else if (key == "key") {
                // Read in 64 bits so that a key can be written either unsigned or as a negative
                // number: -1 and 4294967295 give the same key.
                paraphrase.keyNumber =
                    static_cast<std::uint32_t>(Number<std::int64_t>(value, "key"));
            } else if (key == "value") {
                paraphrase.value16 = Number<std::uint16_t>(value, "value");
            } else if (key == "value2") {
                paraphrase.value2 = Number<std::uint8_t>(value, "value2");
            } else if (key == "flag") {
                paraphrase.flag20 = Number<int>(value, "flag") != 0;
            } else if (key == "note") {
                paraphrase.note = ShiftJisText(value);
            } else if (key == "pattern") {
                paraphrase.phrasePattern = PhrasePatternToCode(value);
            } else if (key == "domains") {
                paraphrase.domains = Domains(value);
            } else if (key == "slots") {
                paraphrase.semanticSlots = Slots(value, names_);
            } else if (key == "code") {
                isCode = Number<int>(value, "code") != 0;
            } else {
                throw DictionarySourceError("unknown key " + std::string(key));
            }
        }
        // With code=1 the text skips the dictionary-form conversion and the check of its ending
        // against the class.
        if (isCode) {
            paraphrase.text = ShiftJisText(fields[1]);
        } else {
            // The class is passed as written in the record, and is empty when there is none. No
            // result means the text's ending doesn't fit the class.
            std::optional<std::string> code = DictionaryFormToCode(fields[1], className);
            if (!code) {
                throw DictionarySourceError("\"" + std::string(fields[1]) +
                                            "\" does not end as class " + std::string(className) +
                                            " says");
            }
            paraphrase.text = std::move(*code);
        }
        return paraphrase;
    }

    const SourceNames& names_;
    DictionarySource source_;
    // The latest pos of the current entry, which collects the frames; null until the entry has
    // one.
    SourceFinePOS* chainHead_ = nullptr;
    // Where the next tr goes: the latest pos, or its latest frame once there is one.
    SourceFinePOS* finePOS_ = nullptr;
};

}  // namespace

DictionarySource ParseDictionarySource(std::istream& in, const std::string& sourceName,
                                       const SourceNames& names) {
    Parser parser(names);
    std::string line;
    std::size_t number = 0;
    while (std::getline(in, line)) {
        ++number;
        // getline removes only the "\n", so in a text with CRLF line ends the "\r" would otherwise
        // stay in the last field.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            parser.Line(line);
        } catch (const DictionarySourceError& error) {
            // Handlers don't know their position, so it is put in front here, as in "name:12:
            // missing field". Exceptions of other types pass through unchanged.
            throw DictionarySourceError(sourceName + ":" + std::to_string(number) + ": " +
                                        error.what());
        }
    }
    return parser.Take();
}
