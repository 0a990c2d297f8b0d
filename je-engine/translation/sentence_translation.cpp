#include "je-engine/translation/sentence_translation.h"

#include <algorithm>
#include <cctype>

#include "je-engine/generation/english_word_form.h"
#include "je-engine/lookup/euc_char_classes.h"
#include "je-engine/rules/property_area.h"

namespace je {
namespace {

// EUC-JP: the part of speech of particles and endings, and the object mark.
constexpr char kFunctionWord[] = "\xB5\xA1\xC7\xBD";
constexpr std::string_view kFullStop = "\xA1\xA3";
constexpr std::string_view kComma = "\xA1\xA2";
constexpr std::string_view kEllipsis = "\xA1\xC4";  // …
constexpr std::string_view kWaveDash = "\xA1\xC1";  // 〜

bool HasWaveDash(std::string_view surface) {
    for (std::size_t at = 0; at + 1 < surface.size(); at += 2)
        if (surface.substr(at, 2) == kWaveDash) return true;
    return false;
}

// The ASCII of marks and blanks with their wave dashes as `dash`; empty if
// another character has none.
std::string WaveDashesAscii(std::string_view surface, std::string_view dash) {
    std::string ascii;
    for (std::size_t at = 0; at + 1 < surface.size(); at += 2) {
        const std::string_view ch = surface.substr(at, 2);
        const std::string one = ch == kWaveDash ? std::string(dash) : fullwidth_to_ascii_text(ch);
        if (one.empty()) return {};
        ascii += one;
    }
    return ascii;
}

// A surface of nothing but ellipsis signs (…, ……).
bool IsEllipsis(std::string_view surface) {
    if (surface.empty() || surface.size() % kEllipsis.size() != 0) return false;
    for (std::size_t i = 0; i < surface.size(); i += kEllipsis.size())
        if (surface.substr(i, kEllipsis.size()) != kEllipsis) return false;
    return true;
}
// Japanese quotation brackets, 「」 and 『』, which English writes as double quotes.
bool IsQuotationBracket(std::string_view surface) {
    return surface == "\xA1\xD6" || surface == "\xA1\xD7" || surface == "\xA1\xD8" ||
           surface == "\xA1\xD9";
}

// The marks of a word made of marks (EUC-JP rows 1 and 2) one of which is a
// quotation bracket, one by one; none for another word.
std::vector<std::string_view> MarksAroundQuotes(std::string_view surface) {
    std::vector<std::string_view> marks;
    bool quote = false;
    for (std::size_t at = 0; at < surface.size(); at += 2) {
        const auto row = static_cast<unsigned char>(surface[at]);
        if (at + 1 >= surface.size() || (row != 0xA1 && row != 0xA2)) return {};
        if (surface.substr(at, 2) == "\xA1\xA1") continue;  // a full-width space parts nothing
        marks.push_back(surface.substr(at, 2));
        quote = quote || IsQuotationBracket(marks.back());
    }
    return quote ? marks : std::vector<std::string_view>{};
}

// Endings that carry politeness or tense, whatever the dictionary made of
// them.
bool IsAuxiliary(std::string_view surface) {
    static constexpr std::string_view kEndings[] = {
        "\xA4\xDE\xA4\xB7",          // まし
        "\xA4\xDE\xA4\xBB",          // ませ
        "\xA4\xDE\xA4\xB9",          // ます
        "\xA4\xB5\xA4\xEC",          // され
        "\xA4\xEC",                  // れ
        "\xA4\xE9\xA4\xEC",          // られ
        "\xA4\xC7\xA4\xB9",          // です
        "\xA4\xCA\xA4\xA4",          // ない
        "\xA4\xCA\xA4\xAF",          // なく
        "\xA4\xCA\xA4\xAB\xA4\xC3",  // なかっ
    };
    for (const std::string_view ending : kEndings)
        if (surface == ending) return true;
    return false;
}

// Verbs that carry only the ending of the word before them, whatever their
// part of speech in the dictionary.
bool IsLightVerb(std::string_view surface) {
    static constexpr std::string_view kVerbs[] = {
        "\xA4\xA4",          // い
        "\xA4\xB9\xA4\xEB",  // する
        "\xA4\xB7",          // し
        "\xA4\xB5",          // さ
        "\xA4\xB9",          // す
    };
    for (const std::string_view verb : kVerbs)
        if (surface == verb) return true;
    return false;
}

// ある and its forms, whatever the dictionary made of them.
bool IsBeing(std::string_view surface) {
    return surface == "\xA4\xA2\xA4\xEB" || surface == "\xA4\xA2\xA4\xEA" ||
           surface == "\xA4\xA2\xA4\xC3";  // ある, あり, あっ
}

// The composition's kind of a word by its part of speech (EUC-JP).
PathWord::Kind KindOf(const SourceWord& word) {
    using Kind = PathWord::Kind;
    const std::string_view pos = word.pos;
    const bool functionPos =
        pos == kFunctionWord || pos == "\xB6\xA6\xB5\xA1" || pos == "\xB6\xA6\xC0\xDC";
    // An expression of the function words' dictionary written in kanji or
    // katakana (進む, 禁煙) is a word of its own.
    const auto first = static_cast<std::uint8_t>(word.surface[0]);
    // One ending in する (可能にする) is a verb, whatever its conjugation field.
    if (functionPos && (first >= 0xB0 || first == 0xA5))
        return (word.conj[0] != '\0' && std::string_view(word.conj) != "nil") ||
                       std::string_view(word.surface).ends_with("\xA4\xB9\xA4\xEB")
                   ? Kind::Verb
                   : Kind::Noun;
    if (functionPos || IsAuxiliary(word.surface)) return Kind::Function;  // 機能, 共機, 共接
    if (pos == "\xCE\xBE\xCC\xBE") return Kind::VerbalNoun;               // 両名
    if (pos == "\xCD\xC6") return Kind::AdjectivalNoun;                   // 容
    if (pos == "\xB7\xC1") return Kind::Adjective;                        // 形
    if (pos == "\xC9\xFB") return Kind::Adverb;                           // 副
    if (pos == "\xCF\xA2") return Kind::Adnominal;                        // 連
    if (pos.starts_with("\xB8\xDE") || pos == "\xBE\xE5\xB0\xEC" ||       // 五*, 上一
        pos == "\xB2\xBC\xB0\xEC" || pos == "\xA4\xB5\xA4\xB5")           // 下一, ささ
        return Kind::Verb;
    if (IsLightVerb(word.surface) || IsBeing(word.surface)) return Kind::Verb;
    return Kind::Noun;
}

// The forms of English verbs and nouns, over the irregular forms of the
// engine's data.
std::vector<std::string> WordForms(PropArea& area, const IrregularForms& irregular,
                                   const std::string& word, bool noun) {
    // An action noun asked for as a verb (encryption) answers with its verb's.
    if (!noun)
        if (const std::string verb = irregular.First(word + '@'); !verb.empty()) {
            std::vector<std::string> out = WordForms(area, irregular, verb, false);
            if (out.size() == 4) out.push_back(verb);
            return out;
        }
    // A state noun with no verb (insufficiency) is said with its adjective:
    // "is insufficient", "was insufficient", "the independent file".
    if (!noun)
        if (const std::string adjective = irregular.First(word + '='); !adjective.empty())
            return {"is " + adjective, "was " + adjective, adjective, adjective, "be " + adjective};
    // A compound whose last word has its own plural takes it (image data).
    if (const std::size_t space = word.rfind(' ');
        noun && space != std::string::npos && irregular.Find(word.substr(space + 1) + '&')) {
        std::vector<std::string> out = WordForms(area, irregular, word.substr(space + 1), true);
        for (std::string& form : out)
            if (!form.empty()) form.insert(0, word, 0, space + 1);
        return out;
    }
    const EnglishWordForms forms(area, irregular, {});
    std::vector<std::string> out;
    // The marker "1" sends the forms to the word's row of the table.
    if (noun)
        forms.english_paradigm(word, "n", irregular.Find(word + '&') ? "1" : "", out);
    else if (irregular.Find(word))
        // The table gives the past; the gerund doubles as a regular verb's
        // does (setting, getting).
        forms.english_paradigm(word, "v", doubles_last_consonant(word) ? "1P" : "1", out);
    else
        forms.english_paradigm(word, "v", doubles_last_consonant(word) ? "OP" : "", out);
    return out;
}

// A target word without the infinitive's "to" and the notes in brackets;
// explanations of grammatical words and the bare auxiliaries give nothing.
std::string GlossOf(std::string_view word) {
    for (const std::string_view note :
         {"indicates ", "particle ", "honorific", "used ", "...", "counter for"})
        if (word.find(note) != std::string_view::npos) return {};
    if (word.starts_with("to ")) word.remove_prefix(3);
    const std::size_t note = word.find(" (");
    if (note != std::string_view::npos) word = word.substr(0, note);
    if (word == "be" || word == "be done" || word == "do") return {};
    return std::string(word);
}

}  // namespace

SentenceTranslator::SentenceTranslator(MorphAnalyzer& analyzer, const WordByWordOutput& wordByWord,
                                       const IrregularForms& irregular)
    : analyzer_(analyzer), output_(wordByWord), irregular_(irregular) {}

std::string SentenceTranslator::AnalysedText() const { return analyzer_.Sentence().sentence_chars; }

std::vector<int> SentenceTranslator::WordsOf(const std::vector<int>& sequence) const {
    std::vector<int> words;
    for (const int w : sequence)
        if (w != analyzer_.Lattice().end()) words.push_back(w);
    return words;
}

std::vector<SearchWord> SentenceTranslator::MarkedWords() const {
    const SourceWordLattice& lattice = analyzer_.Lattice();
    std::vector<SearchWord> words = search_words_from(lattice);
    // Arcs into a word the user taught rank above all others.
    if (stages_.templateKnown)
        for (int w = 1; w < static_cast<int>(words.size()); ++w) {
            if (w == lattice.end() || !lattice[w].Live() || !stages_.templateKnown(w)) continue;
            for (SearchWord& from : words)
                for (std::size_t i = 0; i < from.next.size(); ++i)
                    if (from.next[i] == w) from.score[i] |= kTemplateMark;
        }
    // The word-order preferences mark the path they favour, so that the
    // first sequence the search accepts is that path.
    std::vector<int> preferred;
    if (stages_.preferredPath)
        preferred = stages_.preferredPath();
    else
        analyzer_.BestSegmentation(preferred);
    int from = 0;
    for (const int w : preferred) {
        if (w == 0) continue;
        if (from >= 0 && static_cast<std::size_t>(from) < words.size()) {
            SearchWord& word = words[static_cast<std::size_t>(from)];
            for (std::size_t i = 0; i < word.next.size(); ++i)
                if (word.next[i] == w) word.score[i] |= kPreferenceMark;
        }
        from = w;
    }
    return words;
}

std::int16_t SentenceTranslator::translate_sentence(std::uint8_t retry, std::uint8_t) {
    // A retry right after a memory hit is the sentence's first translation,
    // without asking the memory again.
    const bool afterMemory = retry != 0 && earlyFirst_;
    const bool first = retry == 0 || afterMemory;
    if (first) {
        result_ = {};
        sentence_ = AnalysedText();
        // Word by word, the sentence's own words are shown, not a stored
        // translation.
        if (!afterMemory && memory_ && !wordByWord_) {
            earlyFirst_ = true;
            if (std::optional<std::string> stored = memory_(sentence_)) {
                result_.fromMemory = true;
                result_.memoryText = std::move(*stored);
                ++roads_.memory;
                return 1;
            }
        }
        earlyFirst_ = false;
        const SourceWordLattice& lattice = analyzer_.Lattice();
        if (!wordByWord_ && TryPatterns()) return 1;
        search_.Reset(MarkedWords(), lattice.end());
        search_.prepare_arc_levels();
        if (wordByWord_) {
            // The words of the path the preferences favour.
            if (stages_.preferredPath)
                result_.path = stages_.preferredPath();
            else
                analyzer_.BestSegmentation(result_.path);
            return result_.path.empty() ? -1 : 1;
        }
        return SearchLevels(0, 0);
    }
    earlyFirst_ = false;
    int startDepth = 0;
    if (!search_.AdvanceForRetry(startDepth)) return 0;
    const std::vector<int> previous = result_.path;
    const std::int16_t translated = SearchLevels(1, startDepth);
    // Only a sequence the stages translated is a further alternative.
    if (translated != 1) result_.path = previous;
    return translated;
}

void SentenceTranslator::BeginSearch() {
    search_.count_char_coverage();
    search_.BeginSearch();
    search_.SetTranslation([this](const std::vector<int>& sequence, BlamedRange& blamed) {
        return translate_pos_sequence(sequence, false, blamed, translated_);
    });
}

bool SentenceTranslator::TryPatterns() {
    if (patterns_ == nullptr || !patterns_->Match(phraseMode_)) return false;
    search_.Reset(MarkedWords(), analyzer_.Lattice().end());
    search_.prepare_arc_levels();
    BeginSearch();
    if (patterns_->Try(search_) == 1) {
        result_.path = WordsOf(search_.CurrentSequence());
        result_.words = std::move(translated_);
        result_.byPattern = true;
        ++roads_.full;
        return true;
    }
    // The sentence's own words go on without the patterns' words, so that
    // the levels and the forced translation see the lattice as analysed.
    patterns_->Drop();
    return false;
}

std::int16_t SentenceTranslator::SearchLevels(std::uint8_t retry, int startDepth) {
    BeginSearch();
    try {
        while (search_.CurrentLevel() != 0) {
            search_.ClearChoices(startDepth);
            int blamedStart = 0;
            const int found = search_.try_pos_sequences(0, 0, blamedStart);
            if (found == kSequenceTranslated) {
                result_.path = WordsOf(search_.CurrentSequence());
                result_.words = std::move(translated_);
                result_.forced = false;
                ++roads_.full;
                return 1;
            }
            if (found < 0) break;
            search_.NextLevel();
            startDepth = 0;
        }
    } catch (const SequenceSearchStop&) {
        // The count of complete sequences ran out, or phrase mode took the
        // first: the fallback below.
    }
    return finish_sentence_translation(retry);
}

std::int16_t SentenceTranslator::finish_sentence_translation(std::uint8_t retry) {
    if (retry != 0) return 0;
    if (search_.FirstStored()) {
        result_.path = WordsOf(search_.FirstSequence());
    } else {
        // No sequence reached the end within the search's depth (a
        // sentence of more than 100 words): the path the preferences
        // favour still gives the English of its words.
        ++roads_.none;
        if (stages_.preferredPath)
            result_.path = stages_.preferredPath();
        else
            analyzer_.BestSegmentation(result_.path);
        if (result_.path.empty()) return -1;
    }
    result_.forced = true;
    BlamedRange blamed;
    translate_pos_sequence(result_.path, true, blamed, result_.words);
    if (search_.FirstStored()) ++roads_.forced;
    return 0;
}

int SentenceTranslator::translate_pos_sequence(const std::vector<int>& path, bool forced,
                                               BlamedRange& blamed,
                                               std::vector<EnglishWord>& english) {
    blamed = {};
    english.clear();
    if (!stages_.sequence) {
        if (forced) english = DictionaryEnglish(path);
        // Nothing above the lattice: no sequence translates, and none is
        // tried further.
        blamed = {kSequenceDepth, 0};
        return forced ? 1 : 0;
    }
    const int result = stages_.sequence(path, forced, blamed, english);
    if (result > 0 && !english.empty()) return result;
    if (!forced) return result > 0 ? 0 : result;
    // Where the stages give no English, a forced translation gives the
    // English of the words' target words.
    english = DictionaryEnglish(path);
    return 1;
}

namespace {

// Whether a word is written in kana, kanji, Greek or Cyrillic letters at
// all: marks alone (・, →) are no word to keep.
bool HasLetters(std::string_view euc) {
    for (std::size_t i = 0; i + 1 < euc.size(); ++i) {
        const auto lead = static_cast<std::uint8_t>(euc[i]);
        if (lead == 0x8E) return true;  // a half-width katakana
        if (lead < 0xA1) continue;
        const auto trail = static_cast<std::uint8_t>(euc[++i]);
        if (euc_is_hiragana(lead, trail) || euc_is_katakana_lead(lead) ||
            euc_is_kanji(lead, trail) || lead == 0xA6 || lead == 0xA7)
            return true;
    }
    return false;
}

// Whether a katakana word is one syllable: one kana, or one with a small
// kana after it (ジェ, キャ).
bool OneSyllable(std::string_view euc) {
    if (euc.size() == 2) return true;
    if (euc.size() != 4 || !euc_is_katakana_lead(static_cast<std::uint8_t>(euc[2]))) return false;
    const auto trail = static_cast<std::uint8_t>(euc[3]);
    // ァィゥェォ and ャュョ: the small kana have the odd codes of their rows.
    return (trail >= 0xA1 && trail <= 0xA9 && trail % 2 == 1) ||
           (trail >= 0xE3 && trail <= 0xE7 && trail % 2 == 1);
}

// A word kept as written, with the full-width Latin letters, digits and
// marks among its letters in ASCII (а，　б: "а, б").
std::string AsWritten(std::string_view euc) {
    std::string text;
    for (std::size_t i = 0; i < euc.size();) {
        const std::size_t size =
            static_cast<std::uint8_t>(euc[i]) < 0x80 || i + 1 == euc.size() ? 1 : 2;
        const std::string_view character = euc.substr(i, size);
        const std::string ascii = size == 2 ? fullwidth_to_ascii_text(character) : "";
        text += ascii.size() == 1 ? std::string_view(ascii) : character;
        i += size;
    }
    return text;
}

}  // namespace

std::vector<PathWord> SentenceTranslator::PathWords(const std::vector<int>& path) const {
    const SourceWordLattice& lattice = analyzer_.Lattice();
    std::vector<PathWord> words;
    int lastLatinEnd = -1;
    // The letters of a katakana word: a name's words capitalised, a kana
    // alone in small letters; as written when the romanisation has none.
    const auto letters = [this](std::string_view katakana) {
        std::string text = analyzer_.ReadingLetters(katakana);
        text.erase(0, std::min(text.find_first_not_of(' '), text.size()));
        while (!text.empty() && text.back() == ' ') text.pop_back();
        if (OneSyllable(katakana))
            for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text.empty() ? AsWritten(katakana) : text;
    };
    // Whether the next live word but blanks begins with a Latin letter, a
    // digit or a sign.
    const auto latinNext = [&](std::size_t at) {
        for (std::size_t i = at + 1; i < path.size(); ++i) {
            const SourceWord& next = lattice[path[i]];
            if (!next.Live()) continue;
            const std::string_view text = next.surface;
            const std::string ascii = fullwidth_to_ascii_text(text);
            if (ascii.empty() || 2 * ascii.size() != text.size()) return false;
            const std::size_t first = ascii.find_first_not_of(' ');
            if (first == std::string::npos) continue;
            return std::isalnum(static_cast<unsigned char>(ascii[first])) != 0 ||
                   ascii[first] == '+' || ascii[first] == '-';
        }
        return false;
    };
    bool rangeOpen = false;  // a range's dash waits for its second end
    // Whether the live word before (`step` -1) or after (1) the word at
    // `at` is a mark, or there is none.
    const auto markOrEdge = [&](std::size_t at, int step) {
        for (auto i = static_cast<std::ptrdiff_t>(at) + step;
             i >= 0 && i < static_cast<std::ptrdiff_t>(path.size()); i += step) {
            const SourceWord& next = lattice[path[static_cast<std::size_t>(i)]];
            if (!next.Live()) continue;
            const std::string_view text = next.surface;
            for (std::size_t c = 0; c + 1 < text.size(); c += 2)
                if (static_cast<std::uint8_t>(text[c]) != 0xA1 ||
                    static_cast<std::uint8_t>(text[c + 1]) == 0xBC)  // ー
                    return false;
            return !text.empty();
        }
        return true;
    };
    // A katakana name the segmentation cut into short words it knows and a
    // piece it does not (マット|グロッソ, サス|カチュワン) is one name: the
    // run of katakana words around the unknown piece, each known one three
    // kana or shorter, is read out whole. Indexes into `path`: the end of
    // the run that starts at an index, 0 for none.
    std::vector<std::size_t> nameRunEnd(path.size(), 0);
    {
        const auto dot = [&](std::size_t i) {
            return std::string_view(lattice[path[i]].surface) == "\xA1\xA6";  // ・
        };
        const auto katakana = [&](std::size_t i) {
            return lattice[path[i]].Live() &&
                   (euc_katakana_word(lattice[path[i]].surface) || dot(i));
        };
        const auto unknown = [&](std::size_t i) {
            return !dot(i) && TargetLines(lattice[path[i]].tw_text).empty();
        };
        const auto shortKnown = [&](std::size_t i) {
            return dot(i) ||
                   (!unknown(i) && std::string_view(lattice[path[i]].surface).size() <= 6);
        };
        for (std::size_t from = 0; from < path.size();) {
            std::size_t to = from;
            while (to < path.size() && katakana(to)) ++to;
            if (to - from >= 2) {
                bool anyUnknown = false;
                bool allFit = true;
                for (std::size_t i = from; i < to; ++i) {
                    anyUnknown = anyUnknown || unknown(i);
                    allFit = allFit && (unknown(i) || shortKnown(i));
                }
                if (anyUnknown && allFit) nameRunEnd[from] = to;
            }
            from = std::max(to, from + 1);
        }
    }
    for (std::size_t at = 0; at < path.size(); ++at) {
        const SourceWord& word = lattice[path[at]];
        if (!word.Live()) continue;
        if (nameRunEnd[at] != 0) {
            PathWord name;
            name.kind = PathWord::Kind::Literal;
            for (std::size_t i = at; i < nameRunEnd[at]; ++i)
                name.surface += lattice[path[i]].surface;
            name.english = letters(name.surface);
            name.sourceIndex = path[at];
            words.push_back(std::move(name));
            lastLatinEnd = -1;
            at = nameRunEnd[at] - 1;
            continue;
        }
        const std::string_view surface = word.surface;
        // Latin words, digits and marks stand for themselves.
        // A quotation bracket is a double quote that joins no Latin run: the
        // composition takes what it quotes as one name. The segmentation may
        // give it in one word with the marks beside it (、「 and 」→「).
        if (std::vector<std::string_view> marks = MarksAroundQuotes(surface); !marks.empty()) {
            for (const std::string_view mark : marks) {
                PathWord piece;
                piece.kind = PathWord::Kind::Mark;
                piece.surface = std::string(mark);
                piece.english = IsQuotationBracket(mark) ? "\""
                                : mark == kComma         ? ","
                                : mark == kFullStop      ? "."
                                                         : "";
                // Other marks (→) are words without English, as before.
                if (piece.english.empty()) piece.kind = PathWord::Kind::Noun;
                piece.sourceIndex = path[at];
                words.push_back(std::move(piece));
            }
            lastLatinEnd = -1;
            continue;
        }
        // An ellipsis sign (…) ending the line keeps its own sign, as the
        // dots keep theirs; one inside names a menu item the sentence goes on
        // after, where it would part the clause.
        const auto lastWord = [&] {
            for (std::size_t next = at + 1; next < path.size(); ++next)
                if (lattice[path[next]].Live() && !IsEllipsis(lattice[path[next]].surface))
                    return false;
            return true;
        };
        if (IsEllipsis(surface) && lastWord()) {
            PathWord mark;
            mark.kind = PathWord::Kind::Mark;
            mark.surface = std::string(surface);
            mark.english = std::string(surface);
            mark.sourceIndex = path[at];
            words.push_back(std::move(mark));
            lastLatinEnd = -1;
            continue;
        }
        // A wave dash between numbers or cells (1〜30, A1 〜 E5) is a range's
        // dash, one Latin word with its ends: "1-30", "A1-E5".
        if (surface == kWaveDash && !words.empty() &&
            words.back().kind == PathWord::Kind::Literal &&
            std::isalnum(static_cast<unsigned char>(words.back().english.back())) &&
            latinNext(at)) {
            words.back().english += '-';
            words.back().surface += '-';
            rangeOpen = true;
            continue;
        }
        std::string ascii = surface == kFullStop ? "."
                            : surface == kComma  ? ","
                                                 : fullwidth_to_ascii_text(surface);
        bool allAscii = !surface.empty() && surface.size() == 2 * ascii.size();
        if (!allAscii && HasWaveDash(surface)) {
            // A wave dash after a number that opens no Latin range reads
            // "to" (1〜期間, -100 〜 +100%); one inside a formula is its
            // tilde (&〜1).
            const auto lastLetter = [&] {
                if (words.empty() || words.back().kind != PathWord::Kind::Literal) return ' ';
                const std::string& before = words.back().english;
                const std::size_t last = before.find_last_not_of(' ');
                return last == std::string::npos ? ' ' : before[last];
            };
            const bool afterNumber = std::isdigit(static_cast<unsigned char>(lastLetter())) != 0;
            ascii = WaveDashesAscii(surface, afterNumber ? " to " : "~");
            allAscii = !ascii.empty();
        }
        if (allAscii) {
            // A space parts words; pieces of one Latin word join again.
            // So do marks inside a run of them (A10:B12, =ROWS(A1)).
            // A quotation mark before them is theirs too ('y').
            const bool quoteBefore =
                !words.empty() && words.back().kind == PathWord::Kind::Mark &&
                (words.back().english == "'" || words.back().english == "\"") &&
                !IsQuotationBracket(words.back().surface);
            // A bracket opening a Japanese note is no part of the run (abc（注）),
            // one inside a formula is (ROT13(ROT13(テキスト))).
            const auto latinAfter = [&] {
                if (words.back().english.find('(') != std::string::npos) return true;
                if (at + 1 >= path.size()) return false;
                const std::string_view after = lattice[path[at + 1]].surface;
                return !after.empty() && after.size() == 2 * fullwidth_to_ascii_text(after).size();
            };
            if (rangeOpen && ascii.find_first_not_of(' ') == std::string::npos) continue;
            const bool joins = (rangeOpen || lastLatinEnd == word.start) && !words.empty() &&
                               (words.back().kind == PathWord::Kind::Literal || quoteBefore) &&
                               ascii[0] != ' ' && ((ascii != "(" && ascii != "[") || latinAfter());
            rangeOpen = false;
            lastLatinEnd = word.End();
            if (ascii.find_first_not_of(' ') == std::string::npos) {
                lastLatinEnd = -1;
                continue;
            }
            const bool mark = std::all_of(ascii.begin(), ascii.end(), [](char c) {
                return std::string_view(" .,;:!?()[]{}\"'/-").find(c) != std::string_view::npos;
            });
            if (joins) {
                words.back().kind = PathWord::Kind::Literal;
                words.back().english += ascii;
                words.back().surface += ascii;
            } else {
                PathWord out;
                out.kind = mark ? PathWord::Kind::Mark : PathWord::Kind::Literal;
                out.surface = ascii;
                out.english = ascii;
                // A mark keeps no blanks of the source; the layout spaces words.
                if (mark) std::erase(out.english, ' ');
                out.sourceIndex = path[at];
                words.push_back(std::move(out));
            }
            if (mark && !joins && ascii != "'" && ascii != "\"") lastLatinEnd = -1;
            continue;
        }
        lastLatinEnd = -1;
        PathWord out;
        out.kind = KindOf(word);
        out.surface = std::string(surface);
        out.conj = word.conj;
        out.sourceIndex = path[at];
        // き after て (返ってきた, 増えてきます) is 来る adding an aspect to the
        // verb before it, one the English leaves out.
        if (surface == "\xA4\xAD" && !words.empty() &&
            (words.back().surface.ends_with("\xA4\xC6") ||
             words.back().surface.ends_with("\xA4\xC7"))) {
            out.kind = PathWord::Kind::Verb;
            out.english = "come";
            words.push_back(std::move(out));
            continue;
        }
        if (IsBeing(surface)) {
            out.english = "be";
        } else if (out.kind == PathWord::Kind::Function) {
            // A conjunction opening the sentence (また、ただし、さらに) links
            // it to the one before: it keeps its English, and its comma, so
            // that it stays in front. Without a comma only in a sentence
            // that ends as one: in a short text it is often an adverb
            // (さらに詳しく "more details") or a piece of a verb.
            const std::vector<TargetLine> lines = TargetLines(word.tw_text);
            if (words.empty() && at + 1 < path.size() && !lines.empty() &&
                lines.front().code == "cjs" &&
                (lattice[path[at + 1]].surface == kComma ||
                 lattice[path.back()].surface == kFullStop)) {
                out.kind = PathWord::Kind::Adverb;
                out.english = GlossOf(lines.front().word);
                if (lattice[path[at + 1]].surface != kComma && !out.english.empty()) {
                    PathWord comma;
                    comma.kind = PathWord::Kind::Mark;
                    comma.surface = comma.english = ",";
                    words.push_back(std::move(out));
                    words.push_back(std::move(comma));
                    continue;
                }
            }
        } else if (euc_katakana_word(surface) && OneSyllable(surface) && markOrEdge(at, -1) &&
                   markOrEdge(at, 1)) {
            // A kana alone between marks is a syllabary's (ヂ/ジ, セ/シェ),
            // not the word the dictionary spells with it.
            out.kind = PathWord::Kind::Literal;
            out.english = letters(surface);
        } else {
            const std::vector<TargetLine> lines = TargetLines(word.tw_text);
            if (!lines.empty()) {
                if (std::optional<std::string> taught =
                        TaughtTarget(word, lines.front().word, lines.front().code))
                    out.english = std::move(*taught);
                else
                    out.english = GlossOf(lines.front().word);
                if (out.kind == PathWord::Kind::VerbalNoun || out.kind == PathWord::Kind::Noun)
                    for (const TargetLine& line : lines)
                        if (line.code.starts_with("v")) {
                            out.verbEnglish = GlossOf(line.word);
                            break;
                        }
            } else if (euc_katakana_word(surface)) {
                // A loanword or a name no dictionary knows is read out in
                // letters.
                out.kind = PathWord::Kind::Literal;
                out.english = letters(surface);
            } else if (euc_all_hiragana(surface) && surface.size() <= 4) {
                // A kana or two the analysis placed in no word (the る of
                // 受け取りる, the そっ of そった) are an ending it could not
                // read, no word to show.
                out.kind = PathWord::Kind::Function;
            } else if (HasLetters(surface)) {
                // A word no dictionary knows stays as written, so the reader loses nothing.
                out.kind = PathWord::Kind::Literal;
                out.english = AsWritten(out.surface);
                // The bracket the word took opens a note of its own (абв（注）).
                if (out.english.size() > 1 && out.english.back() == '(') {
                    out.english.pop_back();
                    PathWord open;
                    open.kind = PathWord::Kind::Mark;
                    open.surface = open.english = "(";
                    open.sourceIndex = out.sourceIndex;
                    words.push_back(std::move(out));
                    words.push_back(std::move(open));
                    continue;
                }
            }
        }
        words.push_back(std::move(out));
    }
    // The marks that close a run of Latin text are marks of the sentence.
    for (std::size_t i = 0; i < words.size(); ++i) {
        PathWord& word = words[i];
        if (word.kind != PathWord::Kind::Literal) continue;
        while (!word.english.empty() && word.english.back() == ' ') word.english.pop_back();
        word.english.erase(0, std::min(word.english.find_first_not_of(' '), word.english.size()));
        std::size_t keep = word.english.size();
        while (keep > 1 &&
               std::string_view(".,:;!?").find(word.english[keep - 1]) != std::string_view::npos)
            --keep;
        if (keep > 1 && word.english[keep - 1] == ')' &&
            word.english.find('(') == std::string::npos)
            --keep;
        if (keep == word.english.size()) continue;
        PathWord mark;
        mark.kind = PathWord::Kind::Mark;
        mark.english = mark.surface = word.english.substr(keep);
        mark.sourceIndex = word.sourceIndex;
        word.english.resize(keep);
        word.surface = word.english;
        words.insert(words.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(mark));
    }
    return words;
}

std::vector<EnglishWord> SentenceTranslator::DictionaryEnglish(const std::vector<int>& path) const {
    PropArea& area = analyzer_.Properties();
    const SentenceEnglish english([&area, this](const std::string& word, bool noun) {
        return WordForms(area, irregular_, word, noun);
    });
    return english.Compose(PathWords(path));
}

int SentenceTranslator::SourceWordCount() const {
    const SourceWordLattice& lattice = analyzer_.Lattice();
    return static_cast<int>(std::count_if(result_.path.begin(), result_.path.end(),
                                          [&](int w) { return lattice[w].Live(); }));
}

int SentenceTranslator::WordByWordWords(std::vector<WordByWordWord>& words) const {
    return output_.wbw_build_sentence(analyzer_.Lattice(), result_.path, sentence_,
                                      &analyzer_.Properties(), false, words);
}

std::vector<int> SentenceTranslator::PathNumbers() const {
    const SourceWordLattice& lattice = analyzer_.Lattice();
    std::vector<int> numberOf(static_cast<std::size_t>(std::max(lattice.count(), 0)) + 1, -1);
    int next = 0;
    for (const int w : result_.path) {
        if (w < 0 || w >= lattice.count()) continue;
        const SourceWord& word = lattice[w];
        if (!word.Live()) continue;
        const auto from = static_cast<std::size_t>(2 * (word.start - 1));
        if (from >= sentence_.size()) continue;
        numberOf[static_cast<std::size_t>(w)] = next++;
    }
    return numberOf;
}

std::vector<NumberedSourceWord> SentenceTranslator::PathSourceWords() const {
    const SourceWordLattice& lattice = analyzer_.Lattice();
    const std::vector<int> numberOf = PathNumbers();
    std::vector<NumberedSourceWord> words;
    for (const int w : result_.path) {
        if (w < 0 || w >= lattice.count() || numberOf[static_cast<std::size_t>(w)] < 0) continue;
        const SourceWord& word = lattice[w];
        const auto from = static_cast<std::size_t>(2 * (word.start - 1));
        words.push_back({numberOf[static_cast<std::size_t>(w)],
                         sentence_.substr(from, 2 * static_cast<std::size_t>(word.length)),
                         word.pos});
    }
    return words;
}

std::vector<AlignedEnglishWord> SentenceTranslator::AlignedEnglish() const {
    const std::vector<int> numberOf = PathNumbers();
    const auto numberAt = [&numberOf](int w) {
        return w >= 0 && static_cast<std::size_t>(w) < numberOf.size()
                   ? numberOf[static_cast<std::size_t>(w)]
                   : -1;
    };
    std::vector<AlignedEnglishWord> words;
    if (wordByWord_) {
        // The target words shown beside their source words.
        std::vector<WordByWordWord> shown;
        WordByWordWords(shown);
        for (WordByWordWord& word : shown)
            if (!word.target.empty())
                words.push_back({std::move(word.target), numberAt(word.sourceIndex)});
        return words;
    }
    for (const EnglishWord& word : result_.words) {
        AlignedEnglishWord out{word.text, -1};
        if (word.sourceIndex >= 0 && static_cast<std::size_t>(word.sourceIndex) < numberOf.size())
            out.sourceWord = numberOf[static_cast<std::size_t>(word.sourceIndex)];
        words.push_back(std::move(out));
    }
    return words;
}

void SentenceTranslator::LayOut(SentenceBuffers& buffers) const {
    std::vector<BufferSourceWord> sourceWords;
    // Numbered from 1 in the buffers, so that a word's group number tells by
    // its sign whether an English word translates it.
    for (NumberedSourceWord& word : PathSourceWords())
        sourceWords.push_back({word.number + 1, std::move(word.text)});
    build_source_buffer(sourceWords, buffers.source, buffers.sourceGroups);
    std::vector<BufferEnglishWord> english;
    for (AlignedEnglishWord& word : AlignedEnglish()) {
        BufferEnglishWord out;
        out.sourceWord = word.sourceWord < 0 ? -1 : word.sourceWord + 1;
        // Closing marks stand against the word before them, opening marks
        // against the one after.
        const char first = word.text.empty() ? '\0' : word.text.front();
        const char last = word.text.empty() ? '\0' : word.text.back();
        out.joinsPrevious = std::string_view(".,;:!?)]}%").find(first) != std::string_view::npos ||
                            IsEllipsis(word.text);
        out.joinsNext = std::string_view("([{").find(last) != std::string_view::npos;
        out.text = std::move(word.text);
        english.push_back(std::move(out));
    }
    assemble_english_sentence(english, buffers.source, buffers.target, buffers.groups);
}

}  // namespace je
