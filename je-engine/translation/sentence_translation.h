// The translation of one analysed sentence: translation memory first, then
// the part-of-speech sequence along the lattice's chosen path, translated
// by the stages that exist; a sentence without a transfer result gets the
// English of its words' target words.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/morphology/morph_analyzer.h"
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

// The stages above the lattice that the engine wires in: the path the
// word-order preferences favour (none: the morphology's best segmentation),
// and the sequence's transfer and generation (none: no English of its own).
struct SentenceStages {
    std::function<std::vector<int>()> preferredPath;
    std::function<std::optional<std::vector<EnglishWord>>(const std::vector<int>& path)> transfer;
};

class SentenceTranslator {
  public:
    // The stored translation of a sentence (EUC-JP), when memory has one.
    using MemoryLookup = std::function<std::optional<std::string>(std::string_view sentence)>;

    SentenceTranslator(MorphAnalyzer& analyzer, const WordByWordOutput& wordByWord);
    void SetMemory(MemoryLookup memory) { memory_ = std::move(memory); }
    void SetStages(SentenceStages stages) { stages_ = std::move(stages); }
    void SetWordByWord(bool on) { wordByWord_ = on; }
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
    // The output words of the translated path in the current output kind.
    int WordByWordWords(std::vector<WordByWordWord>& words) const;
    // The analysed sentence's characters (EUC-JP).
    const std::string& SentenceText() const { return sentence_; }

  private:
    // The one place where transfer and generation join: the English of the
    // sequence, none while no transfer can translate it.
    std::optional<std::vector<EnglishWord>> translate_pos_sequence(const std::vector<int>& path,
                                                                   bool forced);
    std::vector<EnglishWord> DictionaryEnglish(const std::vector<int>& path) const;
    // The path's words as the English composition reads them.
    std::vector<PathWord> PathWords(const std::vector<int>& path) const;
    std::string AnalysedText() const;

    MorphAnalyzer& analyzer_;
    const WordByWordOutput& output_;
    MemoryLookup memory_;
    SentenceStages stages_;
    bool wordByWord_ = false;
    bool earlyFirst_ = false;
    SentenceResult result_;
    std::string sentence_;
};

}  // namespace je
