/*
 * The scanner pulls its input through ReadCodeUnits, while GetNextToken hands out finished tokens
 * from pending_. In between, ReadOne takes one scanner token and lets ReadJoined gather a comment
 * or an atomic element, Repair tries to make a tag of a lone '<', and Emit stores the text and
 * queues the token. Source tokens without text bypass the scanner in heldBack_, each with the
 * count of characters read before it, and rejoin the stream once that many characters have been
 * produced. A scanner failure ends scanning for good; a cancellation is thrown on to the caller.
 */
#include "engine-server/markup/sgml_tokenizer.h"

#include <algorithm>

#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/translation_error_helper.h"
#include "engine-server/pipeline/token_text_store.h"
#include "framework/engine_error_codes.h"
#include "platform/com/variant.h"
#include "platform/win32/codepage.h"

namespace {

// Room reserved for the content of an atomic element (a script, a style sheet).
constexpr std::size_t kAtomicReserve = 8000;

}  // namespace

SGMLTokenizer::SGMLTokenizer(Producer* source, SGMLMarkupTags* tags, TokenIdCounter* counter,
                             TokenTextStore* store)
    : Filter(source, counter, store), SGMLFlexLexer(tags), tags_(tags) {
    tags_->SetTokenTextStore(store);
}

// The tag table must look at the same store that Emit writes to, so a change of store is passed on
// to it as well.
void SGMLTokenizer::SetTokenTextStore(TokenTextStore* store) {
    Filter::SetTokenTextStore(store);
    tags_->SetTokenTextStore(store);
}

// Returns how many code units were copied, at most room; 0 means the end of input. With room for
// 4, a word of 10 units gives 4 now and leaves 6 in leftover_ for later calls.
int SGMLTokenizer::ReadCodeUnits(char16_t* buffer, int room) {
    // The source is asked only when leftover_ is used up, so charactersRead_ is the exact position
    // of a non-text token read below.
    if (leftoverStart_ < leftover_.size()) {
        const std::size_t n = std::min<std::size_t>(room, leftover_.size() - leftoverStart_);
        std::copy_n(leftover_.data() + leftoverStart_, n, buffer);
        leftoverStart_ += n;
        charactersRead_ += n;
        return static_cast<int>(n);
    }
    for (;;) {
        const Token token = source_->GetNextToken();
        const unsigned kind = KindOf(token);
        if (kind == kEOF) return 0;
        if (kind != kWord) {
            heldBack_.emplace_back(charactersRead_, token);
            continue;
        }
        std::u16string_view text;
        // An empty word is passed over, because returning 0 for it would tell the scanner that the
        // input has ended.
        if (!store_->FindView(token, &text) || text.empty()) continue;
        const std::size_t n = std::min<std::size_t>(room, text.size());
        std::copy_n(text.data(), n, buffer);
        leftover_.assign(text.substr(n));
        leftoverStart_ = 0;
        charactersRead_ += n;
        return static_cast<int>(n);
    }
}

SGMLTokenizer::Item SGMLTokenizer::NewItem(unsigned kind, std::u16string text) {
    Item item{counter_->NewToken(kind), std::move(text), false};
    item.hasText = !item.text.empty();
    return item;
}

SGMLTokenizer::Item SGMLTokenizer::Scan() {
    std::u16string_view text;
    const unsigned kind = SGMLFlexLexer::Scan(&text);
    return NewItem(kind, std::u16string(text));
}

std::vector<SGMLTokenizer::Item> SGMLTokenizer::ReadOne() {
    // After a failure the rest of the page has already been handed out, so each further call gives
    // the end of input.
    if (failed_) return {NewItem(kEOF, {})};
    std::u16string partial;  // text read but not yet handed out, kept when the scanner fails
    try {
        Item first = Scan();
        partial = first.text;
        if (KindOf(first.token) == kCommentStart) return ReadJoined(std::move(first), true);
        if (KindOf(first.token) == kStartTag && !tags_->IsEmpty(first.text)) {
            const TagInfo* info = tags_->FindTag(first.text);
            if (info && info->treatAsEmpty) return ReadJoined(std::move(first), false);
        }
        return {std::move(first)};
    } catch (const UserCanceledException&) {
        throw;  // a cancellation read from the source is no failure of the scanner
    } catch (const std::exception& failure) {
        return FailureItems(failure.what(), std::move(partial));
    }
}

// A whole comment, or an atomic element's start tag with its content, as one start tag.
std::vector<SGMLTokenizer::Item> SGMLTokenizer::ReadJoined(Item first, bool comment) {
    Item joined{WithKind(first.token, kStartTag), std::move(first.text), true};
    if (!comment) joined.text.reserve(kAtomicReserve);
    try {
        for (;;) {
            Item next = Scan();
            const unsigned kind = KindOf(next.token);
            if (kind == kEOF) {
                if (comment) return {std::move(joined)};
                return {std::move(joined), std::move(next)};
            }
            // The whole text joined so far is passed, not only the start tag, so that nested
            // elements of the same name can be counted; an end tag that closes an inner one is
            // joined like other content.
            if (!comment && kind == kEndTag && tags_->IsEndTagOf(joined.text, next.text))
                return {std::move(joined), std::move(next)};
            joined.text += next.text;
            if (comment && kind == kCommentEnd) return {std::move(joined)};
        }
    } catch (const UserCanceledException&) {
        throw;
    } catch (const std::exception& failure) {
        return FailureItems(failure.what(), std::move(joined.text));
    }
}

// A failing scanner (a tag longer than its buffer) would cut the page short: the error is
// reported and the rest of the page passes untranslated, as it stands.
std::vector<SGMLTokenizer::Item> SGMLTokenizer::FailureItems(const char* message,
                                                             std::u16string partial) {
    // Set before anything else, so that ReadOne does not enter the scanner again.
    failed_ = true;
    if (errors_) {
        Variant argument(Utf8ToUtf16(message));
        errors_->LogError(2, ErrorCodeNumber(EngineErrorCode::InternalEngineError), &argument);
    }
    // The pieces are put together in page order: text already taken from the scanner, text the
    // scanner holds, the unread part of leftover_, then what the source still has.
    std::u16string rest = std::move(partial);
    rest += Unscanned();
    rest.append(leftover_, std::min(leftoverStart_, leftover_.size()));
    leftover_.clear();
    leftoverStart_ = 0;
    for (;;) {
        const Token token = source_->GetNextToken();
        const unsigned kind = KindOf(token);
        if (kind == kEOF) break;
        std::u16string_view text;
        if (kind == kWord && store_->FindView(token, &text))
            rest += text;
        else if (kind != kWord)
            heldBack_.emplace_back(charactersRead_, token);
    }
    // The remaining text becomes one kBad token between the stop and start marks. The list has
    // more than one item, which also makes Repair give back what it has collected.
    std::vector<Item> items;
    items.push_back(NewItem(kStopTranslating, {}));
    if (!rest.empty()) items.push_back(NewItem(kBad, std::move(rest)));
    items.push_back(NewItem(kStartTranslating, {}));
    items.push_back(NewItem(kEOF, {}));
    return items;
}

// A '<' the scanner left as a character: the tag is rebuilt from the characters up to '>'.
std::vector<SGMLTokenizer::Item> SGMLTokenizer::Repair(Item first) {
    // Works on a copy of the text and keeps the original items in remembered, so that giving up at
    // any point returns the characters unchanged and in order.
    unsigned kind = kStartTag;
    std::u16string text = first.text;
    std::vector<Item> remembered;
    remembered.push_back(std::move(first));
    auto giveBack = [&](std::vector<Item> read) {
        for (Item& item : read) remembered.push_back(std::move(item));
        return std::move(remembered);
    };
    std::vector<Item> read = ReadOne();
    if (read.size() != 1 || KindOf(read[0].token) != kWord) return giveBack(std::move(read));
    text += read[0].text;
    if (read[0].text == u"/") kind = kEndTag;
    remembered.push_back(std::move(read[0]));
    for (;;) {
        read = ReadOne();
        // Looking at read[0] before the size is checked relies on ReadOne returning at least one
        // item.
        const unsigned readKind = KindOf(read[0].token);
        if (read.size() != 1 || (readKind != kWord && readKind != kCharRef))
            return giveBack(std::move(read));
        text += read[0].text;
        if (read[0].text == u">") {
            // A "<" that no tag name follows stays text.
            std::u16string_view name;
            int tagKind;
            if (!tags_->ParseTag(text, &name, &tagKind)) return giveBack(std::move(read));
            // The rebuilt tag takes over the token of the closing '>', with its kind changed; the
            // other collected tokens are dropped.
            Item tag{WithKind(read[0].token, kind), std::move(text), true};
            return {std::move(tag)};
        }
        remembered.push_back(std::move(read[0]));
    }
}

// Positions in heldBack_ never decrease, so looking at the front is enough. A token that stood
// inside a tag waits until the whole tag has been produced.
bool SGMLTokenizer::ReleaseHeldBack() {
    bool released = false;
    while (!heldBack_.empty() && heldBack_.front().first <= charactersProduced_) {
        pending_.push_back(heldBack_.front().second);
        heldBack_.pop_front();
        released = true;
    }
    return released;
}

void SGMLTokenizer::Emit(Item item) {
    // Needed here although GetNextToken releases too: scanning this item may just have read a
    // source token that stood in front of it.
    ReleaseHeldBack();
    if (item.hasText) {
        store_->Store(item.token, item.text);
        charactersProduced_ += item.text.size();
    }
    pending_.push_back(item.token);
    // The break has no text and is not counted in charactersProduced_, which has to stay
    // comparable with charactersRead_.
    if (item.hasText && tags_->IsMarkupToken(item.token) && tags_->IsBreaking(item.text))
        pending_.push_back(counter_->NewToken(kTokenBreak));
}

Token SGMLTokenizer::GetNextToken() {
    while (pending_.empty()) {
        if (ReleaseHeldBack()) break;
        std::vector<Item> items = ReadOne();
        if (KindOf(items[0].token) == kWord && items[0].text == u"<") {
            Item first = std::move(items[0]);
            std::vector<Item> rest(std::make_move_iterator(items.begin() + 1),
                                   std::make_move_iterator(items.end()));
            items = Repair(std::move(first));
            for (Item& item : rest) items.push_back(std::move(item));
        }
        for (Item& item : items) {
            // Source tokens held back to the end come before the end of input.
            if (KindOf(item.token) == kEOF) charactersProduced_ = UINT64_MAX;
            Emit(std::move(item));
        }
    }
    const Token token = pending_.front();
    pending_.pop_front();
    return token;
}
