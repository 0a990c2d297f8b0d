/*
 * Turns a word into possible base forms by prefix and ending rules, and ties each result to the
 * derivation that explains it. ParseAffixRules reads rules and templates from tab-separated text.
 * An AffixRuleIndex narrows a word to the rules whose first or last bytes could match, and
 * AffixRule::Apply makes the full test and builds the result. The rule sets walk those candidates
 * with a RuleCursor, whose position says which rule made the current word and so which derivation
 * Accept and Refuses consult. NextGeneratingRule walks the prefix and suffix tables directly,
 * without index or cursor.
 */
#include "ej-engine/rewriting/affix_rules.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <limits>
#include <map>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/semantic_categories.h"
#include "platform/win32/codepage.h"

extern const char AffixRulesText[];

namespace ej {

namespace {

// Limit for ending rules, counting one byte beyond the text: a stem of 155 bytes with a
// replacement of 5 makes 161 and is refused.
constexpr std::size_t kRuleBufferSize = 160;
constexpr std::size_t kMaxPrefixResult = 80;
constexpr std::size_t kMaxAffixText = 10;

char LowerAscii(char c) {
    return static_cast<char>(ej::FoldAsciiLower(static_cast<unsigned char>(c)));
}
char UpperAscii(char c) {
    return ej::IsAsciiLower(static_cast<unsigned char>(c)) ? static_cast<char>(c - 32) : c;
}
bool IsWhiteSpace(char c) { return ej::IsAsciiSpace(static_cast<unsigned char>(c)); }

}  // namespace

// Matches the pattern against the end of the word and puts the replacement in its place. In a
// pattern, capital C is a consonant and V a vowel that must be the same byte wherever they recur;
// D and W are a consonant and a vowel with no such tie. Other bytes match themselves in either
// case. With pattern CCing and replacement C, "running" has the stem "ru", C is bound to n twice,
// and the result is "run".
bool AffixPatternRewrite(RewrittenWord& out, std::size_t bufferSize, std::string_view word,
                         std::string_view replacement, std::string_view pattern,
                         std::size_t minStem) {
    if (pattern.size() > word.size()) return false;
    // Most patterns end in a plain letter, which turns most words down at once.
    if (!pattern.empty()) {
        const char last = pattern.back();
        // word.back() has a byte to give here: the pattern is not empty and is no longer than the
        // word.
        if (last != 'C' && last != 'D' && last != 'V' && last != 'W' &&
            LowerAscii(last) != LowerAscii(word.back())) {
            return false;
        }
    }
    const std::size_t stem = word.size() - pattern.size();
    if (stem < minStem || stem + replacement.size() + 1 > bufferSize) return false;
    // Zero means that the letter is not bound yet. The first C or V in the pattern tests the
    // letter class and binds the byte, and later ones compare with it exactly, case included.
    char consonant = 0, vowel = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = word[stem + i];
        const auto u = static_cast<unsigned char>(c);
        switch (pattern[i]) {
            case 'C':
                if (consonant ? c != consonant : !ej::IsConsonantLetter(u)) return false;
                consonant = c;
                break;
            case 'D':
                if (!ej::IsConsonantLetter(u)) return false;
                break;
            case 'V':
                if (vowel ? c != vowel : !ej::IsVowelLetter(u)) return false;
                vowel = c;
                break;
            case 'W':
                if (!ej::IsVowelLetter(u)) return false;
                break;
            default:
                if (LowerAscii(pattern[i]) != LowerAscii(c)) return false;
        }
    }
    // The output is touched only once the whole pattern has matched, so a mismatch leaves its
    // former content in place.
    out.Clear();
    if (!out.Append(word.substr(0, stem))) return false;
    for (std::size_t i = 0; i < replacement.size(); ++i) {
        char c = replacement[i];
        if (c == 'C') {
            c = consonant;
        } else if (c == 'V') {
            c = vowel;
        } else if ((c == 'D' || c == 'W') && i < pattern.size()) {
            // D and W are not remembered as C and V are: the byte is taken from the word at the
            // same offset as in the replacement, so the two letters must stand at equal offsets in
            // both texts. With pattern Died and replacement Dy, "carried" has the stem "car", D at
            // offset 0 gives r, and the result is "carry".
            c = word[stem + i];
        }
        if (!out.Append(c)) return false;
    }
    return true;
}

bool AffixRule::Apply(std::string_view word, RewrittenWord& out) const {
    if (!prefixMode) {
        // A minimum stem of 0 lets the pattern cover the whole word; the length test then refuses
        // a result with nothing left.
        return AffixPatternRewrite(out, kRuleBufferSize, word, replacement, pattern, 0) &&
               out.Length() > 0;
    }
    if (word.size() < pattern.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Only the word's byte is lowered, since ReadRule has already lowered the patterns of
        // prefix rules. C, D, V and W are plain letters here.
        if (LowerAscii(word[i]) != pattern[i]) return false;
    }
    const std::string_view rest = word.substr(pattern.size());
    if (replacement.size() + rest.size() > kMaxPrefixResult ||
        replacement.size() + rest.size() == 0) {
        return false;
    }
    out.Clear();
    out.Append(replacement);
    out.Append(rest);
    // A capital at the start of the word moves to the start of the result: removing "un" from
    // "Unhappy" gives "happy", then "Happy". The refusal of empty results above is what lets
    // front() be read.
    if (!word.empty() && word.front() >= 'A' && word.front() <= 'Z') {
        RewrittenWord raised;
        raised.Append(UpperAscii(out.View().front()));
        raised.Append(out.View().substr(1));
        out = raised;
    }
    return true;
}

// ---------------------------------------------------------------------------
// The readable tables

namespace {

// Keeps empty fields, so "a", two tabs and "b" give three fields, and even an empty line gives
// one. Callers may therefore read field 0 without a test. For the last field, tab - start is a
// huge count that substr cuts to the end of the line.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// Replaces %1 to %9 by the arguments, counted from 1. An argument that was not given leaves
// nothing, and a % before another character stays as it is. One digit is read, so %12 is the first
// argument followed by "2". Inserted text is not scanned again.
std::string Substitute(std::string_view text, const std::vector<std::string>& arguments) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
            if (n < arguments.size()) result += arguments[n];
            ++i;
        } else {
            result.push_back(text[i]);
        }
    }
    return result;
}

// Reads the table text line by line in one pass, so a template has to stand above the first rule
// that names it. An object serves for one text, because Parse moves the tables out at the end.
class AffixRuleParser {
  public:
    AffixRuleTables Parse(std::string_view text) {
        int lineNumber = 0;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            std::string_view line = text.substr(start, end - start);
            start = end + 1;
            // Blank and comment lines are counted too, so the number in an error is the line's
            // place in the text.
            line_ = ++lineNumber;
            // Tabs are not trimmed: one at the end of a line makes a last empty field, which a
            // rule with its six fields takes as an empty argument.
            while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
                line.remove_suffix(1);
            if (line.empty() || line.front() == '#') continue;
            const std::vector<std::string_view> fields = SplitTabs(line);
            if (fields[0] == "template") {
                ReadTemplate(fields);
            } else {
                ReadRule(fields);
            }
        }
        // The rules hold pointers into tables_.templates. Its container must keep the addresses of
        // its elements both while it grows and through this move.
        return std::move(tables_);
    }

  private:
    using Fields = std::map<std::string, std::string, std::less<>>;

    [[noreturn]] void Fail(const std::string& what) const {
        throw MalformedAffixRules(line_, what);
    }

    // Stores the field values as written. The % arguments are filled in later, for each distinct
    // use by a rule, so one template can serve many rules.
    void ReadTemplate(const std::vector<std::string_view>& fields) {
        if (fields.size() < 2 || fields[1].empty()) Fail("a template needs a name");
        Fields values;
        for (std::size_t i = 2; i < fields.size(); ++i) {
            // Splits at the first equals sign, so a value may contain others.
            const std::size_t equals = fields[i].find('=');
            if (equals == std::string_view::npos)
                Fail("expected name=value: " + std::string(fields[i]));
            std::string field(fields[i].substr(0, equals));
            if (!IsKnownField(field)) Fail("unknown template field: " + field);
            // emplace does not overwrite: of a field given twice in a line, the first value stays.
            values.emplace(std::move(field), std::string(fields[i].substr(equals + 1)));
        }
        if (!templates_.emplace(std::string(fields[1]), std::move(values)).second)
            Fail("template defined twice: " + std::string(fields[1]));
    }

    // Appends one rule to its table. Order in the text matters: "start" opens a group and "alt"
    // adds an alternative to the group just above in the same table, and once one rule of a group
    // has given a result the walkers skip the rest of that group.
    void ReadRule(const std::vector<std::string_view>& fields) {
        if (fields.size() < 6)
            Fail("a rule needs table, group, mode, affix, replacement, template");
        std::vector<AffixRule>* table = fields[0] == "first-word" ? &tables_.firstWord
                                        : fields[0] == "prefix"   ? &tables_.prefix
                                        : fields[0] == "suffix"   ? &tables_.suffix
                                                                  : nullptr;
        if (!table) Fail("unknown table: " + std::string(fields[0]));
        AffixRule rule;
        if (fields[1] != "start" && fields[1] != "alt") Fail("expected start or alt");
        rule.groupStart = fields[1] == "start";
        if (!rule.groupStart && table->empty()) Fail("an alternative needs a group above it");
        if (fields[2] != "prefix" && fields[2] != "ending") Fail("expected prefix or ending");
        rule.prefixMode = fields[2] == "prefix";
        rule.pattern = fields[3] == "-" ? "" : std::string(fields[3]);
        rule.replacement = fields[4] == "-" ? "" : std::string(fields[4]);
        // A dash stands for empty text. That is allowed for the replacement, which then just
        // removes the affix, but not for the pattern, on which the index and the matching rest.
        if (rule.pattern.empty() || rule.pattern.size() > kMaxAffixText ||
            rule.replacement.size() > kMaxAffixText) {
            Fail("affix texts are 1 to 10 bytes, replacements at most 10");
        }
        // Ending patterns must keep their case, because capital C, D, V and W are letter classes
        // there and their small forms are plain letters.
        if (rule.prefixMode) {
            for (char& c : rule.pattern) c = LowerAscii(c);
        }
        std::vector<std::string> arguments(fields.begin() + 6, fields.end());
        rule.derivation = &Instance(fields[5], arguments);
        table->push_back(std::move(rule));
    }

    // Gives one shared template object per name and argument list, built at its first use. The key
    // joins them with tabs, which cannot occur inside a field since the line was split at them, so
    // different lists cannot give the same key.
    const DerivationTemplate& Instance(std::string_view name,
                                       const std::vector<std::string>& arguments) {
        std::string key(name);
        for (const auto& argument : arguments) key += "\t" + argument;
        auto made = instances_.find(key);
        if (made != instances_.end()) return *made->second;
        auto found = templates_.find(name);
        if (found == templates_.end()) Fail("no template " + std::string(name));
        DerivationTemplate derivation = Build(found->second, arguments);
        derivation.name = key;
        tables_.templates.push_back(std::move(derivation));
        instances_.emplace(key, &tables_.templates.back());
        return tables_.templates.back();
    }

    // Fills in the arguments and converts the texts to their final types. A field the template
    // lacks counts as empty. Errors found here carry the line of the rule that first uses the
    // template, not the line that defines it.
    DerivationTemplate Build(const Fields& fields, const std::vector<std::string>& arguments) {
        DerivationTemplate t;
        auto value = [&](std::string_view field) {
            auto it = fields.find(field);
            return it == fields.end() ? std::string() : Substitute(it->second, arguments);
        };
        t.generating = value("generating") == "yes";
        t.baseCategory = value("base");
        t.derivedCategory = value("derived");
        for (int k = 0; k < 3; ++k) {
            t.patterns[k] = value("pattern" + std::to_string(k + 1));
            t.overlays[k] = value("overlay" + std::to_string(k + 1));
            if (t.patterns[k].size() > kFeatureStringLength ||
                t.overlays[k].size() > kFeatureStringLength) {
                Fail("attribute patterns and overlays are at most 100 bytes");
            }
        }
        const char* blocks[] = {"semantic-a", "semantic-b", "semantic-c"};
        for (int k = 0; k < 3; ++k) t.semantic[k] = SemanticCodes(value(blocks[k]));
        t.note = ToShiftJis(value("note"));
        t.translation = ToShiftJis(value("translation"));
        t.preference = Number(value("preference").empty() ? "0" : value("preference"));
        ReadScore(t, value("score"));
        t.ResolveCategories();
        return t;
    }

    static bool IsKnownField(const std::string& field) {
        static const char* const kFields[] = {
            "generating", "base",        "derived",    "pattern1",   "pattern2",   "pattern3",
            "overlay1",   "overlay2",    "overlay3",   "semantic-a", "semantic-b", "semantic-c",
            "note",       "translation", "preference", "score"};
        for (const char* known : kFields) {
            if (field == known) return true;
        }
        return false;
    }

    // With "keep" or no text the template's default score settings stay. "add:-5" gives mode Add
    // and value -5. The number is read as 32 bits and checked before it is narrowed, so 40000 is
    // refused rather than wrapped to a negative score.
    void ReadScore(DerivationTemplate& t, const std::string& text) {
        if (text.empty() || text == "keep") return;
        const std::size_t colon = text.find(':');
        const std::string mode = text.substr(0, colon);
        if (colon == std::string::npos || (mode != "add" && mode != "set"))
            Fail("score is keep, add:N or set:N");
        const std::int32_t n = Number(text.substr(colon + 1));
        if (n < std::numeric_limits<std::int16_t>::min() ||
            n > std::numeric_limits<std::int16_t>::max()) {
            Fail("score out of the 16-bit range");
        }
        t.scoreMode =
            mode == "add" ? DerivationTemplate::ScoreMode::Add : DerivationTemplate::ScoreMode::Set;
        t.scoreValue = static_cast<std::int16_t>(n);
    }

    // The whole text must be a decimal number that fits 32 bits. from_chars takes a leading minus
    // but no plus sign and no spaces, and reports an error on empty text, so those end in Fail.
    std::int32_t Number(std::string_view text) const {
        std::int32_t n = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
        if (error != std::errc() || end != text.data() + text.size())
            Fail("not a number: " + std::string(text));
        return n;
    }

    // Turns a comma-separated list of feature names into codes, in the order given. An asterisk
    // becomes -1, which no name lookup is needed for, and a lookup result of 0 means an unknown
    // name. Spaces around names are not removed.
    std::vector<std::int16_t> SemanticCodes(const std::string& names) const {
        std::vector<std::int16_t> codes;
        std::size_t start = 0;
        while (start < names.size()) {
            std::size_t comma = names.find(',', start);
            if (comma == std::string::npos) comma = names.size();
            const std::string name = names.substr(start, comma - start);
            start = comma + 1;
            if (name == "*") {
                codes.push_back(-1);
                continue;
            }
            const int code = FindSemanticFeature(name);
            if (code == 0) Fail("unknown semantic feature: " + name);
            codes.push_back(static_cast<std::int16_t>(code));
        }
        return codes;
    }

    // Strict conversion both ways makes a character without a Shift-JIS form (code page 932) an
    // error that names the line, instead of a silently replaced one.
    std::string ToShiftJis(const std::string& text) const {
        try {
            return WideToMultiByte(932, Utf8ToUtf16(text, InvalidText::Strict),
                                   InvalidText::Strict);
        } catch (const std::exception&) {
            Fail("text not in Shift-JIS: " + text);
        }
    }

    int line_ = 0;
    AffixRuleTables tables_;
    std::map<std::string, Fields, std::less<>> templates_;
    // Points into tables_.templates, so it is of use only while this parser still holds the
    // tables.
    std::map<std::string, const DerivationTemplate*> instances_;
};

}  // namespace

AffixRuleTables ParseAffixRules(std::string_view text) { return AffixRuleParser().Parse(text); }

const AffixRuleTables& BuiltInAffixRules() {
    // Parsed at the first call. Initialisation of a local static is done once even if several
    // threads arrive together, and the rules and templates then stay at fixed addresses. A
    // malformed text throws from here, and a later call would try again.
    static const AffixRuleTables tables = ParseAffixRules(AffixRulesText);
    return tables;
}

// ---------------------------------------------------------------------------
// The rule sets

namespace {
// Whether a byte may stand at the position (from the start for prefix rules,
// from the end for ending rules) of a word the rule applies to.
bool MayStandAt(const AffixRule& rule, std::size_t position, char byte) {
    if (position >= rule.pattern.size()) return true;
    if (rule.prefixMode) return LowerAscii(byte) == LowerAscii(rule.pattern[position]);
    // Ending positions count backwards: for "ies", position 0 asks for s, 1 for e and 2 for i.
    // This tests one byte by itself and does not see that two Cs must be equal, so a rule that
    // passes is a candidate and Apply still has to decide.
    const char p = rule.pattern[rule.pattern.size() - 1 - position];
    const auto u = static_cast<unsigned char>(byte);
    if (p == 'C' || p == 'D') return ej::IsConsonantLetter(u);
    if (p == 'V' || p == 'W') return ej::IsVowelLetter(u);
    return LowerAscii(byte) == LowerAscii(p);
}
}  // namespace

// Builds, for each indexed position and byte value, a bit set of the rules that byte allows. A set
// takes words_ 64-bit words, and words_ must be initialised before the two vectors that are sized
// by it. With 100 rules words_ is 2: rule 70 at position 1 under "s" (115) is bit 6 of element
// (256 + 115) * 2 + 1 = 743.
AffixRuleIndex::AffixRuleIndex(std::span<const AffixRule> rules)
    : count_(rules.size()),
      words_(rules.size() / 64 + 1),
      byFirstBytes_(kIndexedBytes * 256 * words_),
      byLastBytes_(kIndexedBytes * 256 * words_) {
    // The rows a rule's position takes depend only on what the rule asks there (a byte, a
    // letter class, or nothing past its pattern): each ask is tried on every byte once.
    std::map<std::pair<int, int>, std::array<bool, 256>> rowsByAsk;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        const AffixRule& rule = rules[i];
        (rule.prefixMode ? hasPrefixRules_ : hasEndingRules_) = true;
        auto& sets = rule.prefixMode ? byFirstBytes_ : byLastBytes_;
        for (std::size_t position = 0; position < kIndexedBytes; ++position) {
            const std::size_t size = rule.pattern.size();
            // -1 marks a position past the pattern, where every row is set. Without that, a rule
            // with a short pattern would be lost when the sets of several positions are
            // intersected.
            const int asked = position >= size ? -1
                              : rule.prefixMode
                                  ? static_cast<unsigned char>(LowerAscii(rule.pattern[position]))
                                  : static_cast<unsigned char>(rule.pattern[size - 1 - position]);
            const auto [known, fresh] = rowsByAsk.try_emplace({rule.prefixMode, asked});
            std::array<bool, 256>& rows = known->second;
            if (fresh) {
                rows.fill(false);
                for (std::size_t byte = 0; byte < 256; ++byte) {
                    const char c = static_cast<char>(byte);
                    // Words are looked up by their lowered bytes.
                    if (MayStandAt(rule, position, c))
                        rows[static_cast<unsigned char>(LowerAscii(c))] = true;
                }
            }
            for (std::size_t row = 0; row < 256; ++row) {
                if (rows[row])
                    sets[(position * 256 + row) * words_ + i / 64] |= std::uint64_t{1} << (i % 64);
            }
        }
        if (!rule.prefixMode) AddEnding(rule);
    }
}

// Letters take columns 0 to 25 regardless of case, and the other bytes share the column after
// them.
std::size_t AffixRuleIndex::LetterColumn(char byte) {
    const char lowered = LowerAscii(byte);
    return lowered >= 'a' && lowered <= 'z' ? static_cast<std::size_t>(lowered - 'a') : kLetters;
}

// Records how much the ending rules can change a word, looked up by its last two bytes. The table
// has one row of kLetters + 1 columns for each last byte, followed by 256 entries for words of a
// single byte, hence the kLetters + 2.
void AffixRuleIndex::AddEnding(const AffixRule& rule) {
    if (endings_.empty()) endings_.resize(256 * (kLetters + 2));
    // Patterns and replacements are at most ten bytes.
    const auto shortened = static_cast<std::int8_t>(static_cast<int>(rule.pattern.size()) -
                                                    static_cast<int>(rule.replacement.size()));
    // Marks the columns for the byte before the last. A one-byte pattern asks nothing there and
    // marks them all. Since non-letters share a column, an entry may cover more rules than can
    // apply, which makes the bounds looser but not wrong.
    std::array<bool, kLetters + 1> before{};
    for (std::size_t byte = 0; byte < 256; ++byte) {
        if (MayStandAt(rule, 1, static_cast<char>(byte)))
            before[LetterColumn(static_cast<char>(byte))] = true;
    }
    for (std::size_t last = 0; last < 256; ++last) {
        if (!MayStandAt(rule, 0, static_cast<char>(last))) continue;
        auto note = [&](Endings& endings) {
            endings.longestPattern =
                std::max(endings.longestPattern, static_cast<std::uint8_t>(rule.pattern.size()));
            endings.mostShortened = std::max(endings.mostShortened, shortened);
        };
        for (std::size_t column = 0; column <= kLetters; ++column) {
            if (before[column]) note(endings_[last * (kLetters + 1) + column]);
        }
        note(endings_[256 * (kLetters + 1) + last]);
    }
}

const AffixRuleIndex::Endings& AffixRuleIndex::EndingsFor(std::string_view word) const {
    static const Endings kNone;
    if (endings_.empty() || word.empty()) return kNone;
    const auto last = static_cast<unsigned char>(word.back());
    if (word.size() == 1) return endings_[256 * (kLetters + 1) + last];
    // The last byte is used as it stands, without lowering, because AddEnding filled the rows of
    // both cases.
    return endings_[last * (kLetters + 1) + LetterColumn(word[word.size() - 2])];
}

inline const std::uint64_t* AffixRuleIndex::Set(const std::vector<std::uint64_t>& sets,
                                                std::size_t position, char byte) const {
    // The constructor fills rows for lowered bytes only, so the byte has to be lowered here to
    // find its row.
    return sets.data() + (position * 256 + static_cast<unsigned char>(LowerAscii(byte))) * words_;
}

// Collects pointers to the bit sets for the word's outer bytes without combining them yet. The
// pointers lead into this index, which must outlive the candidates. Positions beyond a short word
// are left out, so a rule longer than the word can remain a candidate and is turned down by Apply.
AffixRuleIndex::Candidates AffixRuleIndex::For(std::string_view word) const {
    Candidates candidates;
    candidates.count_ = count_;
    candidates.words_ = words_;
    candidates.known_ = std::min(word.size(), kIndexedBytes);
    // The sets of a kind of rule the table lacks are all empty.
    candidates.knownFirst_ = hasPrefixRules_ ? candidates.known_ : 0;
    candidates.knownLast_ = hasEndingRules_ ? candidates.known_ : 0;
    for (std::size_t position = 0; position < candidates.knownFirst_; ++position)
        candidates.first_[position] = Set(byFirstBytes_, position, word[position]);
    for (std::size_t position = 0; position < candidates.knownLast_; ++position)
        candidates.last_[position] = Set(byLastBytes_, position, word[word.size() - 1 - position]);
    return candidates;
}

std::uint64_t AffixRuleIndex::Candidates::Word(std::size_t w) const {
    if (known_ == 0) return ~std::uint64_t{0};  // an empty word: every rule is tried
    // A kind of rule that the table lacks starts from 0. Starting from all ones with no set to
    // intersect would make every rule a candidate.
    std::uint64_t first = knownFirst_ == 0 ? 0 : ~std::uint64_t{0};
    std::uint64_t last = knownLast_ == 0 ? 0 : ~std::uint64_t{0};
    for (std::size_t position = 0; position < knownFirst_; ++position) first &= first_[position][w];
    for (std::size_t position = 0; position < knownLast_; ++position) last &= last_[position][w];
    // Positions are intersected within a kind, then the two kinds are united. A rule has bits in
    // the sets of its own kind only, so one match is enough.
    return first | last;
}

// Returns the first candidate at or after the index, or count_ when there is none. For index 70
// the search starts in word 1 with bits 0 to 5 masked off, so that rules 64 to 69 are not found
// again.
std::size_t AffixRuleIndex::Candidates::Next(std::size_t index) const {
    if (index >= count_) return count_;
    if (known_ == 0) return index;
    std::uint64_t bits = Word(index / 64) & (~std::uint64_t{0} << (index % 64));
    for (std::size_t w = index / 64;;) {
        if (bits != 0) return std::min(w * 64 + std::countr_zero(bits), count_);
        if (++w == words_) return count_;
        bits = Word(w);
    }
}

namespace {
// Gives each rule the number of the first rule with the same mode, pattern and replacement. The
// search ends at the rule itself at the latest. Derivations are not compared: equal numbers mean
// the same rewritten word, possibly for different grammatical reasons. Rule numbers are held in 16
// bits, which bounds the size of a table.
std::vector<std::uint16_t> SameRules(std::span<const AffixRule> rules) {
    std::vector<std::uint16_t> same(rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        std::size_t first = 0;
        while (rules[first].prefixMode != rules[i].prefixMode ||
               rules[first].pattern != rules[i].pattern ||
               rules[first].replacement != rules[i].replacement) {
            ++first;
        }
        same[i] = static_cast<std::uint16_t>(first);
    }
    return same;
}
// For each index, the first group start at or after it, with the rule count as the end. Rules
// marked start, alt, alt, start give 0, 3, 3, 3, 4. A cursor position is one more than its rule's
// index, so after rule 0 entry 1 leads straight to rule 3.
std::vector<std::uint16_t> GroupStarts(std::span<const AffixRule> rules) {
    std::vector<std::uint16_t> starts(rules.size() + 1);
    starts[rules.size()] = static_cast<std::uint16_t>(rules.size());
    for (std::size_t i = rules.size(); i-- > 0;)
        starts[i] = rules[i].groupStart ? static_cast<std::uint16_t>(i) : starts[i + 1];
    return starts;
}
}  // namespace

Affix_EX_RewriterRuleSetRep::Affix_EX_RewriterRuleSetRep(std::span<const AffixRule> rules)
    : rules_(rules),
      index_(std::make_shared<const AffixRuleIndex>(rules)),
      sameRule_(std::make_shared<const std::vector<std::uint16_t>>(SameRules(rules))),
      groupStarts_(std::make_shared<const std::vector<std::uint16_t>>(GroupStarts(rules))),
      changedEnd_(0) {
    for (const AffixRule& rule : rules) {
        // Ending rules change at most their pattern's length at the end of a word, so the longest
        // pattern bounds the whole table. A single prefix rule voids that bound, and the loop can
        // stop there.
        changedEnd_ =
            rule.prefixMode ? kChangesAnyPart : std::max(changedEnd_, rule.pattern.size());
        if (rule.prefixMode) break;
    }
}

// Gives a number of leading bytes that the word and its rewritten forms share, also after later
// levels have changed up to laterEnd. It may be too small but must not be too large. If the one
// rule for the ending of "cries" turns "ies" into "y", the longest pattern is 3 and the shortest
// result 5 - 2 = 3 bytes, so this level keeps at most 5 - 3 = 2 bytes, "cr".
std::size_t Affix_EX_RewriterRuleSetRep::KeptBeginning(std::string_view word,
                                                       std::size_t laterEnd) const {
    // A prefix rule's result may differ from the word anywhere.
    if (changedEnd_ == kChangesAnyPart || word.empty()) return 0;
    std::size_t kept = KeptThrough(word.size(), word.size(), laterEnd);  // the word itself
    // An ending rule keeps the stem before its pattern, and the later levels
    // what they leave of the result.
    const AffixRuleIndex::Endings& endings = index_->EndingsFor(word);
    if (endings.longestPattern == 0) return kept;
    const auto length = static_cast<std::ptrdiff_t>(word.size());
    const std::ptrdiff_t shortest = length - endings.mostShortened;
    // The longest pattern may exceed the word, since the lookup sees only the last two bytes.
    // Returning 0 keeps the unsigned subtraction below from wrapping round.
    if (endings.longestPattern > word.size() || shortest <= 0) return 0;
    return std::min({kept, word.size() - endings.longestPattern,
                     KeptThrough(kept, static_cast<std::size_t>(shortest), laterEnd)});
}

// Stores the combined sets by value, so the cursor need not hold pointers into the index. The
// words must fit into RuleBits, which callers settle with FitsRuleBits first.
void AffixRuleIndex::BitsFor(std::string_view word, RuleBits& bits) const {
    const Candidates candidates = For(word);
    for (std::size_t w = 0; w < words_; ++w) bits[w] = candidates.Word(w);
}

std::size_t AffixRuleIndex::NextIn(const RuleBits& bits, std::size_t index) const {
    if (index >= count_) return count_;
    std::uint64_t word = bits[index / 64] & (~std::uint64_t{0} << (index % 64));
    for (std::size_t w = index / 64;;) {
        // For an empty word the bits beyond the last rule are set as well, and the minimum brings
        // such a find back to count_.
        if (word != 0) return std::min(w * 64 + std::countr_zero(word), count_);
        if (++w == words_) return count_;
        word = bits[w];
    }
}

// Positions: 0 the word itself, i the word rewritten by rule i (from 1).
void Affix_EX_RewriterRuleSetRep::First(RuleCursor& cursor, std::string_view word,
                                        MaybeAnyLongerCallback*) const {
    cursor.word.Assign(word);
    // Position 0 also tells NextRule that the candidate bits for this word have still to be made.
    cursor.position = 0;
}

void Affix_EX_RewriterRuleSetRep::NextRule(RuleCursor& cursor, std::string_view subject,
                                           bool resultIsRewrittenSubject) const {
    const std::size_t count = rules_.size();
    std::size_t index = cursor.position;
    // Starting at the rule count makes both loops below end at once, and the cursor becomes done.
    if (cursor.stop) index = count;
    // Past the other alternatives of the group just used (the table holds
    // count + 1 starts; a done cursor gets no further Next).
    if (cursor.position > 0) index = (*groupStarts_)[index];
    // Several groups hold the same rule (a plural's "s" in six of them): one
    // written as the rule that made the current result makes it again.
    const std::vector<std::uint16_t>& same = *sameRule_;
    const bool remade = resultIsRewrittenSubject && cursor.position > 0;
    const std::uint16_t made = remade ? same[cursor.position - 1] : 0;
    auto applies = [&](std::size_t at) {
        const AffixRule& rule = rules_[at];
        if (rule.derivation->generating) return false;
        // If the rule is written like the one that made the current result, cursor.word already
        // holds its output and Apply is spared. This depends on the result being exactly the
        // rewritten subject; FirstWordAffix_EX_RewriterRuleSetRep appends more text and therefore
        // passes false.
        if (!(remade && same[at] == made) && !rule.Apply(subject, cursor.word)) return false;
        cursor.position = static_cast<std::uint32_t>(at + 1);
        return true;
    };
    if (index_->FitsRuleBits()) {
        // The candidates are made at the word's first rule and kept in the cursor.
        if (cursor.position == 0 && index < count) index_->BitsFor(subject, cursor.rules);
        for (index = index_->NextIn(cursor.rules, index); index < count;
             index = index_->NextIn(cursor.rules, index + 1)) {
            if (applies(index)) return;
        }
    } else {
        // The table has too many rules for the cursor's bits, so the candidates are looked up
        // afresh on each call.
        const AffixRuleIndex::Candidates candidates = index_->For(subject);
        for (index = candidates.Next(index); index < count; index = candidates.Next(index + 1)) {
            if (applies(index)) return;
        }
    }
    cursor.position = static_cast<std::uint32_t>(count + 1);
    cursor.done = true;
}

void Affix_EX_RewriterRuleSetRep::Next(RuleCursor& cursor, std::string_view word) const {
    NextRule(cursor, word, true);
}

// Moves on to the next rule if it is certain, without rewriting anything, that it gives the
// current word again. On true the word stands and the position names another rule, so Accept
// judges entries by a new derivation. On false the cursor is left unmoved for Next. At position 0
// no rule has made the word, so there is nothing to compare.
bool Affix_EX_RewriterRuleSetRep::NextGivesSameWord(RuleCursor& cursor, std::string_view) const {
    if (cursor.stop || cursor.done || cursor.position == 0 || !index_->FitsRuleBits()) return false;
    // The rule NextRule would try next: one written as the current result's
    // rule gives its word again. Another is left to NextRule.
    const std::size_t count = rules_.size();
    const std::vector<std::uint16_t>& same = *sameRule_;
    const std::uint16_t made = same[cursor.position - 1];
    for (std::size_t at = index_->NextIn(cursor.rules, (*groupStarts_)[cursor.position]);
         at < count; at = index_->NextIn(cursor.rules, at + 1)) {
        const AffixRule& rule = rules_[at];
        if (rule.derivation->generating) continue;
        // A differently written candidate might apply, and only Apply can tell. Searching past it
        // would skip a result.
        if (same[at] != made) return false;
        cursor.position = static_cast<std::uint32_t>(at + 1);
        return true;
    }
    return false;
}

bool Affix_EX_RewriterRuleSetRep::Refuses(const RuleCursor& cursor, std::string_view word,
                                          const Entry_EX& entry, AcceptContext& context) const {
    // The unchanged word has no derivation to object to, and without a stem in the context there
    // is nothing to test one against, so neither case is refused.
    if (cursor.position == 0 || !context.stem) return false;
    return !MayDeriveFrom(*rules_[cursor.position - 1].derivation, word, entry, *context.stem);
}

bool Affix_EX_RewriterRuleSetRep::Accept(const RuleCursor& cursor, std::string_view word,
                                         Entry_EX& entry, AcceptContext& context) const {
    if (cursor.position == 0) return true;
    return AcceptAffixedEntry(*rules_[cursor.position - 1].derivation, word, entry, context);
}

// An entry accepted for the word as it stands ends the search: the next NextRule call makes the
// cursor done without trying a rule. Entries accepted for rewritten forms do not stop it.
void Affix_EX_RewriterRuleSetRep::EntryAccepted(RuleCursor& cursor) const {
    if (cursor.position == 0) cursor.stop = true;
}

// Rewrites only the first word of a phrase and puts the rest back behind it. In "  dogs bark" the
// first word is "dogs" and the rest " bark", so a rule that removes "s" gives "dog bark", without
// the leading spaces. A single word, even with spaces after it, ends the cursor at once.
void FirstWordAffix_EX_RewriterRuleSetRep::Next(RuleCursor& cursor, std::string_view word) const {
    std::size_t start = 0;
    while (start < word.size() && IsWhiteSpace(word[start])) ++start;
    std::size_t end = start;
    while (end < word.size() && !IsWhiteSpace(word[end])) ++end;
    const std::string_view rest = word.substr(end);
    bool moreWords = false;
    for (char c : rest) moreWords = moreWords || !IsWhiteSpace(c);
    if (!moreWords) {
        cursor.stop = true;
        cursor.done = true;
        return;
    }
    NextRule(cursor, word.substr(start, end - start), false);
    // The nested call ends, because NextRule either moves the position forward or marks the cursor
    // done. It goes on from the next group, so the alternatives of the rule whose result was too
    // long are passed over.
    if (!cursor.done && !cursor.word.Append(rest)) {
        // Too long with the rest: this rule gives nothing, the next may.
        Next(cursor, word);
    }
}

// Every rewriting dictionary (a session's temporary ones too) gets its own rule sets: clones
// of one made at the first call, so that the tables' indexes are built once and shared.
RuleSet<Entry_EX> MakePrefixRuleSet() {
    static const Affix_EX_RewriterRuleSetRep made(BuiltInAffixRules().prefix);
    return RuleSet<Entry_EX>(made.Clone());
}
RuleSet<Entry_EX> MakeSuffixRuleSet() {
    static const Affix_EX_RewriterRuleSetRep made(BuiltInAffixRules().suffix);
    return RuleSet<Entry_EX>(made.Clone());
}
RuleSet<Entry_EX> MakeFirstWordRuleSet() {
    static const FirstWordAffix_EX_RewriterRuleSetRep made(BuiltInAffixRules().firstWord);
    return RuleSet<Entry_EX>(made.Clone());
}

namespace {
// From the index on, the first rule that applies; the index then moves past
// the alternatives of its group.
bool WalkRuleTable(std::span<const AffixRule> rules, std::size_t& index, std::string_view word,
                   GeneratingRule& found) {
    // On failure the index is left at the end of the table, which NextGeneratingRule relies on. On
    // success the group's remaining rules are skipped, so a later call resumes at a group start.
    for (; index < rules.size(); ++index) {
        if (!rules[index].Apply(word, found.word)) continue;
        found.derivation = rules[index].derivation;
        ++index;
        while (index < rules.size() && !rules[index].groupStart) ++index;
        return true;
    }
    return false;
}
}  // namespace

// One index runs over both tables, prefix rules first: with 10 prefix rules, index 12 is suffix
// rule 2. A caller starts at 0 and passes nextIndex back in until derivation is null. That last
// result has the total rule count as nextIndex, and asking again with it gives null again.
GeneratingRule NextGeneratingRule(std::size_t index, std::string_view word) {
    const AffixRuleTables& tables = BuiltInAffixRules();
    GeneratingRule found;
    const std::size_t prefixCount = tables.prefix.size();
    if (index < prefixCount) {
        if (WalkRuleTable(tables.prefix, index, word, found)) {
            found.nextIndex = index;
            return found;
        }
    }
    // When the prefix walk found nothing it has moved index up to prefixCount, so the subtraction
    // gives 0 and the suffix table is searched from its start.
    std::size_t suffixIndex = index - std::min(index, prefixCount);
    if (index < prefixCount) suffixIndex = 0;
    if (WalkRuleTable(tables.suffix, suffixIndex, word, found)) {
        found.nextIndex = prefixCount + suffixIndex;
        return found;
    }
    found.word.Clear();
    found.derivation = nullptr;
    found.nextIndex = prefixCount + tables.suffix.size();
    return found;
}

}  // namespace ej
