// The translation of one analysed sentence: translation memory first, then
// the lattice's arcs marked and ranked, the part-of-speech sequences searched
// level by level and each handed to the stages above the lattice; when none
// translates, the forced translation of the first accepted sequence, which
// gives the English of its words' target words where the stages give none.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/generation/irregular_forms.h"
#include "je-engine/morphology/morph_analyzer.h"
#include "je-engine/translation/pos_sequence_search.h"
#include "je-engine/translation/sentence_buffers.h"
#include "je-engine/translation/sentence_english.h"
#include "je-engine/translation/word_by_word.h"

namespace je {

struct SentenceResult {
    bool fromMemory = false;
    bool byPattern = false;
    bool forced = false;  // no sequence translated: the first one's words
    std::vector<int> path;
    std::vector<EnglishWord> words;
    std::string memoryText;  // the stored translation of a memory hit
};

// The stages above the lattice that the engine wires in: the template
// dictionary's words, the path the word-order preferences favour (none: the
// morphology's best segmentation), and the translation of one sequence
// through structure, dependency, transfer and generation (none: no sequence
// translates). The sequence runs from the first word to the end record;
// forced skips every check that could reject it. Above 0 with `english`
// translated, 0 failed with the blamed range, below 0 not translated.
struct SentenceStages {
    std::function<bool(int word)> templateKnown;
    std::function<std::vector<int>()> preferredPath;
    std::function<int(const std::vector<int>& sequence, bool forced, BlamedRange& blamed,
                      std::vector<EnglishWord>& english)>
        sequence;
};

// The translation patterns of a sentence, tried before its sequence levels.
class SentencePatternStage {
  public:
    virtual ~SentencePatternStage() = default;
    // Adds the words of the patterns found in the analysed sentence to its
    // lattice: whether any pattern matched (else the lattice is as it was).
    // Phrase mode tries no patterns.
    virtual bool Match(bool phraseMode) = 0;
    // Tries the matches over the prepared search: 1 when a sequence
    // translated.
    virtual int Try(PosSequenceSearch& search) = 0;
    // Takes the patterns' words out of the lattice again.
    virtual void Drop() = 0;
};

// A source word of the translated path: its number in the sentence, its
// characters as they stand there and its part of speech (EUC-JP).
struct NumberedSourceWord {
    int number = 0;
    std::string text;
    std::string pos;
};

// An English word of the translation and the number of the source word it
// translates (-1 none).
struct AlignedEnglishWord {
    std::string text;
    int sourceWord = -1;
};

// How the sentences of a run were translated.
struct SentenceRoads {
    long memory = 0;
    long full = 0;    // a sequence translated through the stages
    long forced = 0;  // the forced translation of the first sequence
    long none = 0;    // no sequence accepted
};

class SentenceTranslator {
  public:
    // The stored translation of a sentence (EUC-JP), when memory has one.
    using MemoryLookup = std::function<std::optional<std::string>(std::string_view sentence)>;

    // `irregular`: the English forms the composition inflects by; it stays
    // with the engine's data while the translator lives.
    SentenceTranslator(MorphAnalyzer& analyzer, const WordByWordOutput& wordByWord,
                       const IrregularForms& irregular);
    void SetMemory(MemoryLookup memory) { memory_ = std::move(memory); }
    void SetStages(SentenceStages stages) { stages_ = std::move(stages); }
    void SetWordByWord(bool on) { wordByWord_ = on; }
    // None: no patterns are tried. The stage outlives the translator's use.
    void SetPatterns(SentencePatternStage* patterns) { patterns_ = patterns; }
    bool WordByWord() const { return wordByWord_; }

    // retry 0 the first translation of the sentence the analyzer holds, 1 the
    // next alternative: 1 translated (or prepared, word by word); 0 on a
    // first translation: the forced translation of the path was made; 0 on
    // a retry: no further alternative; -1 nothing could be translated.
    std::int16_t translate_sentence(std::uint8_t retry, std::uint8_t position);
    const SentenceResult& Result() const { return result_; }
    // The words of the translated path.
    int SourceWordCount() const;
    // Lays the translated path's source words and English words out in the
    // sentence buffers.
    void LayOut(SentenceBuffers& buffers) const;
    // The source words of the translated path, numbered from 0.
    std::vector<NumberedSourceWord> PathSourceWords() const;
    // The English words with the numbers of PathSourceWords; word by word,
    // the target words shown.
    std::vector<AlignedEnglishWord> AlignedEnglish() const;
    // The output words of the translated path in the current output kind.
    int WordByWordWords(std::vector<WordByWordWord>& words) const;
    // The number of each lattice word among PathSourceWords (-1 none).
    std::vector<int> PathNumbers() const;
    // The analysed sentence's characters (EUC-JP).
    const std::string& SentenceText() const { return sentence_; }
    void SetPhraseMode(bool on) {
        phraseMode_ = on;
        search_.SetPhraseMode(on);
    }
    const SentenceRoads& Roads() const { return roads_; }
    const PosSequenceSearch& Search() const { return search_; }

  private:
    // The one place where the stages join: above 0 with the sequence's
    // English, 0 failed with the blamed range, below 0 not translated.
    int translate_pos_sequence(const std::vector<int>& path, bool forced, BlamedRange& blamed,
                               std::vector<EnglishWord>& english);
    // The lattice's arcs for the search, with the template and preference
    // marks.
    std::vector<SearchWord> MarkedWords() const;
    // A sequence's words without the end record.
    std::vector<int> WordsOf(const std::vector<int>& sequence) const;
    // The sequence levels from `startDepth`: 1 translated, else the
    // fallback's result.
    std::int16_t SearchLevels(std::uint8_t retry, int startDepth);
    // The search set up for a run over the current level list.
    void BeginSearch();
    // The matched patterns tried: true when one translated the sentence; the
    // search is left prepared for the sequence levels either way.
    bool TryPatterns();
    std::int16_t finish_sentence_translation(std::uint8_t retry);
    std::vector<EnglishWord> DictionaryEnglish(const std::vector<int>& path) const;
    // The path's words as the English composition reads them.
    std::vector<PathWord> PathWords(const std::vector<int>& path) const;
    std::string AnalysedText() const;

    MorphAnalyzer& analyzer_;
    const WordByWordOutput& output_;
    const IrregularForms& irregular_;
    MemoryLookup memory_;
    SentenceStages stages_;
    SentencePatternStage* patterns_ = nullptr;
    bool phraseMode_ = false;
    bool wordByWord_ = false;
    bool earlyFirst_ = false;
    SentenceResult result_;
    std::string sentence_;
    PosSequenceSearch search_;
    std::vector<EnglishWord> translated_;
    SentenceRoads roads_;
};

}  // namespace je
