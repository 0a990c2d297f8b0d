#include "tools/je_dictionary_builder/dictionary_set_builder.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "je-engine/dictionary/translation_dictionary_writer.h"
#include "je-engine/entries/entry_vocabulary.h"
#include "je-engine/lookup/translation_dictionaries.h"
#include "platform/win32/atomic_file.h"
#include "tools/je_dictionary_builder/edict_converter.h"
#include "tools/je_dictionary_builder/person_names.h"
#include "tools/je_dictionary_builder/reading_table.h"

namespace je {
namespace {

// Where `line` stands whole among the lines of `text`, or npos.
std::size_t LineAt(const std::string& text, const std::string& line) {
    for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1)) {
        if (at == 0 || text[at - 1] == '\n') return at;
    }
    return std::string::npos;
}

// The words of one dictionary; the same key and part of speech met again
// adds its translations to the first, in front of them when `usual`. Words
// come out by rank (0 first), each rank in the order met.
class WordCollection {
  public:
    void Add(const TranslationDictionaryWord& word, int rank, bool usual = false) {
        const auto key = std::make_pair(word.key, word.sourcePos);
        if (auto found = positions_.find(key); found != positions_.end()) {
            auto& old = words_[found->second].first;
            std::string added;
            std::size_t start = 0;
            while (start < word.targetWords.size()) {
                const std::size_t end = word.targetWords.find('\n', start);
                const std::string line = word.targetWords.substr(start, end - start + 1);
                const std::size_t at = LineAt(old.targetWords, line);
                if (usual) {
                    // A usual line met before moves to the front.
                    if (at != std::string::npos) old.targetWords.erase(at, line.size());
                    added += line;
                } else if (at == std::string::npos && old.targetWords.size() < kMaxTargetWords) {
                    old.targetWords += line;
                }
                start = end + 1;
            }
            if (usual) {
                old.targetWords = added + old.targetWords;
                // Later lines give way to keep the text within bounds.
                while (old.targetWords.size() > kMaxTargetWords) {
                    const std::size_t last =
                        old.targetWords.rfind('\n', old.targetWords.size() - 2);
                    if (last == std::string::npos) break;
                    old.targetWords.resize(last + 1);
                }
            }
            words_[found->second].second = std::min(words_[found->second].second, rank);
            return;
        }
        positions_.emplace(key, words_.size());
        words_.emplace_back(word, rank);
        ranks_ = std::max(ranks_, rank + 1);
    }

    // With `firstRankReadingsOnly` the words of later ranks go without their
    // reading.
    std::vector<TranslationDictionaryWord> Ordered(bool firstRankReadingsOnly = false) const {
        std::vector<TranslationDictionaryWord> out;
        for (int rank = 0; rank < ranks_; ++rank) {
            for (const auto& [word, r] : words_) {
                if (r != rank) continue;
                out.push_back(word);
                if (firstRankReadingsOnly && rank > 0) out.back().codedWord.clear();
            }
        }
        return out;
    }

  private:
    static constexpr std::size_t kMaxTargetWords = 300;
    std::map<std::pair<std::string, std::string>, std::size_t> positions_;
    std::vector<std::pair<TranslationDictionaryWord, int>> words_;
    int ranks_ = 0;
};

// Writes the words into `base`.dic, then `base`2.dic ... while each fills;
// the words that no file took are counted in the report.
void WriteSplit(const std::vector<TranslationDictionaryWord>& words,
                const std::filesystem::path& folder, const std::string& base,
                const std::string& extension, int maxFiles,
                const TranslationDictionaryLayout& layout, DictionarySetReport& report) {
    std::size_t next = 0;
    for (int file = 1; file <= maxFiles && (next < words.size() || file == 1); ++file) {
        TranslationDictionaryWriter writer(layout);
        while (next < words.size() && !writer.Full()) writer.Add(words[next++]);
        const std::string name = base + (file == 1 ? "" : std::to_string(file)) + extension;
        writer.Write(folder / name);
        report.files[name] = {writer.HeadwordCount(), writer.WordCount()};
    }
    report.leftOut[base] = words.size() - next;
}

// The merged headword index of the system dictionaries the engine opens by
// default (the optional common dictionaries that were written, in the
// settings' order, and the default technical one; a user dictionary is
// indexed on its own), so that a process opening them reads it instead of
// merging it anew. And each common and technical dictionary's index copy.
void WriteMergedHeadwords(const std::filesystem::path& folder, const DictionarySetReport& report,
                          const ScrambleKey& scramble) {
    const auto names = [&report](std::initializer_list<std::string_view> all,
                                 std::string_view extension) {
        std::string list;
        for (const std::string_view name : all) {
            if (!report.files.contains(std::string(name) + std::string(extension))) continue;
            if (!list.empty()) list += '/';
            list += name;
        }
        return list;
    };
    const std::string common = names({"jecom2", "jecom3", "jecom4", "jecom5", "jename"}, ".dic");
    const std::string technical = names({"medicine", "law"}, ".jtd");
    const auto options = [&](bool technicalOptional) {
        DictionaryOptions options;
        options.scramble = scramble;
        options.setting = [common, technical,
                           technicalOptional](std::string_view name) -> std::optional<std::string> {
            if (name == "DICT_COMM_OPTIONAL") return common;
            if (name == "DICT_TECH_OPTIONAL" && technicalOptional) return technical;
            return std::nullopt;
        };
        return options;
    };
    const std::string base = folder.string() + "/";
    // Merged anew, not read from an earlier build's file (one that cannot be
    // removed is read only when it was saved over these same dictionaries).
    const std::string path = TranslationDictionaries::HeadwordsPath(base + "jecom.dic");
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    const auto save = [](const std::string& to, const std::vector<std::uint8_t>& bytes) {
        win32::AtomicFileWriter writer(to);
        writer.Write(std::as_bytes(std::span(bytes)));
        writer.Commit();
    };
    const auto open = [&](TranslationDictionaries& dictionaries, const std::string& technicalName) {
        if (dictionaries.open_translation_dics(base + "jefzk.dic", base + "jecom.dic",
                                               base + technicalName, std::nullopt, nullptr) != 0)
            throw DictionaryBuildError("cannot open the dictionaries built in " + folder.string());
    };
    {
        // Each dictionary's index as the engine reads it, for it to map in place.
        TranslationDictionaries every(options(true));
        open(every, "computing.jtd");
        for (int s = 0; s < kDictionarySlots; ++s) {
            const std::vector<std::uint8_t> copy = every.SaveIndexCopy(s);
            if (!copy.empty())
                save(TranslationDictionaries::IndexCopyPath(every.Slot(s).path), copy);
        }
    }
    TranslationDictionaries defaults(options(false));
    open(defaults, "mirodel.jtd");
    save(path, defaults.SaveHeadwords());
}

// The lines a converted word puts first: its preferred target word, and for
// a noun that takes suru its preferred verb after the noun's first line;
// empty when the table has neither.
std::string PreferredLines(const EdictWord& converted, const PreferredTargets& preferred) {
    const TranslationDictionaryWord& word = converted.word;
    const std::optional<std::string> own = preferred.For(converted.headword, word.label);
    // A verb row of a noun's headword says the pairs use it before suru.
    const std::optional<std::string> verb =
        word.label == "n" ? preferred.For(converted.headword, "v") : std::nullopt;
    if (!own && !verb) return {};
    std::string lines;
    if (own)
        lines = *own + "\t" + word.label + "\n";
    else
        lines = word.targetWords.substr(0, word.targetWords.find('\n') + 1);
    if (verb) lines += *verb + "\tv\n";
    return lines;
}

// The continuative of a verb (見る: 見, 渡す: 渡し), which the segmentation
// often reads as a noun of its own before た and て; empty for other words.
std::string Continuative(const EdictWord& converted) {
    const TranslationDictionaryWord& word = converted.word;
    if (word.label != "v") return {};
    const std::string_view pos = word.sourcePos;
    if (pos == "\xBE\xE5\xB0\xEC" || pos == "\xB2\xBC\xB0\xEC") return word.key;   // 上一, 下一
    if (!pos.starts_with("\xB8\xDE") || converted.headword.size() < 2) return {};  // 五
    // The dictionary form's last kana (u row) to the i row.
    static constexpr std::pair<std::uint8_t, std::uint8_t> kIRow[] = {
        {0xAF, 0xAD}, {0xB0, 0xAE}, {0xB9, 0xB7}, {0xC4, 0xC1}, {0xCC, 0xCB},
        {0xD6, 0xD3}, {0xE0, 0xDF}, {0xEB, 0xEA}, {0xA6, 0xA4}};  // く→き ... う→い
    const std::string& head = converted.headword;
    if (static_cast<std::uint8_t>(head[head.size() - 2]) != 0xA4) return {};
    for (const auto& [u, i] : kIRow)
        if (static_cast<std::uint8_t>(head.back()) == u)
            return head.substr(0, head.size() - 1) + static_cast<char>(i);
    return {};
}

// The verb each continuative stands for: its preferred or first target word,
// a common verb's over a rare one's.
class ContinuativeVerbs {
  public:
    void Add(const EdictWord& converted, const PreferredTargets& preferred) {
        const std::string key = Continuative(converted);
        if (key.empty()) return;
        const auto found = verbs_.find(key);
        if (found != verbs_.end() && (found->second.second || !converted.priority)) return;
        std::string english =
            preferred.For(converted.headword, "v").value_or(FirstPlain(converted));
        if (!english.empty()) verbs_[key] = {std::move(english), converted.priority};
    }
    // A noun that is a continuative: its verb's line after the noun's own.
    void Extend(EdictWord& converted) const {
        TranslationDictionaryWord& word = converted.word;
        if (word.label != "n" || word.sourcePos != "\xCC\xBE" ||  // 名
            word.targetWords.find("\tv\n") != std::string::npos)
            return;
        const auto found = verbs_.find(converted.headword);
        if (found == verbs_.end()) return;
        const std::string line = found->second.first + "\tv\n";
        if (word.targetWords.size() + line.size() <= kMaxLines) word.targetWords += line;
    }

  private:
    // The first gloss without a note in brackets ("to (take out and) show"
    // would read as "to").
    static std::string FirstPlain(const EdictWord& converted) {
        const std::string& lines = converted.word.targetWords;
        for (std::size_t at = 0; at < lines.size();) {
            const std::size_t end = std::min(lines.find('\n', at), lines.size());
            const std::string gloss = lines.substr(at, std::min(lines.find('\t', at), end) - at);
            if (gloss.find('(') == std::string::npos && gloss != "to" && !gloss.ends_with(" to"))
                return gloss;
            at = end + 1;
        }
        return {};
    }
    static constexpr std::size_t kMaxLines = 240;  // the converter's limit of a word's lines
    std::map<std::string, std::pair<std::string, bool>> verbs_;
};

// Whether a person's name spelled like a common word stays out of the names
// dictionary, where the morphology would take it for a name inside ordinary
// words: one written with hiragana (ことも, らの, きの), a single kanji that
// EDICT knows as a word or a stem (開, 向, 値; one it does not know stays, or
// it would be left untranslated) and one spelled like the stem of a verb or
// an adjective (見出 of 見出し). Other names stay, common words or not (中島).
bool SpelledLikeAWord(const TranslationDictionaryWord& name, const std::set<std::string>& keys,
                      const std::set<std::string>& stems) {
    for (std::size_t i = 0; i + 1 < name.key.size(); i += 2)
        if (static_cast<std::uint8_t>(name.key[i]) == 0xA4) return true;
    return name.key.size() == 2 ? keys.contains(name.key) : stems.contains(name.key);
}

// A number in digits with a counter or unit the composer joins to it (３つ,
// １０分, ５件, ２週間): a headword would hide the number and the counter
// from it (３つ as a noun "three" before the noun counted, ２週間
// "fortnight"). Other digit words keep their sense
// (１０進数 "decimal", １行 "one line", ６月 "June").
bool CountedNumber(std::string_view head) {
    static const std::set<std::string_view> kCounters = {
        "\xA4\xC4",          // つ
        "\xB8\xC4",          // 個
        "\xB7\xEF",          // 件
        "\xCB\xE7",          // 枚
        "\xC2\xE6",          // 台
        "\xCB\xDC",          // 本
        "\xBA\xFD",          // 冊
        "\xC9\xA4",          // 匹
        "\xC6\xAC",          // 頭
        "\xB1\xA9",          // 羽
        "\xBF\xCD",          // 人
        "\xCC\xBE",          // 名
        "\xB2\xF3",          // 回
        "\xC9\xC3",          // 秒
        "\xCA\xAC",          // 分
        "\xBB\xFE\xB4\xD6",  // 時間
        "\xBD\xB5",          // 週
        "\xBD\xB5\xB4\xD6",  // 週間
        "\xC6\xFC\xB4\xD6",  // 日間
        "\xC7\xAF\xB4\xD6",  // 年間
        "\xA5\xF6\xB7\xEE",  // ヶ月
        "\xA4\xAB\xB7\xEE",  // か月
        "\xA5\xAB\xB7\xEE",  // カ月
        "\xB7\xE5",          // 桁
        "\xC7\xDC",          // 倍
        "\xCE\xF3",          // 列
    };
    head = head.substr(0, head.find(' '));
    std::size_t at = 0;
    while (at + 1 < head.size() && head[at] == '\xA3' &&
           static_cast<std::uint8_t>(head[at + 1]) >= 0xB0 &&
           static_cast<std::uint8_t>(head[at + 1]) <= 0xB9)
        at += 2;
    return at > 0 && kCounters.contains(head.substr(at));
}

}  // namespace

DictionarySetReport BuildDictionarySet(
    const std::filesystem::path& edict, const std::optional<std::filesystem::path>& enamdict,
    const std::optional<std::filesystem::path>& ipadic, const std::filesystem::path& folder,
    const ScrambleKey& scramble, const PreferredTargets& preferred, const CaseFrameData& frames,
    const std::vector<std::string>& authoredLines, const std::set<std::string>& leftOut) {
    std::ifstream in(edict, std::ios::binary);
    if (!in) throw DictionaryBuildError("cannot read " + edict.string());
    const PersonNameLists personNames = ipadic ? ReadIpadicPersonNames(*ipadic) : PersonNameLists{};
    std::map<EdictTarget, WordCollection> collections;
    ReadingTable readings;
    std::set<std::string> keys;
    std::set<std::string> stems;
    // The ends of words (ジケーター of インジケーター): a place spelt like
    // one would win over the word when the word before overlaps it
    // (スナップイン|ジケーター).
    std::set<std::string> endings;
    std::string line;
    ContinuativeVerbs continuatives;
    // EDICT's lines, then the authored ones.
    const auto next = [&](std::size_t& authored) {
        while (authored == 0 && std::getline(in, line)) {
            const std::size_t slash = line.find(" /");
            if (slash == std::string::npos) return true;
            const std::string head = line.substr(0, slash);
            if (CountedNumber(head)) continue;
            if (!leftOut.contains(head) && !leftOut.contains(head.substr(0, head.find(' '))))
                return true;
        }
        if (authored == authoredLines.size()) return false;
        line = authoredLines[authored++];
        return true;
    };
    for (std::size_t authored = 0; next(authored);)
        for (const EdictWord& converted : ConvertEdictLine(line))
            continuatives.Add(converted, preferred);
    in.clear();
    in.seekg(0);
    for (std::size_t authored = 0; next(authored);) {
        std::vector<EdictWord> words = ConvertEdictLine(line);
        readings.Add(line, words);
        for (auto& converted : words) {
            keys.insert(converted.word.key);
            for (std::size_t at = 2; at + 2 < converted.word.key.size(); at += 2)
                endings.insert(converted.word.key.substr(at));
            if (converted.word.label == "v" || converted.word.label == "adj")
                stems.insert(converted.word.key);
            continuatives.Extend(converted);
            frames.Apply(converted);
            if (personNames.suffixes.contains(converted.word.key))
                converted.word.properties.emplace_back("subcats", "jmbi");
            const std::string first = PreferredLines(converted, preferred);
            TranslationDictionaryWord preferredWord = converted.word;
            preferredWord.targetWords = first;
            for (auto target : converted.targets) {
                collections[target].Add(converted.word, converted.priority ? 0 : 1);
                // Moved to the front of what other lines of the key gave.
                if (!first.empty())
                    collections[target].Add(preferredWord, converted.priority ? 0 : 1, true);
            }
        }
    }
    TranslationDictionaryLayout layout;
    layout.scramble = scramble;
    DictionarySetReport report;
    TranslationDictionaryLayout functionLayout = layout;
    functionLayout.functionWordDictionary = true;
    {
        // The function-word dictionary holds words that begin with hiragana and
        // up to 64 other first characters.
        TranslationDictionaryWriter writer(functionLayout);
        std::vector<std::string> listed;
        for (const auto& word : collections[EdictTarget::FunctionWords].Ordered()) {
            const std::string first = word.key.substr(0, 2);
            if (static_cast<unsigned char>(first[0]) != 0xA4 &&
                std::find(listed.begin(), listed.end(), first) == listed.end()) {
                if (listed.size() == 64) continue;
                listed.push_back(first);
            }
            writer.Add(word);
        }
        writer.Write(folder / "jefzk.dic");
        report.files["jefzk.dic"] = {writer.HeadwordCount(), writer.WordCount()};
    }
    // Katakana places (ユカタン, サハリン) follow EDICT's words, where the
    // five files have room that the names file, full of persons, has not.
    // One spelt like an EDICT word or like its end leaves the word whole.
    if (enamdict) {
        std::ifstream names(*enamdict, std::ios::binary);
        if (!names) throw DictionaryBuildError("cannot read " + enamdict->string());
        while (std::getline(names, line)) {
            if (leftOut.contains(line.substr(0, line.find(' ')))) continue;
            for (const EnamdictName& name : ConvertEnamdictLine(line))
                if (name.place && !keys.contains(name.word.key) && !endings.contains(name.word.key))
                    collections[EdictTarget::Common].Add(name.word, 2);
        }
    }
    // All of EDICT fits the five files the default settings open only when
    // the rarer words leave their readings out.
    WriteSplit(collections[EdictTarget::Common].Ordered(true), folder, "jecom", ".dic", 6, layout,
               report);
    WriteSplit(collections[EdictTarget::Computing].Ordered(), folder, "computing", ".jtd", 1,
               layout, report);
    WriteSplit(collections[EdictTarget::Medicine].Ordered(), folder, "medicine", ".jtd", 1, layout,
               report);
    WriteSplit(collections[EdictTarget::Law].Ordered(), folder, "law", ".jtd", 1, layout, report);
    // The built-in technical dictionary of the default settings adds no
    // words; the user dictionary's master, copied for each new user
    // dictionary, holds none yet.
    TranslationDictionaryWriter(layout).Write(folder / "mirodel.jtd");
    report.files["mirodel.jtd"] = {0, 0};
    // The master names every part of speech a registration can store.
    TranslationDictionaryLayout userLayout = layout;
    userLayout.codeTable = CodeTableContents{};
    userLayout.codeTable->sourceNames = registration_source_names();
    userLayout.codeTable->targetNames = registration_target_names();
    TranslationDictionaryWriter(userLayout).Write(folder / "jeuser.master");
    report.files["jeuser.master"] = {0, 0};
    {
        win32::AtomicFileWriter writer(folder / "iydb.dic");
        writer.Write(std::string_view(readings.Bytes()));
        writer.Commit();
    }
    report.files["iydb.dic"] = {readings.Entries().size(), readings.Entries().size()};
    if (enamdict) {
        std::ifstream names(*enamdict, std::ios::binary);
        if (!names) throw DictionaryBuildError("cannot read " + enamdict->string());
        WordCollection collection;
        // The names of persons that everyday text uses first, then the other
        // names of persons: places have jpdb.dic besides.
        const std::string surname = "\xC0\xAB\xB8\xC7";    // 姓固
        const std::string givenName = "\xCC\xBE\xB8\xC7";  // 名固
        while (std::getline(names, line)) {
            if (leftOut.contains(line.substr(0, line.find(' ')))) continue;
            for (const auto& [word, reading, unclassified, place] : ConvertEnamdictLine(line)) {
                // An EDICT word keeps its own sense; katakana places are
                // common words.
                if (place || (unclassified && keys.contains(word.key))) continue;
                const bool isSurname = word.sourcePos == surname;
                const bool person = isSurname || word.sourcePos == givenName;
                if (person && SpelledLikeAWord(word, keys, stems)) continue;
                const auto& listed = isSurname ? personNames.surnames : personNames.givenNames;
                const auto common = person ? listed.find(word.key) : listed.end();
                // Of the readings of a name, the one mecab-ipadic gives is the
                // usual one; its spelling goes first.
                const bool usual = common != listed.end() && common->second == reading;
                // Foreign names next: a katakana run of a text left
                // unknown stays in Japanese, a rare kanji name's kanji do not.
                const int rank = unclassified ? 1 : person ? (common != listed.end() ? 0 : 2) : 3;
                collection.Add(word, rank, usual);
            }
        }
        WriteSplit(collection.Ordered(), folder, "jename", ".dic", 1, layout, report);
    }
    WriteMergedHeadwords(folder, report, scramble);
    return report;
}

}  // namespace je
