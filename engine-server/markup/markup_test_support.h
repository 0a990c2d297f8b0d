// Helpers of the markup tests: text sources, the shipped HTML tags, readable token streams.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine-server/markup/markup_scheme_reader.h"
#include "engine-server/pipeline/markup_tags.h"
#include "engine-server/pipeline/pipeline.h"
#include "engine-server/pipeline/pipeline_test_support.h"
#include "engine-server/pipeline/token_text_store.h"

// Hands out "Word" tokens holding the given chunks of text; a chunk "\x01<kind>" stands for a
// token of that kind without text. Then "EOF".
class ChunkProducer : public Producer {
  public:
    ChunkProducer(TokenIdCounter* counter, TokenTextStore* store,
                  std::vector<std::u16string> chunks)
        : Producer(counter, store), chunks_(std::move(chunks)) {}
    Token GetNextToken() override {
        if (next_ >= chunks_.size()) return counter_->NewToken(kEOF);
        const std::u16string& chunk = chunks_[next_++];
        if (!chunk.empty() && chunk[0] == u'\x01') return counter_->NewToken(chunk[1]);
        const Token t = counter_->NewToken(kWord);
        store_->Store(t, chunk);
        return t;
    }

  private:
    std::vector<std::u16string> chunks_;
    std::size_t next_ = 0;
};

inline std::string MarkupKindName(unsigned kind) {
    switch (kind) {
        case kStartTag:
            return "StartTag";
        case kEndTag:
            return "EndTag";
        case kCharRef:
            return "CharRef";
        case kBad:
            return "Bad";
        default:
            return std::string(StandardTokenKindName(kind));
    }
}

inline std::string DescribeToken(Token t, const TokenTextStore& store) {
    std::string out = MarkupKindName(KindOf(t));
    std::u16string_view text;
    if (store.FindView(t, &text)) out += "\u2039" + Printable(text) + "\u203A";
    return out;
}

// Every token up to the end of input, as DescribeToken gives it, separated by spaces.
inline std::string DescribeMarkup(Producer& producer, const TokenTextStore& store) {
    std::string out;
    for (int guard = 0; guard < 100000; ++guard) {
        const Token t = producer.GetNextToken();
        if (KindOf(t) == kEOF) break;
        if (!out.empty()) out += ' ';
        out += DescribeToken(t, store);
    }
    return out;
}

// The texts of every token up to the end of input, joined.
inline std::u16string JoinTexts(Producer& producer, const TokenTextStore& store) {
    std::u16string out;
    for (int guard = 0; guard < 10000000; ++guard) {
        const Token t = producer.GetNextToken();
        if (KindOf(t) == kEOF) break;
        std::u16string_view text;
        if (store.FindView(t, &text)) out += text;
    }
    return out;
}

// The shipped HTML scheme, loaded through the reader and its cache.
inline void LoadHTMLScheme(SGMLMarkupTags& tags, TokenTextStore* store) {
    MarkupSchemeReader().LoadScheme(tags, kHTMLMarkupSchemeLocation, store, nullptr);
}

inline std::u16string U16(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}
