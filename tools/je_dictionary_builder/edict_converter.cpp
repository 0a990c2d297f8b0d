#include "tools/je_dictionary_builder/edict_converter.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>

#include "je-engine/rules/reading_code.h"
#include "tools/je_dictionary_builder/case_frame_data.h"
#include "tools/je_dictionary_builder/english_spelling.h"
#include "tools/je_dictionary_builder/source_lines.h"

namespace je {
namespace {

// EUC-JP bytes of the characters the conversion looks at.
constexpr std::string_view kRu = "\xA4\xEB";              // る
constexpr std::string_view kI = "\xA4\xA4";               // い
constexpr std::string_view kSuru = "\xA4\xB9\xA4\xEB";    // する
constexpr std::string_view kKuru = "\xA4\xAF\xA4\xEB";    // くる
constexpr std::string_view kKiru = "\xA4\xAD\xA4\xEB";    // きる
constexpr std::string_view kComeRu = "\xCD\xE8\xA4\xEB";  // 来る

bool TwoByteOnly(std::string_view text) {
    if (text.empty() || text.size() % 2 != 0) return false;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const auto a = static_cast<std::uint8_t>(text[i]);
        const auto b = static_cast<std::uint8_t>(text[i + 1]);
        if (a < 0xA1 || a == 0xFF || b < 0xA1 || b == 0xFF) return false;
        if (i == 0 && ((a & 0x7F) >= 0x28 && (a & 0x7F) <= 0x2F)) return false;
    }
    return true;
}

constexpr std::string_view kSurname = "\xC0\xAB\xB8\xC7";     // 姓固
constexpr std::string_view kGivenName = "\xCC\xBE\xB8\xC7";   // 名固
constexpr std::string_view kProperNoun = "\xB8\xC7\xB8\xC7";  // 固固

// A name written the Japanese way: kanji (and 々) or hiragana only.
bool KanjiOrHiraganaOnly(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const auto first = static_cast<std::uint8_t>(text[i]);
        const auto second = static_cast<std::uint8_t>(text[i + 1]);
        if (first < 0xB0 && first != 0xA4 && !(first == 0xA1 && second == 0xB9)) return false;
    }
    return true;
}

// Katakana, with the long-vowel mark and the middle dot.
bool KatakanaOnly(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const auto first = static_cast<std::uint8_t>(text[i]);
        const auto second = static_cast<std::uint8_t>(text[i + 1]);
        if (first != 0xA5 && !(first == 0xA1 && (second == 0xBC || second == 0xA6))) return false;
    }
    return !text.empty();
}

bool KanaOnly(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const auto first = static_cast<std::uint8_t>(text[i]);
        if (first != 0xA4 && first != 0xA5 && !(first == 0xA1 && text[i + 1] == '\xBC'))
            return false;
    }
    return true;
}

bool HasIdeographicSpace(std::string_view text) {
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        if (text.substr(i, 2) == "\xA1\xA1") return true;
    }
    return false;
}

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Hiragana of the e row (え, け, げ, ...), which make the lower one-step verbs.
bool ERow(std::string_view kana) {
    static constexpr std::array<std::uint8_t, 17> kERow = {0xA7, 0xA8, 0xB1, 0xB2, 0xBB, 0xBC,
                                                           0xC6, 0xC7, 0xCD, 0xD8, 0xD9, 0xDA,
                                                           0xE1, 0xEC, 0xD7, 0xD8, 0xA8};
    if (kana.size() < 2 || static_cast<std::uint8_t>(kana[0]) != 0xA4) return false;
    return std::find(kERow.begin(), kERow.end(), static_cast<std::uint8_t>(kana[1])) != kERow.end();
}

struct PosRule {
    std::string_view tag;
    std::string_view sourcePos;  // EUC-JP
    std::string_view label;
    std::size_t stripBytes;  // ending the engine adds back
};

// EDICT part-of-speech tags, first match wins.
constexpr PosRule kRules[] = {
    {"v5k-s", "\xB8\xDE\xA4\xAB", "v", 2},  // 五か
    {"v5k", "\xB8\xDE\xA4\xAB", "v", 2},
    {"v5g", "\xB8\xDE\xA4\xAC", "v", 2},   // 五が
    {"v5s", "\xB8\xDE\xA4\xB5", "v", 2},   // 五さ
    {"v5t", "\xB8\xDE\xA4\xBF", "v", 2},   // 五た
    {"v5n", "\xB8\xDE\xA4\xCA", "v", 2},   // 五な
    {"v5b", "\xB8\xDE\xA4\xD0", "v", 2},   // 五ば
    {"v5m", "\xB8\xDE\xA4\xDE", "v", 2},   // 五ま
    {"v5r", "\xB8\xDE\xA4\xE9", "v", 2},   // 五ら
    {"v5u", "\xB8\xDE\xA4\xEF", "v", 2},   // 五わ
    {"v1", "", "v", 2},                    // 上一 or 下一 by the stem
    {"vk", "\xBE\xE5\xB0\xEC", "v", 2},    // 上一: 来る conjugates as one in kanji
    {"vs-i", "\xA4\xB5\xA4\xB5", "v", 4},  // ささ
    {"vs-s", "\xA4\xB5\xA4\xB5", "v", 4},
    {"vs", "\xCE\xBE\xCC\xBE", "n", 0},      // 両名
    {"adj-i", "\xB7\xC1", "adj", 2},         // 形
    {"adj-na", "\xCD\xC6", "adj", 0},        // 容
    {"adj-pn", "\xCF\xA2", "adj", 0},        // 連
    {"adv", "\xC9\xFB", "adv", 0},           // 副
    {"ctr", "\xCA\xCC\xC8\xF8", "n", 0},     // 別尾
    {"conj", "\xB5\xA1\xC7\xBD", "cjs", 0},  // 機能
    {"prt", "\xB5\xA1\xC7\xBD", "pre", 0},
    {"aux-v", "\xB5\xA1\xC7\xBD", "v", 0},
    {"aux", "\xB5\xA1\xC7\xBD", "pre", 0},
    {"cop", "\xB5\xA1\xC7\xBD", "v", 0},
    {"exp", "\xB5\xA1\xC7\xBD", "pre", 0},
    {"n", "\xCC\xBE", "n", 0},  // 名
    {"pn", "\xCC\xBE", "n", 0},
    {"adj-no", "\xCC\xBE", "n", 0},
    {"int", "\xB4\xB6", "n", 0},  // 感
};

constexpr std::string_view kFunctionPos = "\xB5\xA1\xC7\xBD";   // 機能
constexpr std::string_view kUpperOneStep = "\xBE\xE5\xB0\xEC";  // 上一
constexpr std::string_view kLowerOneStep = "\xB2\xBC\xB0\xEC";  // 下一

// Leading "(tag,tag) (tag) " groups of a gloss, and the gloss after them.
std::string_view TakeTags(std::string_view gloss, std::vector<std::string_view>& tags) {
    while (!gloss.empty() && gloss.front() == '(') {
        const std::size_t close = gloss.find(')');
        if (close == std::string_view::npos) break;
        for (auto tag : Split(gloss.substr(1, close - 1), ',')) tags.push_back(tag);
        gloss = gloss.substr(close + 1);
        while (!gloss.empty() && gloss.front() == ' ') gloss.remove_prefix(1);
    }
    return gloss;
}

bool Has(const std::vector<std::string_view>& tags, std::string_view tag) {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

constexpr std::size_t kMaxTranslations = 6;
constexpr std::size_t kMaxTranslationBytes = 240;

// The reading in the engine's compact code; empty when a character has none
// (the format lets an entry go without).
std::string CodedReading(std::string_view reading) {
    std::string coded;
    if (reading_encode(std::string(reading).c_str(), "", coded) < 0) coded.clear();
    return coded;
}

}  // namespace

std::vector<EdictWord> ConvertEdictLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    const std::size_t slash = line.find(" /");
    if (slash == std::string_view::npos) return {};
    std::string_view head = line.substr(0, slash);
    std::string_view reading;
    if (const std::size_t open = head.find(" ["); open != std::string_view::npos) {
        reading = head.substr(open + 2, head.size() - open - 3);
        head = head.substr(0, open);
    }
    if (reading.empty()) reading = head;
    if (head.find(';') != std::string_view::npos) head = head.substr(0, head.find(';'));
    if (reading.find(';') != std::string_view::npos) reading = reading.substr(0, reading.find(';'));
    // A word holds no ideographic space; the file's first line, its title, does.
    if (!TwoByteOnly(head) || HasIdeographicSpace(head)) return {};

    // Senses: the tags of a sense hold until the next sense's tags.
    std::vector<std::string_view> posTags;
    std::vector<std::string_view> allTags;
    std::vector<std::string> glosses;
    bool priority = false;
    bool gameSense = false;
    for (auto part : Split(line.substr(slash + 2), '/')) {
        if (part.empty()) continue;
        if (part == "(P)") {
            priority = true;
            continue;
        }
        std::vector<std::string_view> tags;
        std::string_view gloss = TakeTags(part, tags);
        // Senses of games and sports (降り: a mahjong tactic for おり) are
        // none a program text means; a gloss without tags goes on its sense.
        if (!tags.empty())
            gameSense = std::any_of(tags.begin(), tags.end(), [](std::string_view tag) {
                return tag == "mahj" || tag == "hanaf" || tag == "shogi" || tag == "sumo" ||
                       tag == "MA" || tag == "baseb";
            });
        if (gameSense) continue;
        allTags.insert(allTags.end(), tags.begin(), tags.end());
        for (auto tag : tags) {
            if (std::any_of(std::begin(kRules), std::end(kRules),
                            [&](const PosRule& r) { return r.tag == tag; }) ||
                tag.starts_with("v5") || tag.starts_with("n-")) {
                posTags.push_back(tag);
            }
        }
        if (gloss.empty() || glosses.size() >= kMaxTranslations) continue;
        auto text = EnglishSpelling(gloss.substr(0, gloss.find(" (")));
        if (text) *text = AmericanSpelling(std::move(*text));
        if (text && !text->empty() &&
            std::find(glosses.begin(), glosses.end(), *text) == glosses.end()) {
            glosses.push_back(*text);
        }
    }
    if (glosses.empty()) return {};

    // A spelling EDICT marks irregular (置いて for おいて "at") would read
    // the regular word (置く) wrongly.
    if (Has(allTags, "iK")) return {};
    std::vector<EdictTarget> targets;
    const bool usuallyKana = Has(allTags, "uk");
    const bool function = std::any_of(posTags.begin(), posTags.end(), [](std::string_view t) {
        return t == "prt" || t == "aux" || t == "aux-v" || t == "conj" || t == "cop" || t == "exp";
    });
    if (function && (priority || Has(posTags, "prt")))
        targets.push_back(EdictTarget::FunctionWords);
    targets.push_back(EdictTarget::Common);
    if (Has(allTags, "comp")) targets.push_back(EdictTarget::Computing);
    if (Has(allTags, "med")) targets.push_back(EdictTarget::Medicine);
    if (Has(allTags, "law")) targets.push_back(EdictTarget::Law);

    const std::string casePattern =
        GlossCasePattern(Has(allTags, "vt"), Has(allTags, "vi"), glosses);

    std::vector<std::string_view> keys{head};
    // 来る in kana conjugates from き (戻ってきます): its reading is a key too,
    // but for き alone, far more often a piece of another word (とき, できる).
    if (Has(posTags, "vk") && reading != head && TwoByteOnly(reading) && EndsWith(reading, kKuru) &&
        reading.size() > kKuru.size())
        keys.push_back(reading);
    // One kana is a particle or an ending far more often than a noun (出
    // "coming out" for で, 葱 "Welsh onion" for き); prefixes and suffixes
    // (ご, ら) keep it.
    else if (usuallyKana && reading != head && TwoByteOnly(reading) &&
             (reading.size() > 2 || !Has(posTags, "n")))
        keys.push_back(reading);

    // A kana base (出てくる) is no form of the one-step stem: an entry of
    // 来る alone keeps its whole spelling as a word too.
    if (std::all_of(posTags.begin(), posTags.end(), [](std::string_view t) { return t == "vk"; }) &&
        !posTags.empty())
        posTags.push_back("n");
    std::vector<EdictWord> words;
    std::vector<std::string_view> seenPos;
    for (auto tag : posTags.empty() ? std::vector<std::string_view>{"n"} : posTags) {
        const PosRule* rule = nullptr;
        for (const auto& r : kRules) {
            if (r.tag == tag) {
                rule = &r;
                break;
            }
        }
        if (!rule && tag.starts_with("n-")) {
            rule = &*std::find_if(std::begin(kRules), std::end(kRules),
                                  [](const PosRule& r) { return r.tag == "n"; });
        }
        if (!rule || std::find(seenPos.begin(), seenPos.end(), rule->tag) != seenPos.end())
            continue;
        // A noun's expression sense (最後: "no sooner than") makes no function
        // word of the kanji, which the search would take for the noun.
        if (rule->tag == "exp" && Has(posTags, "n") && !KanaOnly(head)) continue;
        seenPos.push_back(rule->tag);
        for (auto key : keys) {
            std::string stem(key);
            std::string_view sourcePos = rule->sourcePos;
            if (rule->tag == "v1") {
                if (!EndsWith(key, kRu) || key.size() < 4) continue;
                sourcePos = ERow(reading.substr(reading.size() >= 4 ? reading.size() - 4 : 0, 2))
                                ? kLowerOneStep
                                : kUpperOneStep;
            } else if (rule->tag == "vk") {
                // The forms of 来る but its base are those of a one-step verb
                // of the stem 来 or, in kana, き (来ます, きた, 来ない).
                if (EndsWith(key, kKuru))
                    stem =
                        std::string(key.substr(0, key.size() - kKuru.size())) + std::string(kKiru);
                else if (!EndsWith(key, kComeRu))
                    continue;
            } else if (rule->tag.starts_with("vs-")) {
                if (!EndsWith(key, kSuru)) continue;
            } else if (rule->tag == "adj-i") {
                if (!EndsWith(key, kI)) continue;
            }
            if (rule->stripBytes >= stem.size()) continue;
            stem.resize(stem.size() - rule->stripBytes);
            EdictWord out;
            out.headword = std::string(key);
            out.word.key = stem;
            out.word.sourcePos = std::string(sourcePos);
            out.word.label = std::string(rule->label);
            out.word.level = priority ? 0 : 1;
            out.priority = priority;
            out.casePattern = casePattern;
            out.verbalNoun = Has(posTags, "vs");
            std::string lines;
            for (const auto& gloss : glosses) {
                if (lines.size() + gloss.size() + rule->label.size() + 2 > kMaxTranslationBytes)
                    break;
                lines += gloss + "\t" + std::string(rule->label) + "\n";
            }
            out.word.targetWords = lines;
            out.word.codedWord = CodedReading(reading);
            out.targets = targets;
            if (rule->sourcePos != kFunctionPos) {
                std::erase(out.targets, EdictTarget::FunctionWords);
            }
            words.push_back(std::move(out));
        }
    }
    return words;
}

std::vector<EnamdictName> ConvertEnamdictLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    const std::size_t slash = line.find(" /");
    if (slash == std::string_view::npos) return {};
    std::string_view head = line.substr(0, slash);
    std::string_view reading;
    if (const std::size_t open = head.find(" ["); open != std::string_view::npos) {
        reading = head.substr(open + 2, head.size() - open - 3);
        head = head.substr(0, open);
    }
    if (!TwoByteOnly(head) || head.size() > 12) return {};
    std::string_view body = line.substr(slash + 2);
    const std::size_t end = body.find('/');
    std::vector<std::string_view> tags;
    auto gloss = EnglishSpelling(TakeTags(body.substr(0, end), tags));
    if (!gloss || gloss->empty()) return {};
    *gloss = AmericanSpelling(std::move(*gloss));
    // At most 120 bytes, cut between characters.
    std::size_t cut = 0;
    while (cut < gloss->size()) {
        const std::size_t next = cut + (static_cast<std::uint8_t>((*gloss)[cut]) >= 0x80 ? 2 : 1);
        if (next > 120) break;
        cut = next;
    }
    gloss->resize(cut);
    // Name kinds: surname, given name, place and station, company. A name of
    // several kinds (a surname that is also a place) is a word of each.
    static const std::map<std::string_view, std::string_view> kKinds = {
        {"s", kSurname},
        {"g", kGivenName},
        {"f", kGivenName},
        {"m", kGivenName},
        {"p", "\xC3\xCF\xB8\xC7"},  // 地固
        {"st", "\xC3\xCF\xB8\xC7"},
        {"c", kProperNoun},
    };
    std::vector<EnamdictName> names;
    for (auto tag : tags) {
        const auto found = kKinds.find(tag);
        // An unclassified name spelt in katakana is mostly a foreign name or
        // term (シュタイナー, デカルト) that texts would otherwise keep in
        // Japanese; so is a katakana place name (ユカタン, ノボシビルスク),
        // which otherwise no dictionary word holds. A short one would take
        // the pieces of loanwords.
        const bool foreign =
            (tag == "u" || tag == "p") && KatakanaOnly(head) && head.size() >= 2 * 4;
        if (found == kKinds.end() && !foreign) continue;
        const std::string_view kind = foreign ? kProperNoun : found->second;
        if (std::any_of(names.begin(), names.end(),
                        [&](const EnamdictName& n) { return n.word.sourcePos == kind; }))
            continue;
        EnamdictName name;
        name.reading = std::string(reading);
        name.unclassified = foreign;
        name.place = foreign && tag == "p";
        TranslationDictionaryWord& word = name.word;
        if ((kind == kSurname || kind == kGivenName) && KanjiOrHiraganaOnly(head))
            word.properties.emplace_back("subcats", "wkjm");
        word.key = std::string(head);
        word.sourcePos = std::string(kind);
        word.label = "nam";
        word.targetWords = *gloss + "\tnam\n";
        names.push_back(std::move(name));
    }
    return names;
}

std::vector<std::string> ReadEdictFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DictionaryBuildError("cannot read " + path.string());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> MisspellingLines(const std::filesystem::path& path,
                                          const std::vector<std::string>& lines) {
    std::vector<std::string> misspelt;
    if (!std::filesystem::exists(path)) return misspelt;
    const std::vector<SourceLine> rows = ReadSourceLines(path);
    std::set<std::string> meant;
    for (const SourceLine& row : rows) {
        if (row.fields.size() != 2) row.Fail("expected a misspelling and the word it stands for");
        meant.insert(row.fields[1]);
    }
    // A katakana headword has no reading: its glosses follow the blank.
    std::map<std::string, std::string> glosses;
    for (const std::string& line : lines) {
        const std::size_t blank = line.find(' ');
        if (blank == std::string::npos || blank + 1 >= line.size() || line[blank + 1] != '/')
            continue;
        const std::string head = line.substr(0, blank);
        if (meant.count(head)) glosses.emplace(head, line.substr(blank));
    }
    for (const SourceLine& row : rows) {
        const auto found = glosses.find(row.fields[1]);
        if (found == glosses.end()) row.Fail("no word in EDICT's form for the word it stands for");
        misspelt.push_back(row.fields[0] + found->second);
    }
    return misspelt;
}

std::vector<std::string> ReadEdictFormLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    if (!std::filesystem::exists(path)) return lines;
    std::ifstream in(path);
    if (!in) throw DictionaryBuildError("cannot read " + path.string());
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        if (text.empty() || text[0] == '#') continue;
        std::string line = ToEuc(text);
        if (ConvertEdictLine(line).empty())
            throw DictionaryBuildError(path.filename().string() + ":" + std::to_string(number) +
                                       ": expected a word in EDICT's form");
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace je
