// The markup context of an HTML or SGML chain: every source token is recorded with the elements
// that enclose it, so that after translation (which reorders words) the inline markup can be
// rebuilt around each translated word from the markup of the source words it came from.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine-server/pipeline/compound_token_database.h"
#include "engine-server/pipeline/eto_j_translator.h"
#include "engine-server/pipeline/markup_tags.h"
#include "engine-server/pipeline/pipeline.h"

class SGMLChainState {
  public:
    SGMLChainState(SGMLMarkupTags* tags, TokenTextStore* store, TokenIdCounter* counter)
        : tags_(tags), store_(store), counter_(counter) {}

    void Record(Token token);
    bool IsRecorded(Token token) const;
    // Where the token stands in the record; after every recorded token when it is not there.
    std::size_t RecordOrder(Token token) const;
    // The enclosing elements of a recorded token, outermost first.
    bool AncestorsOf(Token token, std::vector<Token>* ancestors) const;
    // Like AncestorsOf, for a caller that holds the ancestors of another recorded token (open,
    // root first): the token's ancestors are open's first *common and then *rest. Walks only
    // the nodes the two do not share.
    bool AncestorsBeyond(Token token, const std::vector<Token>& open, std::size_t* common,
                         std::vector<Token>* rest) const;
    bool MatchingEndTag(Token start, Token* end) const;
    // The end tag of an enclosing element that ended an element whose own end tag was omitted.
    bool ImpliedEnd(Token start, Token* end) const;
    // The open elements, outermost first; an empty "Word" at the end when no token waits.
    std::vector<Token> CurrentContext();
    std::vector<std::u16string> ContextTexts();
    // Replaces the state by the given markup texts (the open markup of an earlier request).
    void LoadContext(const std::vector<std::u16string>& texts);
    // The tokens recorded after the given one up to the next "EndOfSentence", nearest last.
    std::vector<Token> TokensAfter(Token token) const;
    // The tokens recorded before the given one back to the previous "EndOfSentence", in order.
    std::vector<Token> TokensBefore(Token token) const;
    // The markup recorded to go before the token (following the chain of attachments).
    std::vector<Token> AttachedBefore(Token token) const;

    SGMLMarkupTags* Tags() const { return tags_; }

  private:
    struct Node {
        Token token;
        int parent;
        std::size_t depth;  // its ancestors and itself
        // The nearest node at or before this one that is a start tag (or declaration), and
        // the nearest that is a word or a sentence end: a close looks only at the markup
        // after the last word instead of walking back over every end tag.
        int markupAtOrBefore;
        int wordAtOrBefore;
    };
    int Append(Token token, int parent);
    void Close(Token end);
    void AttachAfterClose(int endNode, int startNode);
    void Attach(int markupNode);
    void Wait(Token markup);
    bool IsSpace(Token token) const;
    bool IsText(Token token) const;
    int ParseKind(Token token) const;  // -1: no markup that parses

    SGMLMarkupTags* tags_;
    TokenTextStore* store_;
    TokenIdCounter* counter_;
    std::vector<Node> record_;
    std::map<std::uint32_t, int> nodeOf_;  // serial -> node
    int current_ = -1;
    std::map<std::uint32_t, Token> endTags_;
    std::map<std::uint32_t, Token> impliedEnds_;
    std::map<std::uint32_t, Token> attachments_;
    std::optional<Token> waiting_;
};

// Records every source token on its way to the translator.
class HTMLStateRecorder : public Filter {
  public:
    HTMLStateRecorder(Producer* source, SGMLChainState* state, TokenIdCounter* counter,
                      TokenTextStore* store)
        : Filter(source, counter, store), state_(state) {}
    Token GetNextToken() override;

  private:
    SGMLChainState* state_;
};

// Behind the translator: rebuilds the markup around each translated sentence from the markup
// that enclosed the source words each output word came from.
class HTMLAnnotator : public Filter {
  public:
    HTMLAnnotator(Producer* source, SGMLChainState* state, const AlignmentMap* alignments,
                  TokenIdCounter* counter, TokenTextStore* store)
        : Filter(source, counter, store),
          state_(state),
          tags_(state->Tags()),
          alignments_(alignments) {}

    Token GetNextToken() override;
    // The markup open in the output at the start of a request.
    virtual void SetOpenMarkup(std::vector<Token> open);
    virtual void RestartSentence() {}
    // With the chain's databases, text that translation leaves as it was is written as it stood
    // in the source: its character references and the markup inside a word as written.
    void SetCompoundDatabases(CompoundTokenDatabase* references,
                              const CompoundTokenDatabase* innerMarkup) {
        references_ = references;
        innerMarkup_ = innerMarkup;
    }

  protected:
    void TrimOpenMarkup(std::vector<Token>& open) const;
    // Markup open from elsewhere than the ancestors of a recorded token.
    void SetOpen(std::vector<Token> open) {
        open_ = std::move(open);
        openAreAncestors_ = false;
    }
    std::vector<Token> open_;
    std::set<std::uint32_t> written_;      // source markup written so far
    std::set<std::uint32_t> insideWords_;  // markup written inside a word
    // Elements the output has closed: a word of one that the translation moved after a word
    // outside it is written outside it, so that every element stays one element.
    std::set<std::uint32_t> closed_;

  private:
    void ProcessSentence();
    void Establish(const std::vector<Token>& needed, std::optional<Token> anchor);
    // Keeps open_'s first `common`, closes the rest and opens `rest` after them.
    void Establish(std::size_t common, const std::vector<Token>& rest, std::optional<Token> anchor);
    void Write(Token token, std::optional<Token> anchor);
    void WriteMarkup(Token markup);
    // Finds the elements of the sentence ending at x that the translation left no word of:
    // they are written empty where the source had them, so that the page keeps them.
    void FindDroppedElements(Token x,
                             const std::vector<std::pair<Token, std::optional<Token>>>& placed);
    // Writes the dropped elements that ended before the given place in the record.
    void WriteDroppedBefore(std::size_t order);
    // At the sentence end x: the rest, and the empty markup whose word the translation dropped.
    void WriteDroppedMarkup(Token x);
    Token SourceForm(Token token, Token source);
    bool ClosedWithAncestor(std::size_t inner, std::size_t common) const;
    // Cuts the elements at the first one the output has closed.
    void KeepUnclosed(std::vector<Token>& elements) const;
    bool EndsBlank(Token token) const;
    // Moves the blanks at the end of the translator's last placed word into a token of their own.
    void SplitTrailingBlanks(std::vector<std::pair<Token, std::optional<Token>>>& placed);
    // Blanks the translator wrote at the end of a sentence, before its end.
    void DropTrailingBlanks(std::vector<std::pair<Token, std::optional<Token>>>& placed) const;
    bool IsMarkupText(Token token) const;
    bool IsSpace(Token token) const;

    SGMLChainState* state_;
    SGMLMarkupTags* tags_;
    const AlignmentMap* alignments_;
    CompoundTokenDatabase* references_ = nullptr;
    const CompoundTokenDatabase* innerMarkup_ = nullptr;
    std::vector<Token> input_;
    std::vector<Token> output_;
    std::vector<Token> held_;
    struct DroppedElement {
        std::size_t endOrder;
        std::vector<Token> markup;  // its start tag, the markup inside it and its end tag
    };
    std::deque<DroppedElement> dropped_;
    std::deque<Token> ready_;
    // open_ holds the ancestors of a recorded token: the next token's need not be built and
    // compared again from the top, which in deep markup cost time quadratic in its depth.
    bool openAreAncestors_ = false;
};

// Each alternative translation of a sentence starts from the same open markup, and writes the
// markup the first one wrote once again.
class HTMLAltTransAnnotator : public HTMLAnnotator {
  public:
    using HTMLAnnotator::HTMLAnnotator;
    void SetOpenMarkup(std::vector<Token> open) override;
    void RestartSentence() override;

  private:
    std::vector<Token> start_;
    std::set<std::uint32_t> startWritten_;
    std::set<std::uint32_t> startClosed_;
    std::set<std::uint32_t> startInsideWords_;
};
