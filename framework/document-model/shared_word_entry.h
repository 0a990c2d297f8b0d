// The word alignment of one translated sentence: shared word entries, each tying source ranges
// to target ranges, with the dictionary attributes of the entry.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct WordRange {
    std::int32_t start = 0;
    std::int32_t length = 0;

    friend bool operator==(const WordRange&, const WordRange&) = default;
};

class SharedWordEntry {
  public:
    // What an entry without an attribute block answers for its dictionary.
    static constexpr std::int32_t kNoDictID = 99999;

    std::vector<WordRange> sourceRanges;
    std::vector<WordRange> targetRanges;

    // An entry without attributes reads 0, and kNoDictID as dictionary ID.
    std::int32_t GetSourcePOS() const { return attributes_ ? attributes_->sourcePOS : 0; }
    std::int32_t GetTargetPOS() const { return attributes_ ? attributes_->targetPOS : 0; }
    std::int32_t GetDictWordLen() const { return attributes_ ? attributes_->dictWordLen : 0; }
    std::int32_t GetDictID() const { return attributes_ ? attributes_->dictID : kNoDictID; }
    // Copies share their attribute block until one of them changes it.
    void SetSourcePOS(std::int32_t pos) { Writable().sourcePOS = pos; }
    void SetTargetPOS(std::int32_t pos) { Writable().targetPOS = pos; }
    void SetDictWordLen(std::int32_t length) { Writable().dictWordLen = length; }
    void SetDictID(std::int32_t id) { Writable().dictID = id; }

    bool HasAttributes() const { return attributes_ != nullptr; }

  private:
    struct Attributes {
        std::int32_t sourcePOS = 0;
        std::int32_t targetPOS = 0;
        std::int32_t dictWordLen = 0;
        std::int32_t dictID = kNoDictID;
    };
    Attributes& Writable();

    std::shared_ptr<Attributes> attributes_;
};

// The alignment record of one sentence.
using SharedWordEntries = std::vector<SharedWordEntry>;
