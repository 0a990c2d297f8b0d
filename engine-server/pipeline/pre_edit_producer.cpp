/*
 * Reads a whole sentence from the source, applies the rules to the text between markup tokens and
 * hands the result out token by token through a queue. An unchanged sentence passes on with its
 * own tokens. When one segment changes, the whole sentence is rebuilt from new tokens, and the
 * store, the sentence database and the record are brought into line with them.
 */
#include "engine-server/pipeline/pre_edit_producer.h"

#include "engine-server/pipeline/compound_token_database.h"
#include "engine-server/pipeline/pos_setting_kinds.h"
#include "engine-server/pipeline/string_producer.h"
#include "engine-server/pipeline/token_detector.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

bool IsMarkupKind(unsigned kind) {
    return kind == kStartTag || kind == kEndTag || kind == kCharRef;
}

}  // namespace

void PreEditRecord::Set(Token endOfSentence, std::u16string unedited) {
    std::lock_guard guard(lock_);
    unedited_[SerialOf(endOfSentence)] = std::move(unedited);
}

bool PreEditRecord::Get(Token endOfSentence, std::u16string* unedited) const {
    std::lock_guard guard(lock_);
    const auto it = unedited_.find(SerialOf(endOfSentence));
    if (it == unedited_.end()) return false;
    // Copied under the lock, so the caller holds no reference into the map; null merely asks
    // whether there is an entry.
    if (unedited) *unedited = it->second;
    return true;
}

PreEditProducer::PreEditProducer(Producer* source, TokenIdCounter* counter, TokenTextStore* store,
                                 CompoundTokenDatabase* sentences, PreEditRecord* record,
                                 const EJTranslationOptions& options)
    : Filter(source, counter, store), options_(options), sentences_(sentences), record_(record) {}

void PreEditProducer::LoadRules(const std::string& path) {
    // Zero rules still enable the stage; a negative result leaves it off.
    enabled_ = !path.empty() && rules_.PPED_LoadEntries(path) >= 0;
}

Token PreEditProducer::GetNextToken() {
    if (!enabled_) return source_->GetNextToken();
    if (queue_.empty()) FillQueue();
    // FillQueue adds at least one token on each of its paths, so front() is valid here.
    const Token t = queue_.front();
    queue_.pop_front();
    return t;
}

void PreEditProducer::FillQueue() {
    buffer_.clear();
    Token last = kEOF;
    for (;;) {
        last = source_->GetNextToken();
        if (KindOf(last) == kEOF) {
            queue_.push_back(last);
            return;
        }
        buffer_.push_back(last);
        if (KindOf(last) == kEndOfSentence) break;
    }
    // Setting markers are not markup kinds, so they would fall into a segment and be lost when its
    // edited text is tokenized again. Such a sentence is therefore left unedited.
    const bool hasPOSSettings = std::any_of(buffer_.begin(), buffer_.end(),
                                            [](Token t) { return IsPOSSettingKind(KindOf(t)); });
    std::vector<Piece> pieces;
    std::u16string whole;
    bool changed = false;
    if (!hasPOSSettings) {
        std::vector<Token> segment;
        std::u16string segmentText;
        auto endSegment = [&] {
            // |= does not short-circuit: EditSegment must run for later segments too, because it
            // also fills pieces.
            if (!segment.empty()) changed |= EditSegment(segment, segmentText, &pieces);
            segment.clear();
            segmentText.clear();
        };
        for (Token t : buffer_) {
            std::u16string_view text;
            const bool hasText = store_->FindView(t, &text);
            whole += text;
            if (IsMarkupKind(KindOf(t))) {
                // Markup ends the segment, so a rule cannot match across a tag or alter one, while
                // whole still includes the tag's text.
                endSegment();
                pieces.push_back({KindOf(t), std::u16string(text), hasText});
            } else {
                segment.push_back(t);
                segmentText += text;
            }
        }
        endSegment();
    }
    if (!changed) {
        queue_.insert(queue_.end(), buffer_.begin(), buffer_.end());
        return;
    }
    // The pieces own copies of their texts, which is why the old entries can be erased before the
    // new ones are stored.
    for (Token t : buffer_) store_->EraseBySerial(SerialOf(t));
    sentences_->Erase(last);
    std::vector<Token> fresh;
    for (const Piece& p : pieces) {
        const Token t = counter_->NewToken(p.kind);
        if (p.hasText) store_->Store(t, p.text);
        fresh.push_back(t);
    }
    const Token end = counter_->NewToken(kEndOfSentence);
    fresh.push_back(end);
    sentences_->SetParts(end, fresh);
    // Filed under the new end token, as that is the one later stages see.
    if (record_) record_->Set(end, whole);
    queue_.insert(queue_.end(), fresh.begin(), fresh.end());
}

bool PreEditProducer::EditSegment(const std::vector<Token>& segment, const std::u16string& text,
                                  std::vector<Piece>* out) {
    std::u16string edited;
    if (!rules_.ApplyEntriesToSource(text, &edited)) {
        // No rule applied: the old kinds and texts are kept, in case another segment forces a
        // rebuild.
        for (Token t : segment) {
            if (KindOf(t) == kEndOfSentence) continue;
            std::u16string_view piece;
            const bool hasText = store_->FindView(t, &piece);
            out->push_back({KindOf(t), std::u16string(piece), hasText});
        }
        return false;
    }
    std::vector<std::int32_t> kinds;
    std::vector<std::u16string> texts;
    StringProducer characters(edited);
    DetectTokens(&characters, options_, &kinds, &texts);
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        // Ends found in the edited text are dropped, since FillQueue adds the single one that
        // closes the sentence.
        if (static_cast<unsigned>(kinds[i]) == kEndOfSentence) continue;
        out->push_back({static_cast<unsigned>(kinds[i]), texts[i], true});
    }
    return true;
}
