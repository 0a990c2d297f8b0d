// Where a Japanese sentence ends, without the engine: two longest-match
// scanners (a blank line ends a sentence in plain text; newlines never do in
// HTML and SGML text), a detector that feeds one from a token stream and gives
// the stream back with EndOfSentence tokens put in, and the filter that hands
// its output on one sentence at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine-server/pipeline/pipeline.h"

namespace je {

// One match of a scanner at the start of a text.
struct EOSMatch {
    std::size_t length = 0;  // 0: no match (nothing left)
    bool ends = false;       // the sentence ends in this match
    bool needsMore = false;  // more text could make a longer match
};

// atEnd: the text is all there is. The longest match of the rules wins.
EOSMatch ScanEOS(std::u16string_view text, bool atEnd, bool endAtNewlines);
// Where the end goes in a match that ends a sentence: before its closing white space.
std::size_t EndIndexInMatch(std::u16string_view match);

class EOSDetectorBase {
  public:
    EOSDetectorBase(Producer* source, TokenIdCounter* counter, TokenTextStore* textStore)
        : source_(source), counter_(counter), textStore_(textStore) {}
    virtual ~EOSDetectorBase() = default;
    EOSDetectorBase(const EOSDetectorBase&) = delete;
    EOSDetectorBase& operator=(const EOSDetectorBase&) = delete;

    // The tokens of the next sentence, ending with its EndOfSentence token, or with an EOF
    // token at the end of the input.
    std::vector<Token> ReadSentence();
    // The next output token; false only for the EOF token.
    bool NextToken(Token& token, bool& endsSentence);
    // Word tokens that go on whole, set aside like markup (a substituted reference stands for
    // text as written, which must come back as it was).
    void SetKeepWhole(std::function<bool(Token)> keepWhole) { keepWhole_ = std::move(keepWhole); }

  protected:
    virtual bool EndsAtNewlines() const = 0;

  private:
    // Fills the scanner's buffer with the next text of the source; false at its end.
    bool ReadInput();
    // One match from the buffer; false at the end of the input.
    bool ScanNext(std::u16string& match, bool& ends);

    Producer* source_;
    TokenIdCounter* counter_;
    TokenTextStore* textStore_;
    std::uint64_t charsFed_ = 0;
    std::uint64_t charsDelivered_ = 0;
    std::u16string buffer_;  // fed; matched up to scanned_
    std::size_t scanned_ = 0;
    bool inputEnded_ = false;
    std::deque<std::pair<std::uint64_t, Token>> queue_;
    std::deque<Token> ready_;
    bool hasContent_ = false;
    std::function<bool(Token)> keepWhole_;
};

class EOSDetector final : public EOSDetectorBase {
  public:
    using EOSDetectorBase::EOSDetectorBase;

  protected:
    bool EndsAtNewlines() const override { return true; }
};

class EOSDetectorNoEndAtNewlines final : public EOSDetectorBase {
  public:
    using EOSDetectorBase::EOSDetectorBase;

  protected:
    bool EndsAtNewlines() const override { return false; }
};

class JSentenceEnder : public Filter {
  public:
    JSentenceEnder(Producer* source, TokenIdCounter* counter, TokenTextStore* textStore)
        : Filter(source, counter, textStore) {}
    Token GetNextToken() override;
    // Handed to the detector (EOSDetectorBase::SetKeepWhole).
    void SetKeepWhole(std::function<bool(Token)> keepWhole) { keepWhole_ = std::move(keepWhole); }

  protected:
    virtual std::unique_ptr<EOSDetectorBase> CreateDetector();

  private:
    std::function<bool(Token)> keepWhole_;
    std::deque<Token> sentence_;
    std::unique_ptr<EOSDetectorBase> detector_;
};

class JSentenceEnderNoEndAtNewlines final : public JSentenceEnder {
  public:
    using JSentenceEnder::JSentenceEnder;

  protected:
    std::unique_ptr<EOSDetectorBase> CreateDetector() override;
};

// The next sentence of plain text after startOffset characters of the source (which yields
// one Word token per character): its tokens, or its text; empty at the end.
std::vector<Token> NextSentenceTokens(Producer* source, std::uint64_t startOffset,
                                      TokenIdCounter* counter, TokenTextStore* textStore);
std::u16string NextSentenceText(Producer* source, std::uint64_t startOffset,
                                TokenIdCounter* counter, TokenTextStore* textStore);

}  // namespace je
