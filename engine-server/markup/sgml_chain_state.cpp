#include "engine-server/markup/sgml_chain_state.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine-server/markup/html_char_refs.h"
#include "engine-server/pipeline/token_classes.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

bool IsSentenceEndKind(unsigned kind) {
    return kind == kEOF || kind == kEndOfSentence || kind == kUserCancel || kind == kSkippedSent;
}

}  // namespace

bool SGMLChainState::IsSpace(Token token) const {
    const unsigned kind = KindOf(token);
    return kind == kNewline || kind == kSpace || kind == kTab ||
           (kind == kWord && IsBlankToken(token, store_));
}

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

int SGMLChainState::Append(Token token, int parent) {
    const int node = static_cast<int>(record_.size());
    Node added{token, parent, parent == -1 ? 1 : record_[parent].depth + 1, -1, -1};
    if (!record_.empty()) {
        added.markupAtOrBefore = record_.back().markupAtOrBefore;
        added.wordAtOrBefore = record_.back().wordAtOrBefore;
    }
    if (ParseKind(token) == kStartTagKind || KindOf(token) == kBad) added.markupAtOrBefore = node;
    if (KindOf(token) == kEndOfSentence || (IsText(token) && !IsSpace(token)))
        added.wordAtOrBefore = node;
    record_.push_back(added);
    nodeOf_[SerialOf(token)] = node;
    return node;
}

void SGMLChainState::Record(Token token) {
    if (waiting_ && ParseKind(token) < 0) {
        // White space that stood after the markup takes it first, the next word in any case.
        attachments_[SerialOf(token)] = *waiting_;
        if (!IsSpace(token)) waiting_.reset();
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
    } else if (kind == kCharacterReferenceTag) {
        // A character reference kept as markup travels as the part of its character; when the
        // translation drops the character (a no-break space between two words), it is written
        // before the next word.
        Append(token, current_);
        Wait(token);
    } else {
        Append(token, current_);
    }
}

void SGMLChainState::Close(Token end) {
    std::u16string_view endText;
    tags_->TokenText(end, &endText);
    for (int n = current_; n != -1; n = record_[n].parent) {
        std::u16string_view startText;
        if (!tags_->TokenText(record_[n].token, &startText)) continue;
        if (tags_->IsEndTagOf(startText, endText)) {
            endTags_[SerialOf(record_[n].token)] = end;
            // Elements left open inside it (an omitted end tag) end with it.
            for (int inner = current_; inner != n; inner = record_[inner].parent) {
                const Token start = record_[inner].token;
                std::u16string_view text;
                if (ParseKind(start) == kStartTagKind && tags_->TokenText(start, &text) &&
                    !tags_->IsEmpty(text) && !endTags_.count(SerialOf(start)))
                    impliedEnds_[SerialOf(start)] = end;
            }
            const int e = Append(end, current_);
            AttachAfterClose(e, n);
            // Everything inside the element closes with it.
            current_ = record_[n].parent;
            return;
        }
        if (tags_->IsRequiredContainer(startText, endText)) break;
    }
    // It closes nothing, but it is written where it stood.
    Wait(end);
    Append(end, current_);
}

void SGMLChainState::Wait(Token markup) {
    if (waiting_) attachments_[SerialOf(markup)] = *waiting_;
    waiting_ = markup;
}

// Markup with no text after it inside the element goes before the next word, in source order.
void SGMLChainState::AttachAfterClose(int endNode, int startNode) {
    std::set<int> markup;
    const int floor = std::max(startNode, record_[endNode - 1].wordAtOrBefore + 1);
    for (int n = record_[endNode - 1].markupAtOrBefore; n >= floor;
         n = n > 0 ? record_[n - 1].markupAtOrBefore : -1) {
        const Token t = record_[n].token;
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

std::size_t SGMLChainState::RecordOrder(Token token) const {
    const auto it = nodeOf_.find(SerialOf(token));
    return it == nodeOf_.end() ? record_.size() : static_cast<std::size_t>(it->second);
}

bool SGMLChainState::IsRecorded(Token token) const {
    const auto it = nodeOf_.find(SerialOf(token));
    return it != nodeOf_.end() && record_[it->second].token == token;
}

bool SGMLChainState::AncestorsOf(Token token, std::vector<Token>* ancestors) const {
    const auto it = nodeOf_.find(SerialOf(token));
    if (!IsRecorded(token)) return false;
    ancestors->clear();
    for (int n = record_[it->second].parent; n != -1; n = record_[n].parent)
        ancestors->push_back(record_[n].token);
    std::reverse(ancestors->begin(), ancestors->end());
    return true;
}

bool SGMLChainState::AncestorsBeyond(Token token, const std::vector<Token>& open,
                                     std::size_t* common, std::vector<Token>* rest) const {
    const auto it = nodeOf_.find(SerialOf(token));
    if (!IsRecorded(token)) return false;
    rest->clear();
    int n = record_[it->second].parent;
    // A node of open stands at its depth there, and its ancestors before it.
    for (; n != -1; n = record_[n].parent) {
        const Node& node = record_[n];
        if (node.depth <= open.size() && open[node.depth - 1] == node.token) break;
        rest->push_back(node.token);
    }
    *common = n == -1 ? 0 : record_[n].depth;
    std::reverse(rest->begin(), rest->end());
    return true;
}

bool SGMLChainState::MatchingEndTag(Token start, Token* end) const {
    const auto it = endTags_.find(SerialOf(start));
    if (it == endTags_.end()) return false;
    *end = it->second;
    return true;
}

bool SGMLChainState::ImpliedEnd(Token start, Token* end) const {
    const auto it = impliedEnds_.find(SerialOf(start));
    if (it == impliedEnds_.end()) return false;
    *end = it->second;
    return true;
}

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

void SGMLChainState::LoadContext(const std::vector<std::u16string>& texts) {
    record_.clear();
    nodeOf_.clear();
    endTags_.clear();
    impliedEnds_.clear();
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
    for (std::size_t i = 0; i < tokens.size(); ++i)
        for (std::size_t j = i + 1; j < tokens.size(); ++j) {
            std::u16string_view a, b;
            if (tags_->TokenText(tokens[i], &a) && tags_->TokenText(tokens[j], &b) &&
                tags_->IsEndTagOf(a, b)) {
                endTags_[SerialOf(tokens[i])] = tokens[j];
                break;
            }
        }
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

std::vector<Token> SGMLChainState::TokensBefore(Token token) const {
    std::vector<Token> before;
    const auto it = nodeOf_.find(SerialOf(token));
    if (it == nodeOf_.end()) return before;
    for (int n = it->second - 1; n >= 0 && KindOf(record_[n].token) != kEndOfSentence; --n)
        before.push_back(record_[n].token);
    std::reverse(before.begin(), before.end());
    return before;
}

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
    SetOpen(std::move(open));
}

void HTMLAltTransAnnotator::SetOpenMarkup(std::vector<Token> open) {
    start_ = open;
    startWritten_ = written_;
    startClosed_ = closed_;
    startInsideWords_ = insideWords_;
    TrimOpenMarkup(open);
    SetOpen(std::move(open));
}

void HTMLAltTransAnnotator::RestartSentence() {
    std::vector<Token> open = start_;
    TrimOpenMarkup(open);
    SetOpen(std::move(open));
    written_ = startWritten_;
    closed_ = startClosed_;
    insideWords_ = startInsideWords_;
}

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
    // Markup that stood before the source word, once: white space before the word may have
    // taken it already.
    if (anchor)
        for (Token markup : state_->AttachedBefore(*anchor))
            if (!written_.count(SerialOf(markup))) WriteMarkup(markup);
    if (IsMarkupText(token))
        WriteMarkup(token);
    else
        output_.push_back(token);
}

void HTMLAnnotator::WriteMarkup(Token markup) {
    if (insideWords_.count(SerialOf(markup))) return;
    std::u16string_view text;
    // An empty tag is written once.
    if (tags_->TokenText(markup, &text) && tags_->IsEmpty(text) && written_.count(SerialOf(markup)))
        return;
    written_.insert(SerialOf(markup));
    std::u16string_view name;
    int kind;
    std::vector<Token> parts;
    if (references_ && tags_->TokenText(markup, &text) && tags_->ParseTag(text, &name, &kind) &&
        kind == kCharacterReferenceTag && references_->GetParts(markup, &parts)) {
        // A preserved reference whose character the translation dropped: the sink writes a
        // token as its reference parts, which the reference itself has empty.
        const Token written = counter_->NewToken(kWord);
        store_->Store(written, text);
        output_.push_back(written);
        return;
    }
    output_.push_back(markup);
}

void HTMLAnnotator::FindDroppedElements(
    Token x, const std::vector<std::pair<Token, std::optional<Token>>>& placed) {
    dropped_.clear();
    std::vector<std::size_t> anchors;
    for (const auto& [t, anchor] : placed)
        if (anchor) anchors.push_back(state_->RecordOrder(*anchor));
    std::sort(anchors.begin(), anchors.end());
    const std::vector<Token> sentence = state_->TokensBefore(x);
    std::map<std::uint32_t, std::size_t> indexOf;
    for (std::size_t i = 0; i < sentence.size(); ++i) indexOf[SerialOf(sentence[i])] = i;
    for (std::size_t i = 0; i < sentence.size(); ++i) {
        const Token start = sentence[i];
        std::u16string_view text, name;
        int kind;
        if (written_.count(SerialOf(start)) || !tags_->IsMarkupToken(start) ||
            !tags_->TokenText(start, &text) || !tags_->ParseTag(text, &name, &kind) ||
            kind != kStartTagKind || tags_->IsEmpty(text))
            continue;
        // Only an element that ends in this sentence: the next one writes the others.
        Token end;
        if (!state_->MatchingEndTag(start, &end) && !state_->ImpliedEnd(start, &end)) continue;
        const auto endAt = indexOf.find(SerialOf(end));
        if (endAt == indexOf.end()) continue;
        const std::size_t from = state_->RecordOrder(start), to = state_->RecordOrder(end);
        const auto inside = std::upper_bound(anchors.begin(), anchors.end(), from);
        if (inside != anchors.end() && *inside < to) continue;  // a word of it is translated
        DroppedElement element{to, {}};
        for (std::size_t k = i; k <= endAt->second; ++k) {
            const Token t = sentence[k];
            if (!tags_->IsMarkupToken(t) || !tags_->TokenText(t, &text) ||
                !tags_->ParseTag(text, &name, &kind))
                continue;
            // An end tag the source omitted is not written either.
            if (k == endAt->second && !state_->MatchingEndTag(start, &end)) break;
            element.markup.push_back(t);
        }
        dropped_.push_back(std::move(element));
        i = endAt->second;
    }
}

void HTMLAnnotator::WriteDroppedBefore(std::size_t order) {
    while (!dropped_.empty() && dropped_.front().endOrder < order) {
        for (Token t : dropped_.front().markup) {
            if (written_.count(SerialOf(t))) continue;
            closed_.insert(SerialOf(t));
            WriteMarkup(t);
        }
        dropped_.pop_front();
    }
}

void HTMLAnnotator::WriteDroppedMarkup(Token x) {
    WriteDroppedBefore(state_->RecordOrder(x));
    for (Token t : state_->TokensBefore(x)) {
        std::u16string_view text, name;
        int kind;
        if (!written_.count(SerialOf(t)) && tags_->IsMarkupToken(t) && tags_->TokenText(t, &text) &&
            tags_->ParseTag(text, &name, &kind) &&
            (kind == kCharacterReferenceTag || (kind == kStartTagKind && tags_->IsEmpty(text))))
            WriteMarkup(t);
    }
}

Token HTMLAnnotator::SourceForm(Token token, Token source) {
    if (!references_) return token;
    std::u16string_view text, sourceText;
    if (!store_->FindView(token, &text) || !store_->FindView(source, &sourceText)) return token;
    std::vector<Token> parts;
    const bool inner = innerMarkup_ && innerMarkup_->GetParts(source, &parts);
    const bool compound = inner || references_->GetParts(source, &parts);
    if (token != source) {
        std::u16string translated(sourceText);
        EncodeCharacterReferences(*tags_, translated, false);
        if (translated != text) return token;  // the translation changed it
        if (!compound) {
            std::u16string form(sourceText);
            EncodeCharacterReferences(*tags_, form, true);
            store_->Store(token, form);
            return token;
        }
    } else if (!compound) {
        return token;
    }
    std::vector<Token> form;
    for (Token part : parts) {
        if (IsMarkupText(part)) {
            // Markup written already (before another word of a reordered translation) is not
            // repeated.
            if (written_.count(SerialOf(part))) continue;
            written_.insert(SerialOf(part));
            insideWords_.insert(SerialOf(part));
        } else if (store_->FindView(part, &text)) {
            std::u16string piece(text);
            if (EncodeCharacterReferences(*tags_, piece, true)) store_->Store(part, piece);
        }
        form.push_back(part);
    }
    if (token == source && !inner) return token;  // its own parts are its written form
    const Token written = token == source ? counter_->NewToken(KindOf(token)) : token;
    if (written != token) store_->Store(written, sourceText);
    references_->SetParts(written, form);
    return written;
}

// Whether the element open_[inner], whose end tag the source omitted, ended with an enclosing
// element that closes in the same step: the source wrote no end tag for it there either.
bool HTMLAnnotator::ClosedWithAncestor(std::size_t inner, std::size_t common) const {
    Token implied;
    if (!state_->ImpliedEnd(open_[inner], &implied)) return false;
    for (std::size_t i = common; i < inner; ++i) {
        Token end;
        if (state_->MatchingEndTag(open_[i], &end) && end == implied) return true;
    }
    return false;
}

void HTMLAnnotator::Establish(const std::vector<Token>& needed, std::optional<Token> anchor) {
    std::size_t common = 0;
    while (common < open_.size() && common < needed.size() && open_[common] == needed[common])
        ++common;
    Establish(
        common,
        std::vector<Token>(needed.begin() + static_cast<std::ptrdiff_t>(common), needed.end()),
        anchor);
}

void HTMLAnnotator::Establish(std::size_t common, const std::vector<Token>& rest,
                              std::optional<Token> anchor) {
    for (std::size_t i = open_.size(); i-- > common;) {
        const Token start = open_[i];
        Token end;
        if (state_->MatchingEndTag(start, &end)) {
            closed_.insert(SerialOf(start));
            // A word written in its source form may hold the end tag already.
            if (insideWords_.count(SerialOf(end))) continue;
            written_.insert(SerialOf(end));
            output_.push_back(end);
            continue;
        }
        const std::u16string endText = tags_->EndTagFor(start);
        if (endText.empty()) continue;  // an empty tag encloses nothing
        closed_.insert(SerialOf(start));
        if (ClosedWithAncestor(i, common)) continue;
        end = counter_->NewToken(kEndTag);
        store_->Store(end, endText);
        output_.push_back(end);
    }
    // Words the translation made up and white space between words stand between the elements
    // that close and those that open.
    for (Token held : held_) output_.push_back(held);
    held_.clear();
    if (anchor) WriteDroppedBefore(state_->RecordOrder(*anchor));
    // The elements that open and the markup that stood before the source word, in source order.
    std::vector<Token> markup(rest);
    if (anchor)
        for (Token attached : state_->AttachedBefore(*anchor))
            if (!written_.count(SerialOf(attached))) markup.push_back(attached);
    std::stable_sort(markup.begin(), markup.end(), [&](Token a, Token b) {
        return state_->RecordOrder(a) < state_->RecordOrder(b);
    });
    for (Token t : markup) WriteMarkup(t);
    open_.resize(common);
    open_.insert(open_.end(), rest.begin(), rest.end());
}

void HTMLAnnotator::KeepUnclosed(std::vector<Token>& elements) const {
    const auto closed = std::find_if(elements.begin(), elements.end(),
                                     [&](Token t) { return closed_.count(SerialOf(t)) > 0; });
    elements.erase(closed, elements.end());
}

bool HTMLAnnotator::EndsBlank(Token token) const {
    std::u16string_view text;
    return store_->FindView(token, &text) && !text.empty() && IsWhiteSpaceChar(text.back());
}

void HTMLAnnotator::SplitTrailingBlanks(
    std::vector<std::pair<Token, std::optional<Token>>>& placed) {
    // The translator writes a blank after each word it leaves in English: the blank belongs
    // between the words, not inside the element of the one before it.
    const auto [t, anchor] = placed.back();
    std::u16string_view text;
    if ((anchor && EndsBlank(*anchor)) || !IsTextTokenKind(KindOf(t)) ||
        !store_->FindView(t, &text))
        return;
    std::size_t end = text.size();
    while (end > 0 && IsWhiteSpaceChar(text[end - 1])) --end;
    if (end == 0 || end == text.size()) return;
    const Token blank = counter_->NewToken(kSpace);
    store_->Store(blank, std::u16string(text.substr(end)));
    store_->Store(t, std::u16string(text.substr(0, end)));
    placed.emplace_back(blank, std::nullopt);
}

void HTMLAnnotator::DropTrailingBlanks(
    std::vector<std::pair<Token, std::optional<Token>>>& placed) const {
    // Blanks the translator wrote after the last word of a sentence (the source's stay).
    if (placed.empty()) return;
    auto last = placed.end() - 1;  // the sentence end
    while (last != placed.begin()) {
        const auto [t, anchor] = *(last - 1);
        if (state_->IsRecorded(t) || (anchor && EndsBlank(*anchor)) || !IsSpace(t)) return;
        last = placed.erase(last - 1);
    }
}

bool HTMLAnnotator::IsSpace(Token token) const {
    const unsigned kind = KindOf(token);
    return kind == kNewline || kind == kSpace || kind == kTab ||
           (kind == kWord && !tags_->IsMarkupToken(token) && IsBlankToken(token, store_));
}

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

    struct Source {
        Token anchor;                 // the first source token of its entry
        std::optional<Token> single;  // the one source token of a one-to-one entry
    };
    std::map<std::uint32_t, Source> sourceOf;  // output token -> its source
    if (alignment)
        for (const AlignmentRecord& entry : *alignment) {
            if (entry.sourceTokens.empty()) continue;
            std::optional<Token> single;
            if (entry.sourceTokens.size() == 1 && entry.targetTokens.size() == 1)
                single = entry.sourceTokens.front();
            for (Token t : entry.targetTokens)
                sourceOf[SerialOf(t)] = {entry.sourceTokens.front(), single};
        }

    // Words the translation left as they were take their source form first, so that the markup
    // inside them is not written before another word.
    std::vector<std::pair<Token, std::optional<Token>>> placed;  // token, its source anchor
    for (Token t : input_) {
        // Markup is rebuilt from the source, not taken from where the translator put it.
        if (t != x && IsMarkupText(t)) continue;
        std::optional<Token> anchor;
        const auto entry = sourceOf.find(SerialOf(t));
        if (t == x) {
            anchor = x;
        } else if (entry != sourceOf.end()) {
            anchor = entry->second.anchor;
            if (entry->second.single) t = SourceForm(t, *entry->second.single);
        } else if (state_->IsRecorded(t)) {
            anchor = t;  // a source token passed untranslated keeps its own place
            t = SourceForm(t, t);
        }
        placed.emplace_back(t, anchor);
        if (t != x && !state_->IsRecorded(t)) SplitTrailingBlanks(placed);
    }
    DropTrailingBlanks(placed);
    FindDroppedElements(x, placed);
    std::vector<Token> needed;
    for (const auto& [t, anchor] : placed) {
        std::size_t common = 0;
        if (anchor && openAreAncestors_ &&
            state_->AncestorsBeyond(*anchor, open_, &common, &needed)) {
            KeepUnclosed(needed);
            Establish(common, needed, anchor);
            if (t == x) WriteDroppedMarkup(x);
            Write(t, std::nullopt);
            continue;
        }
        if (anchor && state_->AncestorsOf(*anchor, &needed)) {
            KeepUnclosed(needed);
            Establish(needed, anchor);
            openAreAncestors_ = true;
            if (t == x) WriteDroppedMarkup(x);
            Write(t, std::nullopt);
            continue;
        }
        if (IsSpace(t) || !anchor) {
            // New white space and words of no source word (particles, endings) go where the
            // markup changes: inside an element only when the next source word is too.
            held_.push_back(t);
            continue;
        }
        for (Token held : held_) output_.push_back(held);
        held_.clear();
        Write(t, anchor);
    }
    // Text after the last sentence end is a sentence of its own: the sink writes nothing that
    // the end of input closes.
    if (KindOf(x) == kEOF && output_.size() > 1)
        output_.insert(output_.end() - 1, counter_->NewToken(kEndOfSentence));
    input_.clear();
    ready_.insert(ready_.end(), output_.begin(), output_.end());
    output_.clear();
    RestartSentence();
}
