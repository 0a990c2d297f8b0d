/*
 * Gives out the alternative Japanese translations of one English sentence, one after another, as
 * tokens. The first FillQueue call queues sentences without words unchanged, parses the first one
 * with words and asks how many alternatives its selected span, or the whole sentence, has. Each
 * call then queues the next translation with a new text, and EOF once they run out. With no
 * alternatives the sentence goes out as it came.
 */
#include "engine-server/pipeline/eto_j_alt_translator.h"

#include <algorithm>
#include <tuple>

#include "engine-server/pipeline/token_classes.h"
#include "engine-server/pipeline/token_text_store.h"

// An end marker pairs with the latest open start: starts at 2 and 5 with ends at 7 and 9 give (5,
// 7), then (2, 9). An unmatched end is consumed without effect.
bool EtoJAltTranslator::IsConsumedMarker(Token token, std::uint32_t position) {
    switch (KindOf(token)) {
        case kStartSelectionRegion:
            openSelections_.push_back(position);
            return true;
        case kEndSelectionRegion:
            if (!openSelections_.empty()) {
                selections_.emplace_back(openSelections_.back(), position);
                openSelections_.pop_back();
            }
            return true;
        default:
            return false;
    }
}

bool EtoJAltTranslator::HasWords(const std::vector<Token>& sentence) const {
    return std::any_of(sentence.begin(), sentence.end(), [this](Token t) {
        const unsigned kind = KindOf(t);
        std::u16string_view text;
        return (kind == kWord || kind == kNumber) && store_ && store_->FindView(t, &text) &&
               !IsWhiteSpaceText(text);
    });
}

void EtoJAltTranslator::PrepareAlternatives() {
    // Set first, so that early returns leave 0 and FillQueue does not prepare again.
    count_ = 0;
    bool translate = false;
    bool isLong = false;
    // Markup before the first words (a leading block tag) makes sentences without text: they
    // pass as they came, and the alternatives are those of the first sentence with words.
    for (;;) {
        ReadSentence(&sentence_, &translate, &isLong);
        const bool atEnd = sentence_.empty() || KindOf(sentence_.back()) == kEOF;
        if (atEnd || HasWords(sentence_)) break;
        StoreAlignment(sentence_.back(), {});
        queue_.insert(queue_.end(), sentence_.begin(), sentence_.end());
    }
    if (!translate || !core_) return;
    try {
        dictionary_ = MakeCompositeDictionary(dictionaries_);
        EJAnalysisSettings settings = settings_;
        settings.mode = kAlternativesMode;
        session_ = NewSession(dictionary_, settings);
        if (!Analyze(*session_, sentence_) || !IsUsableParse(ParseSentence(*session_))) return;
        session_->ResetTransferState();
        generator_ = session_->NewAlternativesGenerator();
        std::uint32_t start = 0;
        std::uint32_t end = kWholeSentenceEnd;
        // Selections are stored as they close, so the inner one of a nested pair comes first.
        if (!selections_.empty()) std::tie(start, end) = selections_.front();
        std::uint16_t alternatives = 0;
        const bool single = generator_->AskSpan(static_cast<std::uint16_t>(start),
                                                static_cast<std::uint16_t>(end), &alternatives);
        count_ = single ? 1 : alternatives;
    } catch (const SilentExitException&) {
        throw;
    } catch (...) {
        // Other failures fall back to passing the sentence on untranslated.
        count_ = 0;
    }
}

void EtoJAltTranslator::FillQueue() {
    if (!queue_.empty()) return;
    if (count_ == kCountUnknown) PrepareAlternatives();
    while (produced_ < count_) {
        if (count_ > 1) generator_->SelectAlternative(produced_);
        // Advanced before the duplicate check, or the continue would generate the same alternative
        // again.
        ++produced_;
        std::string japanese;
        std::vector<GenerationRecord> records;
        session_->GenerateJapanese(&japanese, &records);
        // For texts A, A, B the first call queues A, the second skips the repeat and queues B, and
        // the third queues EOF.
        if (!emittedTexts_.insert(japanese).second) continue;
        std::vector<Token> result;
        std::vector<AlignmentRecord> alignment;
        EmitGenerated(&result, &alignment, japanese, std::move(records), sentence_, *session_);
        StoreAlignment(sentence_.back(), std::move(alignment));
        QueueLeadingWhitespace(sentence_);
        queue_.insert(queue_.end(), result.begin(), result.end());
        // Each alternative closes with the source sentence's own last token, the one its alignment
        // was stored under.
        queue_.push_back(sentence_.back());
        emitted_ = true;
        return;
    }
    if (emitted_) {
        queue_.push_back(counter_->NewToken(kEOF));
        return;
    }
    // Nothing to choose from: the sentence as it came, once.
    StoreAlignment(sentence_.back(), {});
    queue_.insert(queue_.end(), sentence_.begin(), sentence_.end());
    emitted_ = true;
}
