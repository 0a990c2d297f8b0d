/*
 * Cuts the next Japanese sentence from a character stream or from a document's tokens, with the
 * engine deciding where it ends. Both ways meet in ReadPlainSentence, which collects a window and
 * keeps as many of its characters as the engine's answer has. For plain text the stream is marked
 * before the window is read and then set back to the mark plus the sentence, so the rest is read
 * again. For tokens, the text of a unit goes through the same cut, and the tokens behind it wait
 * in the caller's pending list.
 */
#include "je-server/chains/sentence_lexer.h"

#include <algorithm>

#include "engine-server/pipeline/token_classes.h"
#include "engine-server/pipeline/token_text_store.h"
#include "framework/translation_engine_interfaces.h"
#include "je-server/chains/document_input_settings.h"
#include "je-server/engine/halvorn_engine_wrapper.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/com/variant.h"

namespace {

// Consumed text kept before the mark, and what is dropped at once beyond it.
constexpr std::size_t kKeptBeforeMark = 4000;
// Must not exceed kKeptBeforeMark: Mark subtracts it from positions known only to be larger than
// that.
constexpr std::size_t kDroppedAtOnce = 2000;

}  // namespace

// ---- InputCharStream

std::optional<char16_t> SentenceLexer::InputCharStream::ReadChar() {
    // An empty buffer end triggers one Fill. If that adds nothing, the text counts as finished,
    // though a later call asks again.
    if (position_ == buffer_.size()) Fill(buffer_);
    if (position_ == buffer_.size()) return std::nullopt;
    const char16_t c = buffer_[position_++];
    // Counts what is handed out, so characters read again after Advance count twice.
    ++charsRead_;
    return c == u'\0' ? u' ' : c;
}

// Only text before the mark is dropped, and both positions move with it: a mark at 4500 becomes
// 2500 and still names the same character.
void SentenceLexer::InputCharStream::Mark() {
    mark_ = position_;
    if (mark_ > kKeptBeforeMark) {
        buffer_.erase(0, kDroppedAtOnce);
        mark_ -= kDroppedAtOnce;
        position_ -= kDroppedAtOnce;
    }
}

// Usually moves back: after a window of 4096 characters and a sentence of 6, the next read starts
// 6 behind the mark and sees the other 4090 again.
void SentenceLexer::InputCharStream::Advance(std::size_t n) {
    // A position beyond what was read would skip text that was never looked at.
    position_ = std::min(mark_ + n, buffer_.size());
}

// Hands the whole text over once; the later, empty fills signal the end.
void SentenceLexer::InputCharStreamFromString::Fill(std::u16string& buffer) {
    buffer += text_;
    text_.clear();
}

SentenceLexer::InputCharStreamFromDispatch::InputCharStreamFromDispatch(IUnknown* source)
    : source_(source) {
    if (!source) throw HResultError(E_INVALIDARG);
}

void SentenceLexer::InputCharStreamFromDispatch::Fill(std::u16string& buffer) {
    BStr text;
    // Asked first, so a source that offers both interfaces is read sentence by sentence.
    if (auto sentences = source_.As<IPOSSettingTranslationSource>()) {
        Variant starts, lengths, names;  // the fixed parts of speech mean nothing here
        HRESULT hr = sentences->ReadSentence(text.put(), &starts, &lengths, &names);
        if (FAILED(hr)) throw HResultError(hr);
    } else if (auto plain = source_.As<ITranslationSource>()) {
        HRESULT hr = plain->ReadCharacters(text.put());
        if (FAILED(hr)) throw HResultError(hr);
    } else {
        throw HResultError(E_NOINTERFACE);
    }
    // An empty read leaves the buffer as it was, which ReadChar takes for the end of the text.
    buffer += bstr_view(text.get());
}

// ---- SentenceLexer

SentenceLexer::SentenceLexer(IUnknown* preferences, IUnknown* errorInterface)
    : preferences_(preferences), errorInterface_(errorInterface) {}

// A text shorter than n is no error: the loop stops at its end, and the first sentence read then
// throws EOFException. Skipped characters are not added to charactersConsumed_.
std::unique_ptr<SentenceLexer::InputCharStream> SentenceLexer::OpenSource(IUnknown* source,
                                                                          std::size_t n) {
    auto stream = std::make_unique<InputCharStreamFromDispatch>(source);
    for (std::size_t i = 0; i < n && stream->ReadChar(); ++i) {
    }
    return stream;
}

std::u16string SentenceLexer::ReadNextSentence(InputCharStream& stream) {
    // Must come before the window is read, because Advance counts from here.
    stream.Mark();
    const DocumentInputSettings settings = ReadDocumentInputSettings(preferences_.get());
    // Marked-up text is cut by the document chain's own sentence stage.
    if (settings.IsDocument()) throw HResultError(E_NOTIMPL);
    std::u16string sentence = ReadPlainSentence(stream);
    stream.Advance(sentence.size());
    return sentence;
}

// Leaves the stream behind the whole window, not behind the sentence; a caller that reads on must
// call Advance itself.
std::u16string SentenceLexer::ReadPlainSentence(InputCharStream& stream) {
    std::u16string window;
    // 4: the window ends with a blank line (CR LF CR LF).
    int state = 0;
    while (window.size() < kWindowCharacters && state != 4) {
        const std::optional<char16_t> c = stream.ReadChar();
        if (!c) break;
        window += *c;
        // The state is the number of characters of CR LF CR LF matched so far. A mismatch goes
        // back to 0 even on a CR, so CR CR LF CR LF ends in state 2 and the window goes on. Bare
        // line feeds never close a window.
        switch (state) {
            case 0:
                state = *c == u'\r' ? 1 : 0;
                break;
            case 1:
                state = *c == u'\n' ? 2 : 0;
                break;
            case 2:
                state = *c == u'\r' ? 3 : 0;
                break;
            case 3:
                state = *c == u'\n' ? 4 : 0;
                break;
        }
    }
    if (window.empty()) throw EOFException();
    std::u16string sentence;
    {
        // The block gives up the engine access as soon as the cut is known.
        EngineAccess access(preferences_.get());
        sentence = access.Wrapper().GetFirstSentence(window);
    }
    // A cut that names nothing, or more than the window, would stop the reading or lose text.
    // The client's own characters are what is translated.
    if (sentence.empty() || sentence.size() > window.size()) sentence = window;
    sentence = window.substr(0, sentence.size());
    charactersConsumed_ += sentence.size();
    return sentence;
}

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' ||
           c == u'\u3000';
}

// Looks at any token with stored text, whatever its kind, unlike TextLength below.
bool HasNonBlankText(const TokenTextStore* store, Token token) {
    std::u16string_view text;
    if (!store || !store->FindView(token, &text)) return false;
    for (char16_t c : text)
        if (!IsBlank(c)) return true;
    return false;
}

// The length of the token's text when it is text; 0 for markup and the like.
std::size_t TextLength(const TokenTextStore* store, Token token) {
    std::u16string_view text;
    if (!store || !IsTextTokenKind(KindOf(token)) || !store->FindView(token, &text)) return 0;
    return text.size();
}

}  // namespace

std::vector<Token> SentenceLexer::CollectSentenceTokens(Producer* producer,
                                                        std::vector<Token>& pending) {
    const TokenTextStore* store = producer->GetTokenTextStore();
    std::vector<Token> unit;
    std::size_t fromPending = 0;
    bool seenText = false;
    for (;;) {
        const Token token =
            fromPending < pending.size() ? pending[fromPending++] : producer->GetNextToken();
        const unsigned kind = KindOf(token);
        // Ends of sentence before the first non-blank text are dropped, or the unit would close
        // with nothing to cut.
        if (!seenText && kind == kEndOfSentence) continue;
        unit.push_back(token);
        if (HasNonBlankText(store, token)) seenText = true;
        if (kind == kEndOfSentence || kind == kEOF) break;
    }
    // The part of pending this unit did not reach, saved because pending is overwritten below.
    std::vector<Token> rest(pending.begin() + static_cast<std::ptrdiff_t>(fromPending),
                            pending.end());

    std::u16string text;
    for (Token token : unit) {
        std::u16string_view piece;
        if (TextLength(store, token) > 0 && store->FindView(token, &piece)) text += piece;
    }
    std::size_t taken = unit.size();
    if (std::any_of(text.begin(), text.end(), [](char16_t c) { return !IsBlank(c); })) {
        InputCharStreamFromString stream(text);
        // Document reading counts no characters: only plain reading does.
        const std::uint64_t consumed = charactersConsumed_;
        const std::size_t length = ReadPlainSentence(stream).size();
        charactersConsumed_ = consumed;
        std::size_t running = 0;
        // Whole tokens are taken until their text reaches the cut. With token lengths 3 and 4 and
        // a cut at 5, both go into the sentence. Tokens of length 0 before the cut go along; those
        // right after it become pending.
        taken = 0;
        while (taken < unit.size() && running < length) running += TextLength(store, unit[taken++]);
    } else if (unit.empty()) {
        throw EOFException();
    }
    std::vector<Token> sentence(unit.begin(), unit.begin() + static_cast<std::ptrdiff_t>(taken));
    // What is left of this unit stands before the unreached rest, which keeps the document's
    // order.
    pending.assign(unit.begin() + static_cast<std::ptrdiff_t>(taken), unit.end());
    pending.insert(pending.end(), rest.begin(), rest.end());
    return sentence;
}
