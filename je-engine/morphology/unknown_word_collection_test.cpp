/*
 * Checks the three free functions of unknown-word collection against hand-worked results. The text
 * preparation is compared byte offset by byte offset, and the run finder is given small lattices
 * whose words are turned unknown by hand. The sentence walk is driven by a scripted sentence
 * source and a counting lock, so no real analysis or dictionary lock takes part. Spans and resume
 * points in the walk's tests are byte offsets into the prepared text, two per character, while the
 * run finder counts in characters.
 */
#include "je-engine/morphology/unknown_word_collection.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "je-engine/lookup/dictionary_test_support.h"
#include "je-engine/morphology/lattice_test_builder.h"

namespace je {
namespace {

using testing::Euc;
using testing::TestWord;

// Packs each byte pair into one code, lead byte high. The casts through uint8_t matter: EUC bytes
// have the high bit set, and a signed char would sign-extend and spoil the code. An odd last byte
// is dropped.
std::vector<std::uint16_t> Chars(const std::string& euc) {
    std::vector<std::uint16_t> chars;
    for (std::size_t k = 0; k + 1 < euc.size(); k += 2)
        chars.push_back(static_cast<std::uint16_t>(static_cast<std::uint8_t>(euc[k]) << 8 |
                                                   static_cast<std::uint8_t>(euc[k + 1])));
    return chars;
}

TEST(UnknownTextPrepare, TwoByteCharactersWithTheirInputOffsets) {
    struct Case {
        const char* name;
        std::string input;
        std::string text;
        // Holds a start and an end for each output character, then the end of the input. For cat,
        // line feed, dog this is 0,2 then 3,5 then 5: the line feed at byte 2 belongs to neither
        // character, so an end need not equal the next start.
        std::vector<std::int32_t> offsets;
        std::int32_t skipped;
    };
    const std::string cat = Euc("猫"), dog = Euc("犬");
    std::vector<Case> cases = {
        {"leading blanks", Euc("　") + " \t\n" + cat, cat, {5, 7, 7}, 5},
        {"blanks only", Euc("　　") + "  ", "", {6}, 6},
        {"a single byte stands as a full-width zero",
         "a" + cat,
         Euc("０") + cat,
         {0, 1, 1, 3, 3},
         0},
        {"a line feed joins lines", cat + "\n" + dog, cat + dog, {0, 2, 3, 5, 5}, 0},
        {"two make a paragraph break",
         cat + "\r\n\r\n" + dog,
         cat + "\xAD\xA3" + dog,
         {0, 2, 3, 6, 6, 8, 8},
         0},
        {"a lead byte before a single byte ends the text",
         cat + "\xA4" + "a" + dog,
         cat,
         {0, 2, 2},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreparedUnknownText prepared = unknown_text_prepare(c.input);
        EXPECT_EQ(prepared.text, c.text);
        EXPECT_EQ(prepared.offsets, c.offsets);
        EXPECT_EQ(prepared.skipped, c.skipped);
    }
    // The flag changes only which two-byte code stands for the paragraph break.
    EXPECT_EQ(unknown_text_prepare(cat + "\n\n" + dog, true).text, cat + "\xA2\xB6" + dog);
}

class UnknownRuns : public ::testing::Test {
  protected:
    // The runs as the sentence's texts.
    std::vector<std::string> Runs(const std::vector<std::uint16_t>& chars) {
        std::vector<std::string> out;
        for (const UnknownWordSpan& run : unknown_runs(chars, lattice_)) {
            std::string text;
            // A run's start indexes the sentence's characters from 0, unlike a lattice word's
            // start, which counts from 1.
            for (int c = run.start; c < run.start + run.length; ++c) {
                text += static_cast<char>(chars[c] >> 8);
                text += static_cast<char>(chars[c] & 0xFF);
            }
            out.push_back(testing::Utf8(text));
        }
        return out;
    }
    SourceWordLattice lattice_;
    SentenceBuffer sentence_;
    // Declared after the lattice and the buffer because members are constructed in declaration
    // order and the builder is given both.
    testing::LatticeBuilder build_{lattice_, sentence_};
};

TEST_F(UnknownRuns, CharactersNoKnownWordCovers) {
    const auto words =
        build_.Chain({{"学校"}, {"へ"}, {"ズビ"}, {"ドゥ"}, {"、"}, {"１２"}, {"　"}, {"謎"}});
    // A zero entry_ref takes away the dictionary entry. "１２" loses its entry too but stays out of
    // the expected runs, since a word of digits only counts as known; "ズビ" and "ドゥ" touch, so they
    // come out as one run.
    for (int w : {words[2], words[3], words[5], words[7]}) lattice_[w].entry_ref = 0;
    EXPECT_EQ(Runs(Chars(sentence_.sentence_chars)), (std::vector<std::string>{"ズビドゥ", "謎"}));
    // An unknown word's category makes no word known.
    std::strcpy(lattice_[words[0]].category, Euc("両未").c_str());
    EXPECT_EQ(Runs(Chars(sentence_.sentence_chars)),
              (std::vector<std::string>{"学校", "ズビドゥ", "謎"}));
}

TEST_F(UnknownRuns, SeparatorsEndRunsAndTheMapStopsAtItsSize) {
    build_.Chain({{"謎"}});
    lattice_[1].entry_ref = 0;
    std::vector<std::uint16_t> chars = Chars(Euc("　謎") + "\xAD\xA3" + Euc("謎"));
    // The fill code must end the last run without becoming part of it.
    chars.push_back(0xFFFF);
    EXPECT_EQ(Runs(chars), (std::vector<std::string>{"謎", "謎"}));
    // 400 characters without a word: the run ends at the map's last place.
    std::vector<std::uint16_t> lots(400, 0xB0A1);
    const auto runs = unknown_runs(lots, lattice_);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].start + runs[0].length, kCoverageChars);
}

// Sentences given as their characters with the unknown ones marked, each
// character two prepared bytes on from the last.
class ScriptedSentences : public UnknownWordSentences {
  public:
    // Each sentence: 'k' a known character, 'u' an unknown one.
    std::vector<std::string> script;
    bool fail = false;
    bool throws = false;
    std::size_t pieces = 0;  // the first n sentences are pieces of one

    // The throw and the failure are tried before the script, so either flag takes effect even with
    // an empty script. The one lattice is rebuilt on each call, so what Chars() and Lattice()
    // returned earlier holds only until the next call.
    int Next() override {
        if (throws) throw std::runtime_error("analysis fault");
        if (fail) return -1;
        if (next_ >= script.size()) return 1;
        const std::string& s = script[next_];
        // The old end becomes the new start before the end moves on; swapping these two lines
        // would shift the offsets by a sentence.
        start_ = offset_;
        offset_ += static_cast<std::int32_t>(2 * s.size());
        chars_.assign(s.size(), 0xB0A1);
        lattice_.Reset();
        lattice_.Append();  // the sentence start
        // Only the known characters have words.
        for (std::size_t c = 0; c < s.size(); ++c) {
            if (s[c] != 'k') continue;
            const int w = lattice_.Append();
            // Position 0 belongs to the sentence start, so character c has start c + 1.
            lattice_[w].start = static_cast<std::uint8_t>(c + 1);
            lattice_[w].length = 1;
            std::strcpy(lattice_[w].surface, "\xB0\xA1");
            // Any nonzero reference will do here; with zero the word would count as unknown and
            // 'k' would act like 'u'.
            lattice_[w].entry_ref = 1;
        }
        ++next_;
        return 0;
    }
    std::span<const std::uint16_t> Chars() const override { return chars_; }
    std::int32_t CharOffset(int n) const override { return start_ + 2 * n; }
    const SourceWordLattice& Lattice() const override { return lattice_; }
    // Next() has already moved next_ on when this is asked. With pieces = 2 the first sentence
    // gives 1 < 2, so it continues, and the second gives 2 < 2, so it ends the sentence.
    bool SentenceContinues() const override { return next_ < pieces; }

  private:
    std::size_t next_ = 0;
    std::int32_t start_ = 0, offset_ = 0;
    std::vector<std::uint16_t> chars_;
    SourceWordLattice lattice_;
};

struct CountingLock {
    int failures = 0;  // attempts that fail before one succeeds
    int attempts = 0;
    int held = 0;
    // Both functions capture this object by pointer, so it must outlive the lock it hands out. A
    // balanced take and release leaves held at 0.
    UnknownWordLock Lock() {
        return {[this] {
                    ++attempts;
                    if (attempts <= failures) return false;
                    ++held;
                    return true;
                },
                [this] { --held; }};
    }
};

std::string Spans(const std::vector<UnknownWordSpan>& spans) {
    std::string out;
    for (const auto& s : spans)
        out += std::to_string(s.start) + "+" + std::to_string(s.length) + " ";
    return out;
}

TEST(CollectUnknownWords, SentenceBySentence) {
    struct Case {
        const char* name;
        std::vector<std::string> script;
        std::size_t pieces;
        std::size_t capacity;
        const char* spans;
        std::int32_t resume;
    };
    // In the first case "kkk" fills bytes 0 to 6 and "kuuk" 6 to 14, so its unknown pair is 8+4
    // and the walk resumes at 14 without reaching "u". Runs that meet across pieces stay separate:
    // 2+2 and 4+2. With room for two, "ukukuk" resumes at 8, where its third run starts.
    std::vector<Case> cases = {
        {"the first sentence with unknown words", {"kkk", "kuuk", "u"}, 0, 100, "8+4 ", 14},
        {"no unknown word at all", {"kk", "k"}, 0, 100, "", 99},
        {"pieces of one sentence count as one", {"ku", "uk", "u"}, 2, 100, "2+2 4+2 ", 8},
        {"a full list resumes at the first span left out", {"ukukuk"}, 0, 2, "0+2 4+2 ", 8},
        {"the capacity is at most 100", {std::string(120, 'u')}, 0, 500, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedSentences sentences;
        sentences.script = c.script;
        sentences.pieces = c.pieces;
        CountingLock lock;
        std::vector<UnknownWordSpan> spans;
        std::int32_t resume = -1;
        // The text end of 99 matches no sentence end in the script, so getting it back as the
        // resume point shows that the text ran out.
        ASSERT_EQ(collect_unknown_words(sentences, lock.Lock(), c.capacity, spans, resume, 99), 0);
        EXPECT_EQ(lock.held, 0);
        if (c.spans) {
            EXPECT_EQ(Spans(spans), c.spans);
            EXPECT_EQ(resume, c.resume);
        } else {
            EXPECT_EQ(spans.size(), 1u);  // one run of 120 characters
        }
    }
    // Alternating characters: 120 runs, 100 kept.
    ScriptedSentences many;
    std::string s;
    for (int k = 0; k < 120; ++k) s += "uk";
    many.script = {s};
    CountingLock lock;
    std::vector<UnknownWordSpan> spans;
    std::int32_t resume = 0;
    ASSERT_EQ(collect_unknown_words(many, lock.Lock(), 500, spans, resume, 999), 0);
    EXPECT_EQ(spans.size(), 100u);
    // The runs start 4 bytes apart, so the first one left out, number 100 counting from 0, starts
    // at 400.
    EXPECT_EQ(resume, 400);
}

TEST(CollectUnknownWords, LockAndAnalysisFailures) {
    std::vector<UnknownWordSpan> spans;
    std::int32_t resume = 0;
    {
        ScriptedSentences sentences;
        sentences.script = {"u"};
        CountingLock lock;
        lock.failures = 4;  // the fifth attempt succeeds
        EXPECT_EQ(collect_unknown_words(sentences, lock.Lock(), 100, spans, resume, 2), 0);
        EXPECT_EQ(spans.size(), 1u);
    }
    {
        ScriptedSentences sentences;
        sentences.script = {"u"};
        CountingLock lock;
        lock.failures = 5;
        EXPECT_EQ(collect_unknown_words(sentences, lock.Lock(), 100, spans, resume, 2), -1);
        // No sixth attempt is made after the fifth fails.
        EXPECT_EQ(lock.attempts, 5);
    }
    {
        ScriptedSentences sentences;
        sentences.fail = true;
        CountingLock lock;
        EXPECT_EQ(collect_unknown_words(sentences, lock.Lock(), 100, spans, resume, 2), -2);
        EXPECT_EQ(lock.held, 0);
    }
    {
        ScriptedSentences sentences;
        sentences.throws = true;
        CountingLock lock;
        EXPECT_THROW(collect_unknown_words(sentences, lock.Lock(), 100, spans, resume, 2),
                     std::runtime_error);
        // The exception reaches the caller, yet the lock must have been given back on the way out.
        EXPECT_EQ(lock.held, 0);
    }
}

}  // namespace
}  // namespace je
