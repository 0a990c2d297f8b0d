#include "je-engine/translation/sentence_translation.h"

#include <algorithm>

namespace je {
namespace {

// EUC-JP: the part of speech of particles and endings, and the object mark.
constexpr char kFunctionWord[] = "\xB5\xA1\xC7\xBD";
constexpr std::string_view kObjectMark = "\xA4\xF2";
constexpr std::string_view kFullStop = "\xA1\xA3";
constexpr std::string_view kComma = "\xA1\xA2";

// Endings that carry politeness or tense, which the plain gloss leaves out.
bool IsAuxiliary(std::string_view surface) {
    static constexpr std::string_view kEndings[] = {
        "\xA4\xDE\xA4\xB7",  // まし
        "\xA4\xDE\xA4\xBB",  // ませ
        "\xA4\xDE\xA4\xB9",  // ます
        "\xA4\xB5\xA4\xEC",  // され
        "\xA4\xA4",          // い
        "\xA4\xB9\xA4\xEB",  // する
        "\xA4\xB7",          // し
        "\xA4\xB5",          // さ
        "\xA4\xEC",          // れ
        "\xA4\xE9\xA4\xEC",  // られ
        "\xA4\xA2\xA4\xEB",  // ある
        "\xA4\xA2\xA4\xEA",  // あり
        "\xA4\xC7\xA4\xB9",  // です
    };
    for (const std::string_view ending : kEndings)
        if (surface == ending) return true;
    return false;
}

// A target word without the infinitive's "to" and the notes in brackets;
// explanations of grammatical words and the bare auxiliaries give nothing.
std::string GlossOf(std::string_view word) {
    for (const std::string_view note : {"indicates ", "particle ", "honorific", "used ", "..."})
        if (word.find(note) != std::string_view::npos) return {};
    if (word.starts_with("to ")) word.remove_prefix(3);
    const std::size_t note = word.find(" (");
    if (note != std::string_view::npos) word = word.substr(0, note);
    if (word == "be" || word == "be done" || word == "do") return {};
    return std::string(word);
}

}  // namespace

SentenceTranslator::SentenceTranslator(MorphAnalyzer& analyzer, const WordByWordOutput& wordByWord)
    : analyzer_(analyzer), output_(wordByWord) {}

std::string SentenceTranslator::AnalysedText() const { return analyzer_.Sentence().sentence_chars; }

std::int16_t SentenceTranslator::translate_sentence(std::uint8_t retry, std::uint8_t) {
    // A retry right after a memory hit is the sentence's first translation,
    // without asking the memory again.
    const bool afterMemory = retry != 0 && earlyFirst_;
    if (retry != 0 && !afterMemory) {
        earlyFirst_ = false;
        return 0;  // the path is translated once: no further alternative
    }
    result_ = {};
    sentence_ = AnalysedText();
    // Word by word, the sentence's own words are shown, not a stored
    // translation.
    if (!afterMemory && memory_ && !wordByWord_) {
        earlyFirst_ = true;
        if (std::optional<std::string> stored = memory_(sentence_)) {
            result_.fromMemory = true;
            result_.memoryText = std::move(*stored);
            return 1;
        }
    }
    earlyFirst_ = false;
    if (stages_.preferredPath)
        result_.path = stages_.preferredPath();
    else
        analyzer_.BestSegmentation(result_.path);
    if (result_.path.empty()) return -1;
    if (wordByWord_) return 1;
    if (std::optional<std::vector<EnglishWord>> english =
            translate_pos_sequence(result_.path, false)) {
        result_.words = std::move(*english);
        return 1;
    }
    // No sequence translated: the forced translation of the path.
    result_.forced = true;
    result_.words = translate_pos_sequence(result_.path, true).value_or(std::vector<EnglishWord>{});
    return 0;
}

std::optional<std::vector<EnglishWord>> SentenceTranslator::translate_pos_sequence(
    const std::vector<int>& path, bool forced) {
    // Transfer and generation join here; without them a forced translation
    // gives the English of the words' target words.
    if (!forced) return stages_.transfer ? stages_.transfer(path) : std::nullopt;
    return DictionaryEnglish(path);
}

std::vector<EnglishWord> SentenceTranslator::DictionaryEnglish(const std::vector<int>& path) const {
    const SourceWordLattice& lattice = analyzer_.Lattice();
    std::vector<EnglishWord> before;  // the words before the last object mark
    std::vector<EnglishWord> words;
    int lastLatinEnd = -1;
    for (std::size_t at = 0; at < path.size(); ++at) {
        const SourceWord& word = lattice[path[at]];
        if (!word.Live()) continue;
        const std::string_view surface = word.surface;
        // Latin words, digits and marks stand for themselves.
        const std::string ascii = surface == kFullStop ? "."
                                  : surface == kComma  ? ","
                                                       : fullwidth_to_ascii_text(surface);
        if (!surface.empty() && surface.size() == 2 * ascii.size()) {
            // A space parts words; pieces of one Latin word join again.
            const bool joins = lastLatinEnd == word.start && !words.empty();
            lastLatinEnd = word.End();
            if (ascii.find_first_not_of(' ') == std::string::npos) {
                lastLatinEnd = -1;
                continue;
            }
            if (joins)
                words.back().text += ascii;
            else
                words.push_back({ascii, path[at]});
            continue;
        }
        lastLatinEnd = -1;
        if (FieldIs(word.pos, kFunctionWord)) {
            // The object mark: the verb that follows it leads in English.
            if (surface == kObjectMark && !words.empty()) {
                before.insert(before.end(), words.begin(), words.end());
                words.clear();
            }
            continue;
        }
        if (IsAuxiliary(surface)) continue;
        const std::vector<TargetLine> lines = TargetLines(word.tw_text);
        if (lines.empty()) continue;
        std::string text;
        if (std::optional<std::string> taught =
                TaughtTarget(word, lines.front().word, lines.front().code))
            text = std::move(*taught);
        else
            text = GlossOf(lines.front().word);
        if (text.empty()) continue;
        words.push_back({std::move(text), path[at]});
    }
    // The marks that end the sentence stay at its end when the objects follow.
    std::size_t ending = words.size();
    while (ending > 0 && !before.empty() &&
           words[ending - 1].text.find_first_not_of(".?!:;") == std::string::npos)
        --ending;
    words.insert(words.begin() + static_cast<std::ptrdiff_t>(ending), before.begin(), before.end());
    return words;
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

void SentenceTranslator::LayOut(SentenceBuffers& buffers) const {
    const SourceWordLattice& lattice = analyzer_.Lattice();
    std::vector<BufferSourceWord> sourceWords;
    std::vector<int> numberOf(static_cast<std::size_t>(std::max(lattice.count(), 0)) + 1, -1);
    for (const int w : result_.path) {
        const SourceWord& word = lattice[w];
        if (!word.Live()) continue;
        const auto from = static_cast<std::size_t>(2 * (word.start - 1));
        if (from >= sentence_.size()) continue;
        numberOf[static_cast<std::size_t>(w)] = static_cast<int>(sourceWords.size());
        sourceWords.push_back({static_cast<int>(sourceWords.size()),
                               sentence_.substr(from, 2 * static_cast<std::size_t>(word.length))});
    }
    build_source_buffer(sourceWords, buffers.source, buffers.sourceGroups);
    std::vector<BufferEnglishWord> english;
    for (const EnglishWord& word : result_.words) {
        BufferEnglishWord out;
        out.text = word.text;
        if (word.sourceIndex >= 0 && static_cast<std::size_t>(word.sourceIndex) < numberOf.size())
            out.sourceWord = numberOf[static_cast<std::size_t>(word.sourceIndex)];
        // Closing marks stand against the word before them, opening marks
        // against the one after.
        const char first = word.text.empty() ? '\0' : word.text.front();
        const char last = word.text.empty() ? '\0' : word.text.back();
        out.joinsPrevious = std::string_view(".,;:!?)]}%").find(first) != std::string_view::npos;
        out.joinsNext = std::string_view("([{").find(last) != std::string_view::npos;
        english.push_back(std::move(out));
    }
    assemble_english_sentence(english, buffers.source, buffers.target, buffers.groups);
}

}  // namespace je
