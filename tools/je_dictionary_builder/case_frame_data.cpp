/*
 * Collects case patterns and semantic atoms for Japanese headwords from several optional sources
 * and attaches them to dictionary entries as the properties "cp" and "sem". Load reads the sources
 * into maps in an order that matters, since WordNet nouns look up verb synsets and JUMAN nouns
 * look up the category table. Apply then asks CasePattern and Semantics for each entry, where a
 * hand-written value beats all derived ones. Japanese keys go through EucText, so headwords must
 * be looked up in that same encoding.
 */
#include "tools/je_dictionary_builder/case_frame_data.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "je-engine/dependency/case_patterns.h"
#include "je-engine/dictionary/translation_dictionary_writer.h"
#include "je-engine/rules/euc_text.h"
#include "tools/je_dictionary_builder/edict_converter.h"
#include "tools/je_dictionary_builder/source_lines.h"

namespace je {
namespace {

// Bits, so a verb used both ways holds 3.
constexpr int kTransitive = 1;
constexpr int kIntransitive = 2;
// More atoms make more distinct values than the entry's property bits hold,
// and the frames' conditions test one or two.
constexpr std::size_t kMostAtoms = 2;

// Cuts only the end of the text. Tabs stay, because they part the fields of a table row.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.remove_suffix(1);
    return text;
}

// The patterns of a flat text, one a slot.
std::vector<std::string> Slots(std::string_view pattern) {
    std::vector<std::string> slots;
    // No pattern must mean no slot, not one empty slot: CasePattern goes on to its next source
    // when the list is empty, and Marker needs a slot that starts with a bracket.
    if (pattern.empty()) return slots;
    for (std::string_view one : Split(pattern, '/')) slots.emplace_back(one);
    return slots;
}

// The text between the brackets, without a role. In EUC に has two bytes, so for "[に]=on" the
// closing bracket is at 3 and bytes 1 and 2 are taken.
std::string Marker(std::string_view slot) {
    return std::string(slot.substr(1, slot.find(']') - 1));
}

// Adds `slot` unless a slot of the same marker is there.
void AddSlot(std::vector<std::string>& slots, const std::string& slot) {
    // Roles are not compared, so the slot that came first wins: once "[に]" is there, "[に]=on" is
    // dropped. Callers therefore add the stronger source first.
    const std::string marker = Marker(slot);
    if (std::none_of(slots.begin(), slots.end(),
                     [&](const std::string& s) { return Marker(s) == marker; }))
        slots.push_back(slot);
}

std::string Joined(const std::vector<std::string>& parts, char separator) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += separator;
        text += part;
    }
    return text;
}

// The transitive bit wins, so 3 gives "[が]/[を]" just as 1 does; 0 gives an empty pattern, which
// Slots turns into no slots.
std::string VoicePattern(int voices) {
    if (voices & kTransitive) return EucLiteral("[が]/[を]");
    return voices & kIntransitive ? EucLiteral("[が]") : std::string();
}

// The limit counts what `to` already holds, so earlier atoms win over later calls. Adding "a b"
// and then "b c" leaves a and b.
void AddAtoms(std::vector<std::string>& to, std::string_view atoms) {
    for (std::string_view atom : Split(atoms, ' ')) {
        if (atom.empty() || to.size() >= kMostAtoms) continue;
        if (std::find(to.begin(), to.end(), atom) == to.end()) to.emplace_back(atom);
    }
}

[[noreturn]] void Fail(std::string_view source, std::size_t line, const std::string& what) {
    throw DictionaryBuildError(std::string(source) + ":" + std::to_string(line) + ": " + what);
}

// Rows of a tab-separated table, without comments and blank lines.
template <typename Row>
void ForEachRow(std::string_view text, Row row) {
    // Comments and blank lines are counted too, so that an error gives the line number an editor
    // shows.
    std::size_t number = 0;
    for (std::string_view line : Split(text, '\n')) {
        ++number;
        line = Trimmed(line);
        if (line.empty() || line.front() == '#') continue;
        row(Split(line, '\t'), number);
    }
}

std::string ReadWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw DictionaryBuildError("cannot read " + path.string());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The files of `folder` whose names end in `extension`, by name.
std::vector<std::filesystem::path> FilesOf(const std::filesystem::path& folder,
                                           std::string_view extension) {
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code a folder that cannot be opened gives an empty loop instead of a
    // filesystem exception, and the check below reports it as a build error.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == extension) files.push_back(entry.path());
    if (error) throw DictionaryBuildError("cannot list " + folder.string());
    // Directory order is unspecified, and AddAtoms and AddSlot keep what comes first. Without the
    // sort the same input could build different dictionaries.
    std::sort(files.begin(), files.end());
    return files;
}

// The first line's English of target-word lines "english\tlabel\n".
std::string_view FirstGloss(std::string_view lines) {
    // A missing separator is npos, the largest value, so the other one decides; with neither, the
    // whole text is the gloss. "to delete\tv\n" gives "to delete".
    return lines.substr(0, std::min(lines.find('\t'), lines.find('\n')));
}

}  // namespace

CaseFrameData CaseFrameData::Load(const std::optional<std::filesystem::path>& frames,
                                  const std::optional<std::filesystem::path>& juman,
                                  const std::optional<std::filesystem::path>& kyoki,
                                  const std::optional<std::filesystem::path>& wordnet) {
    CaseFrameData data;
    if (wordnet) {
        // Verbs come first: a noun line takes its voices from the verb synsets stored by then, and
        // would find none in the other order.
        for (const char* name : {"data.verb", "data.noun"}) {
            std::ifstream in(*wordnet / name, std::ios::binary);
            if (!in) throw DictionaryBuildError("cannot read " + (*wordnet / name).string());
            // Index 5 is the first letter after "data.", which tells the two files apart.
            for (std::string line; std::getline(in, line);)
                name[5] == 'v' ? data.AddWordNetVerbLine(line) : data.AddWordNetNounLine(line);
        }
    }
    // Must come before the JUMAN files, whose nouns get atoms only through this table. Without
    // `frames` they get none.
    if (frames) {
        const auto table = *frames / "semantic-categories.txt";
        data.ReadCategoryTable(ReadWhole(table), table.string());
    }
    if (juman)
        for (const auto& file : FilesOf(*juman, ".csv")) {
            std::ifstream in(file, std::ios::binary);
            for (std::string line; std::getline(in, line);) data.AddJumanLine(line);
        }
    if (kyoki)
        for (const auto& file : FilesOf(*kyoki, ".kyoki")) {
            // The lines point into the text, which must outlive the loop.
            const std::string text = ReadWhole(file);
            for (std::string_view line : Split(text, '\n')) data.AddCooccurrenceLine(line);
        }
    // The overrides go into maps of their own, so they replace nothing read above; the lookups
    // simply try them first.
    if (frames) {
        const auto table = *frames / "word-frames.txt";
        data.ReadOverrides(ReadWhole(table), table.string());
    }
    return data;
}

// Makes a pattern from the voice and at most one preposition found in the first three glosses. A
// transitive verb with the gloss "to put on" gives "[が]/[を]/[に]=on". When both voices are set the
// transitive one is used, and with neither the result is empty.
std::string GlossCasePattern(bool transitive, bool intransitive,
                             const std::vector<std::string>& glosses) {
    if (!transitive && !intransitive) return {};
    std::vector<std::string> slots = Slots(VoicePattern(transitive ? kTransitive : kIntransitive));
    // A phrasal gloss's preposition names the case of the phrase it takes.
    struct Preposition {
        std::string_view word;
        const char* slot;
    };
    static constexpr std::array<Preposition, 7> kPrepositions = {{{"on", "[に]=on"},
                                                                  {"upon", "[に]=upon"},
                                                                  {"into", "[に]=into"},
                                                                  {"in", "[に]=in"},
                                                                  {"to", "[に]=to"},
                                                                  {"with", "[と]=with"},
                                                                  {"from", "[から]=from"}}};
    for (std::size_t g = 0; g < glosses.size() && g < 3; ++g) {
        std::string_view gloss = glosses[g];
        // Without this the infinitive's own "to" would count as the word before a preposition.
        if (gloss.starts_with("to ")) gloss.remove_prefix(3);
        const std::size_t blank = gloss.rfind(' ');
        // One word alone is no phrase, so a gloss that is just "on" names no case.
        if (blank == std::string_view::npos || blank == 0) continue;
        const std::string_view last = gloss.substr(blank + 1);
        const auto found = std::find_if(kPrepositions.begin(), kPrepositions.end(),
                                        [&](const Preposition& p) { return p.word == last; });
        if (found == kPrepositions.end()) continue;
        AddSlot(slots, EucLiteral(found->slot));
        // Only the first gloss with a known preposition counts; the later ones are not read.
        break;
    }
    return Joined(slots, '/');
}

void CaseFrameData::ReadCategoryTable(std::string_view text, std::string_view source) {
    ForEachRow(text, [&](const std::vector<std::string_view>& fields, std::size_t line) {
        // A malformed row stops the build, unlike the JUMAN and co-occurrence lines, which are
        // skipped when they do not fit.
        if (fields.size() != 2 || fields[0].empty() || fields[1].empty())
            Fail(source, line, "expected CATEGORY<TAB>ATOMS");
        // A later row for the same category replaces the earlier one. The atoms stay one
        // blank-separated text, which AddAtoms splits.
        categories_[EucText(fields[0])] = std::string(fields[1]);
    });
}

void CaseFrameData::AddJumanLine(std::string_view line) {
    // surface,left,right,cost,class,subclass,conjugation,form,base,reading,features
    const std::vector<std::string_view> fields = Split(Trimmed(line), ',');
    if (fields.size() < 11 || fields[0].empty()) return;
    const std::string_view features = fields[10];
    // Returns what follows `name` in the first feature that starts with it, or nothing, which the
    // callers treat as absent.
    const auto feature = [&](std::string_view name) -> std::string_view {
        for (std::string_view item : Split(features, ' '))
            if (item.starts_with(name)) return item.substr(name.size());
        return {};
    };
    // A kana spelling of a word written in kanji would give its atoms to
    // every homophone: only the written form counts.
    const std::string_view written = feature("代表表記:");
    // For "代表表記:犬/いぬ" the written form is 犬, so a row with the surface イヌ is left out. A row
    // without the feature has an empty written form and is left out too.
    if (written.substr(0, written.find('/')) != fields[0]) return;
    const std::string key = EucText(fields[0]);
    if (fields[4] == "名詞") {
        const std::string_view categories = feature("カテゴリ:");
        if (categories.empty()) return;
        // Categories missing from the table are passed over. The order in the line matters,
        // because the first atoms fill the limit.
        for (std::string_view category : Split(categories, ';')) {
            const auto found = categories_.find(EucText(category));
            if (found != categories_.end()) AddAtoms(atoms_[key], found->second);
        }
    } else if (fields[4] == "動詞" && fields[7] == "基本形") {
        // "自他動詞:他:X" names the transitive partner of an intransitive
        // verb, "自:X" the other way round; "同形" is both in one.
        const std::string_view pair = feature("自他動詞:");
        // Bits are added, not set, so rows of the same spelling with different partners together
        // mark a verb as both. A verb with none of these features gets no entry, and CasePattern
        // moves on to the English voices.
        if (pair.starts_with("他:"))
            jumanVoices_[key] |= kIntransitive;
        else if (pair.starts_with("自:"))
            jumanVoices_[key] |= kTransitive;
        else if (pair == "同形")
            jumanVoices_[key] |= kTransitive | kIntransitive;
    }
}

namespace {

// A synset line's words and pointers; the rest (verb frames) after them in
// `rest`. False for a licence line or a malformed one.
struct Synset {
    std::string offset;
    std::vector<std::string> words;
    struct Pointer {
        // These are views into the line given to ReadSynset, as `rest` is, so a Synset must not
        // outlive that line.
        std::string_view symbol, offset, pos;
        int source;  // word number, 0 for all
    };
    std::vector<Pointer> pointers;
    std::vector<std::string_view> rest;
};

// Walks the fields with one index, `at`, as the number of words decides where the pointers start
// and their number where `rest` starts. Both loops also stop at the last field, so a count that is
// too large does not read past the end.
bool ReadSynset(std::string_view line, Synset& synset) {
    if (line.empty() || line[0] == ' ') return false;
    // The definition after the bar is free text and would otherwise be split into fields.
    line = line.substr(0, line.find(" | "));
    const std::vector<std::string_view> f = Split(Trimmed(line), ' ');
    if (f.size() < 4) return false;
    synset.offset = std::string(f[0]);
    // The word count is hexadecimal, "0a" being ten words, while the pointer count further down is
    // decimal.
    const std::size_t words = std::strtoul(std::string(f[3]).c_str(), nullptr, 16);
    std::size_t at = 4;
    synset.words.clear();
    // Each word is followed by a number that is not needed, hence the step of two.
    for (std::size_t w = 0; w < words && at + 1 < f.size(); ++w, at += 2) {
        std::string word(f[at]);
        // Multiword entries are written "look_up", but CasePattern looks them up by a gloss with
        // blanks.
        std::replace(word.begin(), word.end(), '_', ' ');
        std::transform(word.begin(), word.end(), word.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        synset.words.push_back(std::move(word));
    }
    if (at >= f.size()) return false;
    const std::size_t pointers = std::strtoul(std::string(f[at++]).c_str(), nullptr, 10);
    synset.pointers.clear();
    // A pointer takes four fields. The last holds two hexadecimal pairs, source and target word:
    // "0102" gives source 1, and "0000" gives 0, the whole synset.
    for (std::size_t p = 0; p < pointers && at + 3 < f.size(); ++p, at += 4)
        synset.pointers.push_back(
            {f[at], f[at + 1], f[at + 2],
             int(std::strtoul(std::string(f[at + 3].substr(0, 2)).c_str(), nullptr, 16))});
    synset.rest.assign(f.begin() + std::ptrdiff_t(std::min(at, f.size())), f.end());
    return true;
}

}  // namespace

// Joins the voices of all frames of the synset and gives them to each of its words. The number
// after a frame, which names the word it belongs to, is not used.
void CaseFrameData::AddWordNetVerbLine(std::string_view line) {
    Synset synset;
    if (!ReadSynset(line, synset) || synset.rest.empty()) return;
    // Frames that have an object: "Somebody ----s something" and the like.
    static constexpr std::array<int, 16> kObjectFrames = {8,  9,  10, 11, 14, 15, 16, 17,
                                                          18, 19, 20, 21, 24, 25, 30, 31};
    int voices = 0;
    // "NN + frame word + frame word ..."
    for (std::size_t at = 1; at + 2 < synset.rest.size(); at += 3) {
        const int frame = std::atoi(std::string(synset.rest[at + 1]).c_str());
        const bool object =
            std::find(kObjectFrames.begin(), kObjectFrames.end(), frame) != kObjectFrames.end();
        voices |= object ? kTransitive : kIntransitive;
    }
    if (voices == 0) return;
    // Kept by offset for the noun lines, whose pointers name a verb synset this way.
    synsetVoices_[synset.offset] = voices;
    // The prefix keeps verbs and nouns of the same spelling apart in one map.
    for (const std::string& word : synset.words) englishVoices_["v " + word] |= voices;
}

// Gives nouns the voices of the verbs they are derived from, so that a verbal noun glossed
// "deletion" can be treated like "delete".
void CaseFrameData::AddWordNetNounLine(std::string_view line) {
    Synset synset;
    if (!ReadSynset(line, synset)) return;
    for (const Synset::Pointer& p : synset.pointers) {
        // "+" marks a derivationally related form. The test for "v" is needed because offsets are
        // unique only within one part of speech, and synsetVoices_ holds verbs.
        if (p.symbol != "+" || p.pos != "v") continue;
        const auto found = synsetVoices_.find(p.offset);
        if (found == synsetVoices_.end()) continue;
        // Source numbers count from 1, so 2 means words[1], and 0 gives the voices to every word
        // of the synset.
        for (std::size_t w = 0; w < synset.words.size(); ++w)
            if (p.source == 0 || p.source == int(w + 1))
                englishVoices_["n " + synset.words[w]] |= found->second;
    }
}

void CaseFrameData::AddCooccurrenceLine(std::string_view line) {
    const std::vector<std::string_view> fields = Split(Trimmed(line), '\t');
    if (fields.size() != 4 || fields[2] != "verb") return;
    std::string key = EucText(fields[0]);
    // A verbal noun's rule names it with suru; its entry is the noun.
    const std::string& suru = EucLiteral("する");
    // 勉強する becomes 勉強. The size test keeps する itself from turning into an empty key.
    if (key.size() > suru.size() && key.ends_with(suru)) key.resize(key.size() - suru.size());
    // This makes an entry even if no clause below yields a slot; CasePattern then still has "[が]"
    // to give for the word.
    std::vector<std::string>& slots = partners_[key];
    const std::vector<std::string_view> clauses = Split(fields[3], ';');
    // Starts at 1, so the text before the first semicolon is not read as a clause.
    for (std::size_t c = 1; c < clauses.size(); ++c) {
        // nouns(particle)=english(role)
        const std::string_view clause = clauses[c];
        // The first pair of brackets holds the particle and the last one the role. "本(を)=book(O)"
        // has the marker を and the role O, and O adds nothing, so the slot is "[を]".
        const std::size_t open = clause.find('('), close = clause.find(')');
        if (open == std::string_view::npos || close == std::string_view::npos || close < open)
            continue;
        const std::string marker = EucText(clause.substr(open + 1, close - open - 1));
        if (surface_markers_valid(marker) != 1) continue;
        std::string slot = "[" + marker + "]";
        const std::size_t roleOpen = clause.rfind('('), roleClose = clause.rfind(')');
        // With a single pair of brackets both searches find that pair, and the particle must not
        // be taken for a role.
        if (roleOpen > close && roleClose > roleOpen) {
            const std::string role(clause.substr(roleOpen + 1, roleClose - roleOpen - 1));
            if (role != "O" && is_case_label(role) == 1) slot += "=" + role;
        }
        AddSlot(slots, slot);
    }
}

// Reads the hand-written values. Every fault in a row stops the build with its line number, and a
// later row for the same headword and field replaces the earlier one.
void CaseFrameData::ReadOverrides(std::string_view text, std::string_view source) {
    ForEachRow(text, [&](const std::vector<std::string_view>& fields, std::size_t line) {
        if (fields.size() != 3 || fields[0].empty() || fields[2].empty())
            Fail(source, line, "expected HEADWORD<TAB>cp|sem<TAB>VALUE");
        const std::string key = EucText(fields[0]);
        if (fields[1] == "cp") {
            std::string pattern = EucText(fields[2]);
            // Checked here because CasePattern returns the text as it stands.
            if (flat_case_pattern_check(pattern) != 0)
                Fail(source, line, "not a case pattern: " + std::string(fields[2]));
            authoredPatterns_[key] = std::move(pattern);
        } else if (fields[1] == "sem") {
            // Stored as written: the limit on atoms is applied to derived ones only.
            authoredAtoms_[key] = std::string(fields[2]);
        } else {
            Fail(source, line, "unknown field " + std::string(fields[1]));
        }
    });
}

// The voice comes from the first source that has one: the EDICT pattern, then JUMAN, then WordNet
// through the gloss. Co-occurring particles are added to that rather than replacing it. With
// "[が]/[を]" and the partners "[を]" and "[に]=on" the result is "[が]/[を]/[に]=on".
std::optional<std::string> CaseFrameData::CasePattern(std::string_view headword,
                                                      std::string_view edictPattern,
                                                      std::string_view gloss) const {
    // A hand-written pattern is complete, so not even the co-occurring particles are added to it.
    if (const auto found = authoredPatterns_.find(headword); found != authoredPatterns_.end())
        return found->second;
    std::vector<std::string> slots = Slots(edictPattern);
    if (slots.empty())
        if (const auto found = jumanVoices_.find(headword); found != jumanVoices_.end())
            slots = Slots(VoicePattern(found->second));
    if (slots.empty() && !gloss.empty()) {
        // "to delete" is a verb, "deletion" a noun made from one.
        const std::string key = gloss.starts_with("to ") ? "v " + std::string(gloss.substr(3))
                                                         : "n " + std::string(gloss);
        if (const auto found = englishVoices_.find(key); found != englishVoices_.end())
            slots = Slots(VoicePattern(found->second));
    }
    if (const auto found = partners_.find(headword); found != partners_.end()) {
        // Particles alone do not tell the voice, so only the subject is assumed.
        if (slots.empty()) slots = Slots(EucLiteral("[が]"));
        for (const std::string& slot : found->second) AddSlot(slots, slot);
    }
    // No value rather than an empty one, so that Apply writes no "cp" property at all.
    if (slots.empty()) return std::nullopt;
    return Joined(slots, '/');
}

// Hand-written atoms replace the derived ones entirely; the two are never merged.
std::optional<std::string> CaseFrameData::Semantics(std::string_view headword) const {
    if (const auto found = authoredAtoms_.find(headword); found != authoredAtoms_.end())
        return found->second;
    const auto found = atoms_.find(headword);
    if (found == atoms_.end() || found->second.empty()) return std::nullopt;
    return Joined(found->second, ' ');
}

// Adds properties to the entry and changes nothing else in it. An entry can get both: a noun
// labelled "n" that is also a verbal noun is looked up for "cp" as a predicate and for "sem" as a
// noun.
void CaseFrameData::Apply(EdictWord& converted) const {
    TranslationDictionaryWord& word = converted.word;
    const std::string& noun = EucLiteral("名");
    const std::string& verbalNounPos = EucLiteral("両名");
    const std::string& function = EucLiteral("機能");
    // A verbal noun's plain noun entry counts too: the networks make the
    // predicate of a noun and suru from either.
    const bool predicate =
        (word.label == "v" && word.sourcePos != function) ||
        ((word.sourcePos == noun || word.sourcePos == verbalNounPos) && converted.verbalNoun);
    // The first gloss alone stands for the entry's meaning in the WordNet lookup.
    if (predicate)
        if (const auto pattern = CasePattern(converted.headword, converted.casePattern,
                                             FirstGloss(word.targetWords)))
            word.properties.emplace_back("cp", *pattern);
    // The label is tested as well as the part of speech, so a noun source entry with another label
    // gets no atoms.
    if (word.label == "n" && (word.sourcePos == noun || word.sourcePos == verbalNounPos))
        if (const auto atoms = Semantics(converted.headword))
            word.properties.emplace_back("sem", *atoms);
}

}  // namespace je
