// The counts that bound one sentence's sequence translations: the
// sequences tried (at most 30) and the structure passes run (TRYPMAX, at
// most 10), and the setting TRYPMAX that lowers the latter.
#pragma once

#include <optional>
#include <string_view>

namespace je {

inline constexpr int kSequenceTryMax = 30;  // TRYMMAX
inline constexpr int kParseTryDefault = 10;

// The structure-pass limit the setting TRYPMAX gives a sequence of `words`
// words: absent, 0, negative or above 10 keep 10; "A..." gives 0; a list
// "n/m,n/m" takes the first n whose m is not above the word count (the
// last n when none is).
int read_trypmax(std::optional<std::string_view> setting, int words);

class SequenceLimits {
  public:
    // The sentence's first sequence: every count starts again.
    void BeginSentence() { sequences_ = parses_ = 0; }
    // A normal-mode sequence: false once 30 were tried.
    bool TakeSequence() {
        if (sequences_ >= kSequenceTryMax) return false;
        ++sequences_;
        return true;
    }
    bool ParsesLeft(int limit) const { return parses_ < limit; }
    void CountParse() { ++parses_; }
    int Sequences() const { return sequences_; }
    int Parses() const { return parses_; }

  private:
    int sequences_ = 0;
    int parses_ = 0;
};

}  // namespace je
