/*
 * Carries untranslatable elements past the translator in three steps: the first filter brackets
 * them, the second swaps each bracketed run for one token, and the expander puts the run back. The
 * brackets stand outside the element's tags, so both tags travel in the run. The last two steps
 * meet only through the compound database, so they must be given the same one.
 */
#include "engine-server/markup/no_translate_filters.h"

#include <set>

#include "engine-server/pipeline/compound_token_database.h"

Token HTMLNoTranslateFilter::GetNextToken() {
    // One input token can yield two outputs; the second waits here and goes out before more input
    // is read.
    if (held_) {
        const Token t = *held_;
        held_.reset();
        return t;
    }
    const Token t = source_->GetNextToken();
    if (!regionStart_) {
        std::u16string_view text;
        const TagInfo* info = tags_->FindTagOfToken(t);
        // An empty tag has no end tag to close a region, so it opens none.
        if (info && info->dontTranslate && tags_->TokenText(t, &text) && !tags_->IsEmpty(text)) {
            regionStart_ = t;
            held_ = t;
            return counter_->NewToken(kStopTranslating);
        }
        return t;
    }
    std::u16string_view start, text;
    const bool haveStart = tags_->TokenText(*regionStart_, &start);
    const bool haveText = tags_->TokenText(t, &text);
    if (tags_->IsMarkupToken(t) && haveStart && haveText && tags_->IsEndTagOf(start, text)) {
        regionStart_.reset();
        held_ = counter_->NewToken(kStartTranslating);
        return t;
    }
    if (!tags_->IsMarkupToken(*regionStart_) || !tags_->IsMarkupToken(t)) return t;
    if (haveStart && haveText && tags_->CanContain(start, text)) return t;
    // A tag the element may not hold ends the region, the tag included.
    regionStart_.reset();
    held_ = counter_->NewToken(kStartTranslating);
    return t;
}

Token NoTranslateFilter::GetNextToken() {
    while (pending_.empty()) {
        const Token t = source_->GetNextToken();
        switch (KindOf(t)) {
            case kEOF:
                // With the depth at zero CloseRegion flushes whatever was collected, so an
                // unclosed region still comes out, ahead of the end of input.
                depth_ = 0;
                CloseRegion();
                pending_.push_back(t);
                break;
            case kStopTranslating:
                ++depth_;
                break;
            case kStartTranslating:
                CloseRegion();
                break;
            default:
                if (depth_ > 0)
                    collected_.push_back(t);
                else
                    pending_.push_back(t);
        }
    }
    const Token t = pending_.front();
    pending_.pop_front();
    return t;
}

void NoTranslateFilter::CloseRegion() {
    // Only the outermost bracket closes: two stops and two starts take the depth 2, 1, 0 and give
    // one region. A start without a stop gives -1, reset to 0 below.
    if (--depth_ >= 1) return;
    depth_ = 0;
    if (collected_.empty()) return;
    const Token region = counter_->NewToken(kNoTranslate);
    regions_->SetParts(region, collected_);
    collected_.clear();
    pending_.push_back(region);
}

Token NoTranslateExpander::GetNextToken() {
    while (pending_.empty()) {
        const Token t = source_->GetNextToken();
        if (KindOf(t) != kNoTranslate) {
            pending_.push_back(t);
            break;
        }
        std::vector<Token> parts;
        // A token without recorded parts adds nothing, and the loop reads on.
        if (regions_->GetParts(t, &parts)) Expand(parts);
    }
    const Token t = pending_.front();
    pending_.pop_front();
    return t;
}

void NoTranslateExpander::Expand(const std::vector<Token>& parts) {
    std::set<std::uint32_t> inside;  // markup written inside a word; it follows the word
    std::vector<Token> form;
    for (Token t : parts) {
        // Works only because a word comes before its inner markup in the parts.
        if (inside.count(SerialOf(t))) continue;
        if (!references_ || !innerMarkup_ || !innerMarkup_->GetParts(t, &form)) {
            pending_.push_back(t);
            continue;
        }
        for (Token p : form) inside.insert(SerialOf(p));
        // A fresh token takes the written form, so the original's reference parts stay unchanged.
        const Token written = counter_->NewToken(KindOf(t));
        references_->SetParts(written, form);
        pending_.push_back(written);
    }
}
