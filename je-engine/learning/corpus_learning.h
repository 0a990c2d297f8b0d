// Corpus learning: sentences of analysed words become the counts and weights
// of nouns, compounds of adjacent nouns and noun pairs of one sentence. The
// batch is counted in memory and committed to the corpus store (open for
// learning) when it holds more than 5000 keys, and when the store closes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "je-engine/learning/corpus_store.h"

namespace je {

// One word of a sentence, as the learning client gives it: surface text and
// part-of-speech code, Shift-JIS for direction 1 and ASCII English for
// direction 0.
struct LearningWord {
    bool present = true;
    std::string surface;
    std::string pos;
};

constexpr std::size_t kLearnCommitThreshold = 5000;

class CorpusLearner {
  public:
    explicit CorpusLearner(CorpusStore& store);
    ~CorpusLearner();
    CorpusLearner(const CorpusLearner&) = delete;
    CorpusLearner& operator=(const CorpusLearner&) = delete;

    // The words in sentence order are those the sequence numbers, up to the
    // first number of an absent (or missing) word. 1 when no database is
    // open, 0 counted, else the result of the commit it ran.
    int LearnSentence(int direction, const std::vector<LearningWord>& words,
                      const std::vector<unsigned char>& sequence);
    // 0 done or nothing to do, 1 no database or the flush failed (or the lock
    // was not had), -1 the database has no room for the batch: then nothing
    // was changed and the batch is kept.
    int Commit(int direction);

    const std::map<std::string, std::int32_t>& Counts() const { return counts_; }
    const std::map<std::string, double>& Weights() const { return weights_; }

  private:
    struct Sentence {
        std::map<std::string, int> counted;
        std::map<std::string, int> pairs;
    };
    void Count(const std::string& key) { ++counts_[key]; }
    void Weigh(const std::string& key, double weight) { weights_[key] += weight; }
    void CountOnce(Sentence& sentence, const std::string& key);
    void CountPair(Sentence& sentence, const std::string& first, const std::string& second);
    void LearnJe(const std::vector<const LearningWord*>& words, Sentence& sentence);
    void LearnEj(const std::vector<const LearningWord*>& words, Sentence& sentence);
    void Merge(const std::string& into, const std::string& from);
    int WriteBack();

    CorpusStore& store_;
    int direction_ = 1;
    std::map<std::string, std::int32_t> counts_;
    std::map<std::string, double> weights_;
    std::multimap<std::string, std::string> pairs_;
};

bool learn_noun_pos(int direction, std::string_view pos);
bool pos_in_prefix_group(std::string_view pos);
bool pos_in_suffix_group(std::string_view pos);

// Over the process's store.
CorpusLearner& corpus_learner();
int learn_sentence(int direction, const std::vector<LearningWord>& words,
                   const std::vector<unsigned char>& sequence);
int learn_commit(int direction);

}  // namespace je
