/*
 * Turns the text a client hands over in pieces into a queue of tokens, one for each converted
 * character. When the queue is empty and the buffer used up, Fill reads the next piece, cleans it
 * and converts its line ends. The conversion calls back into Adjust, which moves settings and
 * selections along with the text and records where characters were dropped. ClientOffset counts
 * those records to get back to the client's positions. The derived class puts marker tokens into
 * the queue through BeforeCharacter, which runs ahead of each character.
 */
#include "engine-server/pipeline/translation_source_adapter.h"

#include <algorithm>

#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/pipeline/pos_setting_kinds.h"
#include "engine-server/pipeline/token_text_store.h"
#include "engine-server/pipeline/word_arrays.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"

namespace {

bool IsLineBreak(char16_t c) { return c == u'\n' || c == u'\r'; }

}  // namespace

ProducerFromITranslationSource::ProducerFromITranslationSource(IUnknown* source,
                                                               TokenIdCounter* counter)
    : Producer(counter, nullptr), object_(source) {
    // A null object leaves both interfaces null; the failure then comes with the first read, as
    // E_NOINTERFACE.
    if (object_) {
        source_ = object_.As<ITranslationSource>();
        posSource_ = object_.As<IPOSSettingTranslationSource>();
    }
}

Token ProducerFromITranslationSource::GetNextToken() {
    Fill();
    const Token t = pending_.front();
    pending_.pop_front();
    return t;
}

// Adds one for each drop recorded strictly before the offset: with a single drop at 1, offset 1
// stays 1 and offset 2 becomes 3. The binary search needs dropped_ in ascending order.
std::uint64_t ProducerFromITranslationSource::ClientOffset(std::uint64_t convertedOffset) const {
    const auto before = std::lower_bound(dropped_.begin(), dropped_.end(), convertedOffset);
    return convertedOffset + static_cast<std::uint64_t>(before - dropped_.begin());
}

void ProducerFromITranslationSource::Fill() {
    // Tested before the queue, so a cancel takes effect even while tokens are still waiting.
    if (cancel_) throw UserCanceledException();
    if (!pending_.empty()) return;
    if (index_ >= buffer_.size()) {
        // Must advance while buffer_ still holds the old piece, and before the conversion, since
        // Adjust adds bufferStart_ to the positions it records.
        bufferStart_ += buffer_.size();
        std::u16string raw;
        if (!ended_) ReadBuffer(&raw);
        if (raw.empty()) ended_ = true;
        index_ = 0;
        if (stripEMailPrefixes_) StripEMailPrefixes(raw);
        // Has to see the text before the conversion, which removes the CRs and updates the
        // pendingCR_ this call reads.
        NoteClientLineEnd(raw);
        // One read is one sentence there: a CR at its end is its own line end.
        buffer_ = ConvertNativeNewlines(raw, this, sentencePerRead_ ? nullptr : &pendingCR_);
        // A NUL means nothing to a translation, and a client's sink ends its text at one: it
        // stands as a space, one character for one, so that every offset keeps.
        std::replace(buffer_.begin(), buffer_.end(), u'\0', u' ');
        // Sorted only now because the conversion may have changed the lengths; BeforeCharacter
        // relies on longest first for nesting.
        std::stable_sort(posSettings_.begin(), posSettings_.end(),
                         [](const auto& a, const auto& b) { return a.length > b.length; });
    }
    BeforeCharacter(index_);
    // While the buffer stays empty, each fill queues another kEOF, so GetNextToken has a token to
    // pop however often it is called.
    if (buffer_.empty()) {
        pending_.push_back(counter_->NewToken(kEOF));
        return;
    }
    const Token t = counter_->NewToken(kWord);
    store_->Store(t, &buffer_[index_], 1);
    ++index_;
    ++produced_;
    pending_.push_back(t);
    if (sentencePerRead_ && index_ == buffer_.size()) {
        // Keeps the tokenizer from joining this read's last word to the next read's first.
        pending_.push_back(counter_->NewToken(kTokenBreak));
        // Markers that close at the very end of the read are due here: the next fill replaces the
        // buffer and starts again at index 0.
        BeforeCharacter(index_);
        pending_.push_back(counter_->NewToken(kEndOfSentence));
    }
}

void ProducerFromITranslationSource::ReadBuffer(std::u16string* raw) {
    BStr data;
    if (posSource_) {
        Variant starts, lengths, names;
        check_hr(posSource_->ReadSentence(data.put(), &starts, &lengths, &names));
        posSettings_.clear();
        if (starts.vt != VT_EMPTY) {
            // Settings that do not fit together are dropped; the text is read all the same.
            std::vector<std::int32_t> s, l;
            std::vector<std::u16string> n;
            if (ReadIntArray(starts, &s) && ReadIntArray(lengths, &l) &&
                ReadStringArray(names, &n) && s.size() == l.size() && s.size() == n.size()) {
                for (std::size_t i = 0; i < s.size(); ++i)
                    posSettings_.push_back({s[i], l[i], std::move(n[i])});
            }
        }
    } else {
        if (!source_) throw HResultError(E_NOINTERFACE);
        check_hr(source_->ReadCharacters(data.put()));
        posSettings_.clear();
    }
    *raw = data.Str();
}

// Decides once, at the first line end. A CR that ends a read stays open until the next one: "a\r"
// then "\nb" gives CR LF, "a\r" then "b" gives CR.
void ProducerFromITranslationSource::NoteClientLineEnd(std::u16string_view raw) {
    if (lineEndSeen_) return;
    if (pendingCR_) {
        // The previous read ended with a CR.
        clientLineEnd_ = !raw.empty() && raw[0] == u'\n' ? u"\r\n" : u"\r";
        lineEndSeen_ = true;
        return;
    }
    const auto at = std::find_if(raw.begin(), raw.end(), IsLineBreak);
    if (at == raw.end()) return;
    if (*at == u'\n') {
        clientLineEnd_ = u"\n";
    } else if (at + 1 == raw.end()) {
        return;  // decided by the next read
    } else {
        clientLineEnd_ = at[1] == u'\n' ? u"\r\n" : u"\r";
    }
    lineEndSeen_ = true;
}

void ProducerFromITranslationSource::StripEMailPrefixes(std::u16string& buffer) {
    // Only quoting marks: a leading '-' may be a minus sign.
    bool lineStart = atLineStart_;
    for (std::size_t i = 0; i < buffer.size(); ++i) {
        const char16_t c = buffer[i];
        if (IsLineBreak(c)) {
            lineStart = true;
            continue;
        }
        if (!lineStart) continue;
        // Blanks the marks instead of erasing them, so offsets keep: "> > hi" becomes four spaces
        // and "hi". The first other character ends the prefix, and a later '>' in that line stays.
        if (c == u'>' || c == u' ')
            buffer[i] = u' ';
        else
            lineStart = false;
    }
    atLineStart_ = lineStart;
}

void ProducerFromITranslationSource::Adjust(std::ptrdiff_t position, std::ptrdiff_t delta,
                                            bool flag) {
    if (delta < 0) dropped_.push_back(bufferStart_ + static_cast<std::uint64_t>(position));
    // For a delta of -1 at position 5, a setting at 3 of length 4 shrinks to length 3, and one
    // starting at 8 moves to 7.
    for (POSSettingSpan& s : posSettings_) {
        if (s.start < position) {
            // A setting that ends before the change keeps its place.
            if (position < s.start + s.length) s.length += delta;
        } else if (flag && s.start < position + delta) {
            // The start is at or after the position here, so only a positive delta gets in: the
            // setting grows over the inserted characters instead of moving behind them.
            s.length += delta;
        } else {
            s.start += delta;
        }
    }
}

void EJProducerFromITranslationSource::SetSelections(
    std::vector<std::pair<std::ptrdiff_t, std::ptrdiff_t>> selections) {
    // Selections must be set before their buffer is filled, as only the conversion moves them to
    // converted positions.
    selections_ = std::move(selections);
    std::stable_sort(selections_.begin(), selections_.end(), [](const auto& a, const auto& b) {
        return a.second - a.first > b.second - b.first;
    });
}

void EJProducerFromITranslationSource::Adjust(std::ptrdiff_t position, std::ptrdiff_t delta,
                                              bool flag) {
    for (auto& [start, end] : selections_) {
        if (position < start) start += delta;
        if (position < end) end += delta;
    }
    // The base call is still needed: it records the drop for ClientOffset and moves the
    // part-of-speech settings.
    ProducerFromITranslationSource::Adjust(position, delta, flag);
}

// The order of the four loops nests the markers: settings close before selections and open after
// them, so they lie inside. Closing runs from shortest to longest, opening from longest to
// shortest; of two settings that both end at 5, the one starting at 3 closes before the one
// starting at 0.
void EJProducerFromITranslationSource::BeforeCharacter(std::size_t index) {
    const auto at = static_cast<std::ptrdiff_t>(index);
    for (auto s = posSettings_.rbegin(); s != posSettings_.rend(); ++s)
        if (s->start + s->length == at)
            QueueToken(counter_->NewToken(FindPOSSettingKinds(s->partOfSpeech).second));
    for (const auto& [start, end] : selections_)
        if (start == at) QueueToken(counter_->NewToken(kStartSelectionRegion));
    for (auto r = selections_.rbegin(); r != selections_.rend(); ++r)
        if (r->second == at) QueueToken(counter_->NewToken(kEndSelectionRegion));
    for (const POSSettingSpan& s : posSettings_)
        if (s.start == at)
            QueueToken(counter_->NewToken(FindPOSSettingKinds(s.partOfSpeech).first));
}
