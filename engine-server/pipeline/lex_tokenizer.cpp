/*
 * Feeds the text of upstream tokens to a scanner as one stream of characters and turns the pieces
 * it cuts into new tokens. Reading runs ahead of scanning, so two counters are kept:
 * inputPosition_ for characters handed out and scanPosition_ for characters already in tokens.
 * Tokens without text for the scanner wait in a queue with their input position, and GetNextToken
 * releases them when scanning gets there. Compounds are noted by position in the same way, and
 * AttachCompounds ties them to the scanned token that covers them.
 */
#include "engine-server/pipeline/lex_tokenizer.h"

#include <algorithm>
#include <vector>

#include "engine-server/pipeline/compound_token_database.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

// Source tokens that carry no text for the scanner.
bool PassesThrough(unsigned kind) {
    switch (kind) {
        case kEndOfSentence:
        case kContinueSentence:
        case kNumberSequence:
        case kPhoneNumber:
        case kInternetName:
        case kIgnoredEndOfSentence:
            return true;
        default:
            return (kind >= kUserCancel && kind <= kSkippedSent) || kind == 0 || kind > 40;
    }
}

}  // namespace

LexTokenizer::LexTokenizer(Producer* source, TokenIdCounter* counter, TokenTextStore* store,
                           CompoundTokenDatabase* compounds)
    : Filter(source, counter, store), compounds_(compounds) {}

int LexTokenizer::ReadCodeUnits(char16_t* buffer, int room) {
    // The rest of a text longer than the buffer goes out before another token is read. With 10
    // characters and room for 4, three calls return 4, 4 and 2.
    if (heldBackStart_ < heldBack_.size()) {
        const std::size_t n = std::min<std::size_t>(room, heldBack_.size() - heldBackStart_);
        std::copy_n(heldBack_.data() + heldBackStart_, n, buffer);
        heldBackStart_ += n;
        inputPosition_ += static_cast<std::uint32_t>(n);
        return static_cast<int>(n);
    }
    for (;;) {
        Token token;
        // A token that SourceAtEnd has read ahead must be taken first, or it would be lost.
        if (held_) {
            token = *held_;
            held_.reset();
        } else {
            token = ReadUpstreamToken();
        }
        const unsigned kind = KindOf(token);
        if (kind == kEOF) return 0;
        if (PassesThrough(kind)) {
            QueuePassThroughToken(token, inputPosition_);
            continue;
        }
        if (kind == kTokenBreak) {
            // The break unit moves neither inputPosition_ here nor scanPosition_ in GetNextToken,
            // so the two counters stay comparable.
            buffer[0] = kTokenBreakUnit;
            return 1;
        }
        std::u16string_view text;
        if (!store_->FindView(token, &text)) continue;
        std::vector<Token> parts;
        // Noted before inputPosition_ moves on, so the compound is recorded at the start of its
        // text.
        if (compounds_ && compounds_->GetParts(token, &parts))
            RecordCompoundToken(token, inputPosition_);
        std::size_t n = text.size();
        if (n > static_cast<std::size_t>(room)) {
            heldBack_.assign(text.substr(room));
            heldBackStart_ = 0;
            n = room;
        }
        std::replace_copy(text.begin(), text.begin() + n, buffer, kTokenBreakUnit, u' ');
        inputPosition_ += static_cast<std::uint32_t>(n);
        // An empty text must not end the call, because 0 tells the scanner that the input is over.
        if (n == 0) continue;
        return static_cast<int>(n);
    }
}

bool LexTokenizer::SourceAtEnd() {
    if (heldBackStart_ < heldBack_.size()) return false;
    // The token is kept for ReadCodeUnits. One that carries no text also counts as more input, so
    // the answer can be false with no characters left.
    if (!held_) held_ = ReadUpstreamToken();
    return KindOf(*held_) == kEOF;
}

void LexTokenizer::ScanToken(Token* token, std::u16string_view* text) {
    const unsigned kind = Scan(text);
    *token = counter_->NewToken(kind);
}

bool LexTokenizer::MovePassThroughTokens(std::uint32_t upTo) {
    bool moved = false;
    // The bound is inclusive: a token queued at 4 stands before the character at 4 and leaves when
    // scanning has reached 4.
    while (!passThrough_.empty() && passThrough_.front().first <= upTo) {
        output_.push_back(passThrough_.front().second);
        passThrough_.pop_front();
        moved = true;
    }
    return moved;
}

Token LexTokenizer::GetNextToken() {
    while (output_.empty()) {
        if (MovePassThroughTokens(scanPosition_)) break;
        Token token;
        std::u16string_view text;
        ScanToken(&token, &text);
        if (KindOf(token) == kTokenBreak) continue;
        // Scanning may have queued tokens that stand at or before the start of this token, so they
        // go out ahead of it. scanPosition_ must not have moved yet: for a token from 4 to 7, one
        // queued at 4 leaves now and one at 5 waits.
        MovePassThroughTokens(scanPosition_);
        if (!text.empty()) {
            store_->Store(token, text);
            scanPosition_ += static_cast<std::uint32_t>(text.size());
        }
        AttachCompounds(token, text, scanPosition_);
        output_.push_back(token);
    }
    const Token token = output_.front();
    output_.pop_front();
    return token;
}

Token LexTokenizer::NewWord(std::u16string_view text) {
    const Token word = counter_->NewToken(kWord);
    store_->Store(word, text);
    return word;
}

// Splits a scanned token at the compounds and markup inside it. For "abcde" at 10 to 15 with a
// one-character compound at 12, the parts are "ab", the compound's own parts and "de".
void LexTokenizer::AttachCompounds(Token scanned, std::u16string_view text, std::uint32_t end) {
    if ((!compounds_ || compoundList_.empty()) && (!innerMarkup_ || passThrough_.empty())) return;
    const std::uint32_t start = end - static_cast<std::uint32_t>(text.size());
    std::vector<Token> parts;    // for the compound database
    std::vector<Token> written;  // the same with the markup that stood inside the token
    std::uint32_t partsAt = start, writtenAt = start;  // text not yet in a piece
    // Text pieces up to the given place; one piece serves both lists when it covers the same.
    auto addText = [&](std::uint32_t upTo, bool forParts) {
        std::optional<Token> piece;
        if (forParts && partsAt < upTo) {
            piece = NewWord(text.substr(partsAt - start, upTo - partsAt));
            parts.push_back(*piece);
        }
        // Markup cuts only the written list, so the two lists can drift apart; a piece is shared
        // only while both start at the same place.
        if (writtenAt < upTo)
            written.push_back(piece && writtenAt == partsAt
                                  ? *piece
                                  : NewWord(text.substr(writtenAt - start, upTo - writtenAt)));
        if (forParts) partsAt = std::max(partsAt, upTo);
        writtenAt = std::max(writtenAt, upTo);
    };
    bool taken = false;
    bool markupInside = false;
    std::size_t nextMarkup = 0;  // pass-through entries still queued lie after the token's start
    std::vector<Token> compoundParts;
    // Markup that travels as the part of a substituted character is not written twice.
    auto writtenElsewhere = [&](Token token) {
        std::u16string_view markupText;
        return !store_->FindView(token, &markupText) ||
               (compounds_ && compounds_->GetParts(token, &compoundParts));
    };
    for (;;) {
        while (innerMarkup_ && nextMarkup < passThrough_.size() &&
               passThrough_[nextMarkup].first < end &&
               writtenElsewhere(passThrough_[nextMarkup].second))
            ++nextMarkup;
        const bool markup = innerMarkup_ && nextMarkup < passThrough_.size() &&
                            passThrough_[nextMarkup].first < end;
        const bool compound =
            compounds_ && !compoundList_.empty() && compoundList_.front().first < end;
        if (!markup && !compound) break;
        // Markup arrived before a compound at the same place.
        if (markup &&
            (!compound || passThrough_[nextMarkup].first <= compoundList_.front().first)) {
            // Only the index moves on. The markup stays in passThrough_, and GetNextToken still
            // sends it out after this token.
            const auto [position, token] = passThrough_[nextMarkup++];
            addText(position, false);
            written.push_back(token);
            markupInside = true;
            continue;
        }
        const auto [position, token] = compoundList_.front();
        // Compounds, unlike markup, are used up here, so the next scanned token does not get them
        // again.
        compoundList_.pop_front();
        taken = true;
        addText(position, true);
        compounds_->GetParts(token, &compoundParts);
        parts.insert(parts.end(), compoundParts.begin(), compoundParts.end());
        written.insert(written.end(), compoundParts.begin(), compoundParts.end());
        std::size_t length = 0;
        const char16_t* compoundText = nullptr;
        store_->FindWithLength(token, &compoundText, &length);
        // Skips the compound's own text, which its parts already stand for.
        partsAt = std::max(partsAt, position) + static_cast<std::uint32_t>(length);
        writtenAt = std::max(writtenAt, position) + static_cast<std::uint32_t>(length);
    }
    if (!taken && !markupInside) return;
    // The text after the last compound or markup still needs its piece; without it the lists would
    // stop short of the token's end.
    addText(end, true);
    if (taken) compounds_->SetParts(scanned, parts);
    if (markupInside) innerMarkup_->SetParts(scanned, written);
}
