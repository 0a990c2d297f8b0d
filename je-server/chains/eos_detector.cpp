/*
 * Splits a token stream into Japanese sentences. Word text is gathered in a buffer, ScanEOS cuts
 * it into matches, and these go out again as Word tokens of one character. Other tokens wait in a
 * queue with their character offset and go out once that many characters have been delivered; new
 * EndOfSentence tokens take the same path. ReadSentence collects tokens up to a sentence end or
 * EOF, and JSentenceEnder hands them on singly.
 */
#include "je-server/chains/eos_detector.h"

#include <algorithm>

#include "engine-server/pipeline/token_text_store.h"

namespace je {

namespace {

// The full-width 。, ？ and ！; the ASCII "?" and "!" do not end a sentence.
bool IsEndMark(char16_t c) { return c == u'\u3002' || c == u'\uFF1F' || c == u'\uFF01'; }
bool IsCloser(char16_t c) {
    return c == u'\u300D' || c == u'\uFF09' || c == u'\uFF5D' || c == u'\uFF3D';
}
bool IsSpace(char16_t c) { return c == u' ' || c == u'\u3000'; }
bool IsShape(char16_t c) { return c >= u'\u25A0' && c <= u'\u25FF'; }

// The platform's wide white space.
bool IsWhiteSpace(char16_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x2006) || (c >= 0x2008 && c <= 0x200A) || c == 0x2028 ||
           c == 0x2029 || c == 0x205F || c == 0x3000;
}

// Reads past the text's end as 0 and notes that more text could change the match.
class Cursor {
  public:
    Cursor(std::u16string_view text, bool atEnd) : text_(text), atEnd_(atEnd) {}
    char16_t At(std::size_t i) {
        if (i < text_.size()) return text_[i];
        if (!atEnd_) needsMore_ = true;
        return 0;
    }
    bool NeedsMore() const { return needsMore_; }

  private:
    std::u16string_view text_;
    bool atEnd_;
    bool needsMore_ = false;
};

}  // namespace

EOSMatch ScanEOS(std::u16string_view text, bool atEnd, bool endAtNewlines) {
    Cursor t(text, atEnd);
    EOSMatch m;
    const char16_t c = t.At(0);
    // At(0) has already noted that text is missing, so an empty text gives length 0, and needsMore
    // unless atEnd is set.
    if (text.empty()) {
        m.needsMore = t.NeedsMore();
        return m;
    }
    auto match = [&](std::size_t length, bool ends) {
        m.length = length;
        m.ends = ends;
    };
    if (IsEndMark(c)) {
        // A closer and then one space are drawn into the match, so "。」 " is a single match of 3
        // and the quote stays with its sentence.
        match(1, true);
        if (IsCloser(t.At(1))) {
            match(2, true);
            if (IsSpace(t.At(2))) match(3, true);
        }
    } else if (IsCloser(c)) {
        // A closer alone ends nothing; it takes a space after it, directly or past a newline. For
        // "」", two LFs and a space, endAtNewlines gives a match of 4. Without it only one LF is
        // passed, so the match stays at 1 and does not end.
        match(1, false);
        const char16_t next = t.At(1);
        if (IsSpace(next)) {
            match(2, true);
        } else if (next == u'\n') {
            std::size_t i = 1;
            if (endAtNewlines)
                while (t.At(i) == u'\n') ++i;
            else
                ++i;
            if (IsSpace(t.At(i))) match(i + 1, true);
        }
    } else if (IsShape(c)) {
        match(1, true);
    } else if (c == u'\n') {
        // One LF is an ordinary line break. With endAtNewlines a run of two or more ends the
        // sentence; otherwise only LF, "-" and a space do, as before a list item.
        match(1, false);
        if (endAtNewlines) {
            std::size_t i = 1;
            while (t.At(i) == u'\n') ++i;
            if (i >= 2) match(i, true);
        } else if (t.At(1) == u'-' && t.At(2) == u' ') {
            match(3, true);
        }
    } else if (c == u' ' && !endAtNewlines) {
        match(1, false);
        if (t.At(1) == u'-' && (t.At(2) == u'\n' || t.At(2) == u' ')) match(3, true);
    } else {
        match(1, false);
    }
    m.needsMore = t.NeedsMore();
    return m;
}

std::size_t EndIndexInMatch(std::u16string_view match) {
    // For "。 " the result is 1, so the space falls after the end mark. For two LFs it is 0, and
    // the end goes before both.
    std::size_t end = match.size();
    while (end > 0 && IsWhiteSpace(match[end - 1])) --end;
    return end;
}

// ---- EOSDetectorBase

bool EOSDetectorBase::ReadInput() {
    for (;;) {
        const Token token = source_->GetNextToken();
        const unsigned kind = KindOf(token);
        if (kind == kEOF) return false;
        if (kind != kWord || (keepWhole_ && keepWhole_(token))) {
            // charsFed_ is the token's place in the text: the number of characters read before it.
            queue_.emplace_back(charsFed_, token);
            continue;
        }
        std::u16string_view text;
        if (!textStore_->FindView(token, &text) || text.empty()) continue;
        buffer_ += text;
        charsFed_ += text.size();
        return true;
    }
}

bool EOSDetectorBase::ScanNext(std::u16string& match, bool& ends) {
    for (;;) {
        // The view is taken anew in each round because ReadInput appends to buffer_ and may move
        // its storage.
        const std::u16string_view rest = std::u16string_view(buffer_).substr(scanned_);
        const EOSMatch m = ScanEOS(rest, inputEnded_, EndsAtNewlines());
        if (m.needsMore || m.length == 0) {
            if (!inputEnded_ && ReadInput()) continue;
            // From here the scan runs with atEnd set and can no longer ask for more, so one
            // further round settles the match.
            inputEnded_ = true;
            if (m.length == 0 && rest.empty()) return false;
            if (m.needsMore) continue;  // scan again knowing that nothing follows
        }
        // The match must be copied before the erase below, since rest points into buffer_.
        match = rest.substr(0, m.length);
        scanned_ += m.length;
        // Matched text is dropped now and then, not at every match.
        if (scanned_ > 8192) {
            buffer_.erase(0, scanned_);
            scanned_ = 0;
        }
        ends = m.ends;
        return true;
    }
}

bool EOSDetectorBase::NextToken(Token& token, bool& endsSentence) {
    endsSentence = false;
    for (;;) {
        while (!queue_.empty() && queue_.front().first <= charsDelivered_) {
            const Token front = queue_.front().second;
            queue_.pop_front();
            // An end with no text before it is dropped, whether it came from the source or from
            // the scanner, so blank stretches make no empty sentences.
            if (KindOf(front) != kEndOfSentence) {
                token = front;
                return true;
            }
            if (hasContent_) {
                token = front;
                endsSentence = true;
                return true;
            }
        }
        if (ready_.empty()) {
            std::u16string match;
            bool ends = false;
            if (ScanNext(match, ends)) {
                for (char16_t c : match) {
                    const Token word = counter_->NewToken(kWord);
                    textStore_->Store(word, &c, 1);
                    ready_.push_back(word);
                }
                if (ends)
                    queue_.emplace_back(charsDelivered_ + EndIndexInMatch(match),
                                        counter_->NewToken(kEndOfSentence));
                continue;
            }
            if (queue_.empty()) {
                // Text left open at the end of the input is closed first; the EOF token follows on
                // the next ReadSentence.
                if (hasContent_) {
                    token = counter_->NewToken(kEndOfSentence);
                    endsSentence = true;
                    return true;
                }
                token = counter_->NewToken(kEOF);
                return false;
            }
            // What is queued is due: nothing more will be delivered before it.
            charsDelivered_ = std::max(charsDelivered_, queue_.front().first);
            continue;
        }
        token = ready_.front();
        ready_.pop_front();
        std::u16string_view text;
        // Counts the same units as charsFed_, which is what makes the queued offsets comparable.
        if (textStore_->FindView(token, &text)) charsDelivered_ += text.size();
        return true;
    }
}

std::vector<Token> EOSDetectorBase::ReadSentence() {
    // NextToken reads this flag but does not change it. Without the reset, the end of the input
    // would give EndOfSentence again and again and never EOF.
    hasContent_ = false;
    std::vector<Token> sentence;
    for (;;) {
        Token token = 0;
        bool ends = false;
        const bool more = NextToken(token, ends);
        sentence.push_back(token);
        // Only words are text: markup and what stands for written text are not.
        if (!hasContent_ && KindOf(token) == kWord && !(keepWhole_ && keepWhole_(token))) {
            std::u16string_view text;
            if (textStore_->FindView(token, &text))
                for (char16_t c : text)
                    if (!IsWhiteSpace(c)) hasContent_ = true;
        } else if (ends) {
            break;
        }
        if (!more) break;
    }
    return sentence;
}

// ---- JSentenceEnder

std::unique_ptr<EOSDetectorBase> JSentenceEnder::CreateDetector() {
    return std::make_unique<EOSDetector>(source_, counter_, store_);
}

std::unique_ptr<EOSDetectorBase> JSentenceEnderNoEndAtNewlines::CreateDetector() {
    return std::make_unique<EOSDetectorNoEndAtNewlines>(source_, counter_, store_);
}

Token JSentenceEnder::GetNextToken() {
    // ReadSentence returns at least one token, so the loop ends. The detector is made on the first
    // call, and SetKeepWhole has no effect on it after that.
    while (sentence_.empty()) {
        if (!detector_) {
            detector_ = CreateDetector();
            detector_->SetKeepWhole(keepWhole_);
        }
        for (Token token : detector_->ReadSentence()) sentence_.push_back(token);
    }
    const Token token = sentence_.front();
    sentence_.pop_front();
    return token;
}

// ---- Searches

std::vector<Token> NextSentenceTokens(Producer* source, std::uint64_t startOffset,
                                      TokenIdCounter* counter, TokenTextStore* textStore) {
    source->SetTokenIdCounter(counter);
    source->SetTokenTextStore(textStore);
    // Whole tokens are skipped, so the offset is met exactly only if each holds one character.
    // Running out before the offset gives an empty list; running out right at it gives the EOF
    // token alone.
    for (std::uint64_t skipped = 0; skipped < startOffset;) {
        const Token token = source->GetNextToken();
        if (KindOf(token) == kEOF) return {};
        std::u16string_view text;
        if (textStore->FindView(token, &text)) skipped += text.size();
    }
    // The detector may read beyond the sentence, and what it read ahead is lost with it, so the
    // source cannot simply be read on from the sentence's end.
    EOSDetector detector(source, counter, textStore);
    return detector.ReadSentence();
}

std::u16string NextSentenceText(Producer* source, std::uint64_t startOffset,
                                TokenIdCounter* counter, TokenTextStore* textStore) {
    std::u16string text;
    for (Token token : NextSentenceTokens(source, startOffset, counter, textStore)) {
        std::u16string_view piece;
        if (textStore->FindView(token, &piece)) text += piece;
    }
    return text;
}

}  // namespace je
