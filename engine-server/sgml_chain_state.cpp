/*
 * Remembers where source text stood in its markup and rebuilds that markup around the translation.
 * HTMLStateRecorder passes tokens on and records them in SGMLChainState, a list in source order
 * whose nodes point to the markup enclosing them. HTMLAnnotator then reads translated sentences,
 * finds through the alignment which source token an output token stands for, and closes and opens
 * tags until that token's ancestors are open. Both need the same SGMLChainState, and a sentence
 * must be recorded before the annotator looks it up.
 */
#include "engine-server/sgml_chain_state.h"

#include <algorithm>

#include "engine-server/token_classes.h"
#include "engine-server/token_text_store.h"

namespace {

// End of input and a cancel count too, so the reading loop in ProcessSentence also stops when no
// kEndOfSentence comes.
bool IsSentenceEndKind(unsigned kind) {
    return kind == kEOF || kind == kEndOfSentence || kind == kUserCancel || kind == kSkippedSent;
}

}  // namespace

bool SGMLChainState::IsSpace(Token token) const {
    const unsigned kind = KindOf(token);
    return kind == kNewline || kind == kSpace || kind == kTab ||
           (kind == kWord && IsBlankToken(token, store_));
}

// Gives -1 for whatever is not parsable markup; callers test for a negative result to tell other
// tokens from tags.
int SGMLChainState::ParseKind(Token token) const {
    std::u16string_view text, name;
    int kind;
    if (!tags_->IsMarkupToken(token) || !tags_->TokenText(token, &text) ||
        !tags_->ParseTag(text, &name, &kind))
        return -1;
    return kind;
}

bool SGMLChainState::IsText(Token token) const {
    return ParseKind(token) < 0 && IsTextTokenKind(KindOf(token));
}

// A node is an index into record_, so node numbers grow in source order; a parent of -1 means the
// top level.
int SGMLChainState::Append(Token token, int parent) {
    record_.push_back({token, parent});
    const int node = static_cast<int>(record_.size()) - 1;
    nodeOf_[SerialOf(token)] = node;
    return node;
}

// Adds a token under the innermost open markup, current_. The first token that is neither space
// nor markup also takes over the markup in waiting_, which AttachedBefore later finds through it.
void SGMLChainState::Record(Token token) {
    if (waiting_ && !IsSpace(token) && ParseKind(token) < 0) {
        attachments_[SerialOf(token)] = *waiting_;
        waiting_.reset();
    }
    const int kind = ParseKind(token);
    std::u16string_view text;
    tags_->TokenText(token, &text);
    if (kind == kStartTagKind && !tags_->IsEmpty(text)) {
        current_ = Append(token, current_);
    } else if (kind == kEndTagKind) {
        Close(token);
    } else if (kind == kStartTagKind || KindOf(token) == kBad) {
        // Empty tags, declarations and comments enclose what follows, so that the annotator
        // writes them (once) before the first word that needs them.
        current_ = Append(token, current_);
    } else {
        // A character reference kept as markup travels as the part of its character.
        Append(token, current_);
    }
}

// Searches outward from the innermost open node for the matching start tag. With i open inside b,
// an end tag of b passes i, matches b and sets current_ to b's parent, so i closes too, though no
// end tag is noted for it. Without a match the end tag is recorded and nothing closes.
void SGMLChainState::Close(Token end) {
    std::u16string_view endText;
    tags_->TokenText(end, &endText);
    for (int n = current_; n != -1; n = record_[n].parent) {
        std::u16string_view startText;
        if (!tags_->TokenText(record_[n].token, &startText)) continue;
        if (tags_->IsEndTagOf(startText, endText)) {
            endTags_[SerialOf(record_[n].token)] = end;
            const int e = Append(end, current_);
            AttachAfterClose(e, n);
            // Everything inside the element closes with it.
            current_ = record_[n].parent;
            return;
        }
        if (tags_->IsRequiredContainer(startText, endText)) break;
    }
    Append(end, current_);
}

// Markup with no text after it inside the element goes before the next word, in source order.
void SGMLChainState::AttachAfterClose(int endNode, int startNode) {
    // The scan runs backwards, but the set sorts by node and so restores source order. For an
    // element without content at nodes 4 and 5 the set is {4, 5}: node 5 gets a link to node 4,
    // and node 5 goes to Attach.
    std::set<int> markup;
    for (int n = endNode - 1; n >= startNode; --n) {
        const Token t = record_[n].token;
        if (KindOf(t) == kEndOfSentence || (IsText(t) && !IsSpace(t))) break;
        const int kind = ParseKind(t);
        if (kind != kStartTagKind && KindOf(t) != kBad) continue;
        markup.insert(n);
        const auto end = endTags_.find(SerialOf(t));
        if (end == endTags_.end()) continue;
        const auto endAt = nodeOf_.find(SerialOf(end->second));
        if (endAt != nodeOf_.end()) markup.insert(endAt->second);
    }
    std::optional<Token> previous = waiting_;
    for (int n : markup) {
        const Token t = record_[n].token;
        if (previous) attachments_[SerialOf(t)] = *previous;  // written before this one
        previous = t;
    }
    if (previous && !markup.empty()) Attach(*markup.rbegin());
}

// Hangs the markup on the first later token that is neither space nor markup. If none is recorded
// yet, it stays in waiting_ until Record meets one.
void SGMLChainState::Attach(int markupNode) {
    const Token markup = record_[markupNode].token;
    waiting_.reset();
    for (std::size_t n = markupNode + 1; n < record_.size(); ++n) {
        const Token t = record_[n].token;
        if (IsSpace(t) || ParseKind(t) >= 0) continue;
        attachments_[SerialOf(t)] = markup;
        return;
    }
    waiting_ = markup;
}

// The outermost markup comes first, the order in which Establish compares, and the token itself is
// left out. On false the caller's list is untouched.
bool SGMLChainState::AncestorsOf(Token token, std::vector<Token>* ancestors) const {
    const auto it = nodeOf_.find(SerialOf(token));
    if (it == nodeOf_.end() || record_[it->second].token != token) return false;
    ancestors->clear();
    for (int n = record_[it->second].parent; n != -1; n = record_[n].parent)
        ancestors->push_back(record_[n].token);
    std::reverse(ancestors->begin(), ancestors->end());
    return true;
}

bool SGMLChainState::MatchingEndTag(Token start, Token* end) const {
    const auto it = endTags_.find(SerialOf(start));
    if (it == endTags_.end()) return false;
    *end = it->second;
    return true;
}

// When no markup waits, a word token ends the list; TrimOpenMarkup drops a last entry that is not
// markup. Such a call takes a new token from the counter.
std::vector<Token> SGMLChainState::CurrentContext() {
    std::vector<Token> context;
    for (int n = current_; n != -1; n = record_[n].parent) context.push_back(record_[n].token);
    std::reverse(context.begin(), context.end());
    if (!waiting_) {
        const Token empty = counter_->NewToken(kWord);
        store_->Store(empty, u"");
        context.push_back(empty);
    }
    return context;
}

// Gives the texts in the order LoadContext takes them, so that a later request can start inside
// the same elements.
std::vector<std::u16string> SGMLChainState::ContextTexts() {
    std::vector<std::u16string> texts;
    for (Token t : CurrentContext()) {
        std::u16string_view text;
        store_->FindView(t, &text);
        std::size_t i = 0;
        while (i < text.size() && IsWhiteSpaceChar(text[i])) ++i;
        texts.emplace_back(text.substr(i));
    }
    return texts;
}

// Replaces the whole state. The texts go through Record like source tokens, so nesting and
// attachments follow the same rules.
void SGMLChainState::LoadContext(const std::vector<std::u16string>& texts) {
    record_.clear();
    nodeOf_.clear();
    endTags_.clear();
    attachments_.clear();
    waiting_.reset();
    current_ = -1;
    std::vector<Token> tokens;
    for (const std::u16string& text : texts) {
        if (text.empty()) continue;
        std::u16string_view name;
        int kind;
        unsigned tokenKind = kWord;
        if (tags_->ParseTag(text, &name, &kind))
            tokenKind = kind == kEndTagKind     ? kEndTag
                        : kind == kStartTagKind ? kStartTag
                                                : kCharRef;
        const Token t = counter_->NewToken(tokenKind);
        store_->Store(t, text);
        Record(t);
        tokens.push_back(t);
    }
    // Pairs tags by text: a start tag gets the first later end tag that fits, even where Close
    // stopped at a required container and noted no pair.
    for (std::size_t i = 0; i < tokens.size(); ++i)
        for (std::size_t j = i + 1; j < tokens.size(); ++j) {
            std::u16string_view a, b;
            if (tags_->TokenText(tokens[i], &a) && tags_->TokenText(tokens[j], &b) &&
                tags_->IsEndTagOf(a, b)) {
                endTags_[SerialOf(tokens[i])] = tokens[j];
                break;
            }
        }
    // This sentence end shuts the context off: when an element opened in it closes during the
    // request, the backward scan of AttachAfterClose stops here and does not collect the context's
    // markup.
    Record(counter_->NewToken(kEndOfSentence));
}

std::vector<Token> SGMLChainState::TokensAfter(Token token) const {
    std::vector<Token> after;
    const auto it = nodeOf_.find(SerialOf(token));
    if (it == nodeOf_.end()) return after;
    for (std::size_t n = it->second + 1; n < record_.size(); ++n) {
        if (KindOf(record_[n].token) == kEndOfSentence) break;
        after.push_back(record_[n].token);
    }
    return after;
}

// Follows the links backwards and reverses them into writing order: a word linked to an end tag,
// itself linked to its start tag, gives start, end. The seen serials stop the walk if the links
// lead back to a token already visited.
std::vector<Token> SGMLChainState::AttachedBefore(Token token) const {
    std::vector<Token> chain;
    std::set<std::uint32_t> seen;
    for (auto it = attachments_.find(SerialOf(token));
         it != attachments_.end() && seen.insert(it->first).second;
         it = attachments_.find(SerialOf(it->second)))
        chain.push_back(it->second);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

// ---------------------------------------------------------------------------------------------

Token HTMLStateRecorder::GetNextToken() {
    const Token t = source_->GetNextToken();
    const TagInfo* info = state_->Tags()->FindTagOfToken(t);
    // Markup flagged dontCopy still goes down the chain, but without a record it cannot be an
    // ancestor for the annotator to write back.
    if (!info || !info->dontCopy) state_->Record(t);
    return t;
}

// ---------------------------------------------------------------------------------------------

void HTMLAnnotator::TrimOpenMarkup(std::vector<Token>& open) const {
    if (open.empty()) return;
    std::u16string_view text, name;
    int kind;
    const Token last = open.back();
    if (!tags_->IsMarkupToken(last) || !tags_->TokenText(last, &text) ||
        !tags_->ParseTag(text, &name, &kind))
        open.pop_back();
}

void HTMLAnnotator::SetOpenMarkup(std::vector<Token> open) {
    TrimOpenMarkup(open);
    open_ = std::move(open);
}

// The untrimmed list is kept in start_ because open_ changes with the output, and RestartSentence
// has to return to the beginning.
void HTMLAltTransAnnotator::SetOpenMarkup(std::vector<Token> open) {
    start_ = open;
    TrimOpenMarkup(open);
    open_ = std::move(open);
}

void HTMLAltTransAnnotator::RestartSentence() {
    std::vector<Token> open = start_;
    TrimOpenMarkup(open);
    open_ = std::move(open);
}

// ProcessSentence may only add to input_ and produce nothing, hence the loop.
Token HTMLAnnotator::GetNextToken() {
    while (ready_.empty()) ProcessSentence();
    const Token t = ready_.front();
    ready_.pop_front();
    return t;
}

bool HTMLAnnotator::IsMarkupText(Token token) const {
    std::u16string_view text, name;
    int kind;
    // Only markup tokens: translated text whose characters became references is text.
    return tags_->IsMarkupToken(token) && tags_->TokenText(token, &text) &&
           tags_->ParseTag(text, &name, &kind);
}

void HTMLAnnotator::Write(Token token, std::optional<Token> anchor) {
    if (anchor)
        for (Token markup : state_->AttachedBefore(*anchor)) Write(markup, std::nullopt);
    std::u16string_view text;
    // Empty markup encloses what follows it, so several words need it. When the translation's word
    // order leaves it and comes back, Establish asks for it again, and the serial in emptyWritten_
    // keeps it from appearing twice.
    if (tags_->IsMarkupToken(token) && tags_->TokenText(token, &text) && tags_->IsEmpty(text) &&
        !emptyWritten_.insert(SerialOf(token)).second)
        return;  // an empty tag is written once
    output_.push_back(token);
}

// Moves from the open markup to the needed one and leaves the shared outer part alone. From p, b
// to p, i common is 1: b is closed, held spaces are written, i is opened.
void HTMLAnnotator::Establish(const std::vector<Token>& needed) {
    std::size_t common = 0;
    while (common < open_.size() && common < needed.size() && open_[common] == needed[common])
        ++common;
    // Closes from the innermost outward. The source's own end tag is used when one was recorded,
    // again each time the element is reopened; otherwise one is made, unless EndTagFor gives no
    // text.
    for (std::size_t i = open_.size(); i-- > common;) {
        const Token start = open_[i];
        Token end;
        if (state_->MatchingEndTag(start, &end)) {
            output_.push_back(end);
            continue;
        }
        const std::u16string endText = tags_->EndTagFor(start);
        if (endText.empty()) continue;
        end = counter_->NewToken(kEndTag);
        store_->Store(end, endText);
        output_.push_back(end);
    }
    // White space between words stands between the elements that close and those that open.
    for (Token space : heldSpaces_) output_.push_back(space);
    heldSpaces_.clear();
    for (std::size_t i = common; i < needed.size(); ++i) Write(needed[i], std::nullopt);
    open_ = needed;
}

bool HTMLAnnotator::IsSpace(Token token) const {
    const unsigned kind = KindOf(token);
    return kind == kNewline || kind == kSpace || kind == kTab ||
           (kind == kWord && !tags_->IsMarkupToken(token) && IsBlankToken(token, store_));
}

// Collects tokens up to a sentence end x, then seeks for each an anchor, the source token whose
// place in the markup it takes. Establish opens that place, and Write adds the token after the
// markup attached to the anchor. Sentences without an alignment stay in input_ and are written
// with a later one.
void HTMLAnnotator::ProcessSentence() {
    Token x;
    for (;;) {
        x = source_->GetNextToken();
        input_.push_back(x);
        if (IsSentenceEndKind(KindOf(x))) break;
    }
    const std::vector<AlignmentRecord>* alignment = nullptr;
    if (alignments_) {
        const auto found = alignments_->find(SerialOf(x));
        if (found != alignments_->end()) alignment = &found->second;
    }
    // Without an alignment the tokens wait for the next sentence (the end of input has none).
    if (!alignment && KindOf(x) == kEndOfSentence) return;

    // An entry with sources 7, 8 and targets 20, 21 anchors both targets at 7, which keeps the
    // group inside the same markup.
    std::map<std::uint32_t, Token> anchorOf;  // output token -> first source token of its entry
    if (alignment)
        for (const AlignmentRecord& entry : *alignment)
            if (!entry.sourceTokens.empty())
                for (Token t : entry.targetTokens)
                    anchorOf[SerialOf(t)] = entry.sourceTokens.front();

    std::vector<Token> needed;
    for (const Token t : input_) {
        // Markup is rebuilt from the source, not taken from where the translator put it.
        if (t != x && IsMarkupText(t)) continue;
        std::optional<Token> anchor;
        const auto entry = anchorOf.find(SerialOf(t));
        // The sentence end is its own anchor, so elements that ended before it are closed and
        // markup attached to it is written first.
        if (t == x)
            anchor = x;
        else if (entry != anchorOf.end())
            anchor = entry->second;
        else if (state_->AncestorsOf(t, &needed))
            anchor = t;  // a source token passed untranslated keeps its own place
        if (anchor && state_->AncestorsOf(*anchor, &needed)) {
            Establish(needed);
        } else if (IsSpace(t)) {
            // New white space between translated words goes where the markup changes.
            heldSpaces_.push_back(t);
            continue;
        } else {
            // A token with no known place stays in whatever markup is open; the held spaces go
            // first to keep their order.
            for (Token space : heldSpaces_) output_.push_back(space);
            heldSpaces_.clear();
        }
        Write(t, anchor);
    }
    input_.clear();
    ready_.insert(ready_.end(), output_.begin(), output_.end());
    output_.clear();
    RestartSentence();
}
