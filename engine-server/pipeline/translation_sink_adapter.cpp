/*
 * Pulls tokens through the chain, gathers them up to each end of sentence and hands the sentence
 * to the client's sink. A plain sink gets text; a fancy one also gets the word alignment, laid out
 * first in the chain's own offsets and then moved to offsets in the client's text. Those offsets
 * build on the running total that ConsumeSource advances, so it has to be called once for each
 * sentence, in order. The policies class supplies what varies: locking, post-edit rules, the
 * pre-edit record and the dictionary numbers the client sees.
 */
#include "engine-server/pipeline/translation_sink_adapter.h"

#include <algorithm>
#include <limits>
#include <map>

#include "ej-engine/dictionary/tma_search.h"
#include "engine-server/frame/engine_exceptions.h"
#include "engine-server/frame/engine_lock.h"
#include "engine-server/pipeline/basic_translator.h"
#include "engine-server/pipeline/compound_token_database.h"
#include "engine-server/pipeline/pre_edit_producer.h"
#include "engine-server/pipeline/token_text_store.h"
#include "engine-server/pipeline/translation_source_adapter.h"
#include "engine-server/pipeline/word_arrays.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult_error.h"
#include "platform/win32/sync.h"

namespace {

// Reported for a word whose dictionary has no number in the client's list, and for an edited
// sentence as a whole.
constexpr std::int32_t kUnlistedDictionary = 99999;
constexpr std::int32_t kExampleMatch = 65001;
// Base of a target part of speech: 1 is added for pre-edit and 2 for post-edit. A pre-edited
// sentence thus also gives 65001, but on the target side, where kExampleMatch is a source value.
constexpr std::int32_t kCollapsedSentence = 65000;

bool IsMarkupKind(unsigned kind) {
    return kind == kStartTag || kind == kEndTag || kind == kCharRef;
}
// Both bounds belong to the range: 1000 and 4999 are archives, 999 and 5000 are not.
bool IsArchiveId(std::uint16_t id) { return id >= 1000 && id <= 4999; }

// A higher code means a weaker match: 85 gives 65103, 84 gives 65104, 69 gives 65105 and 59 gives
// 65106.
std::int32_t SimilarityBand(int similarity) {
    if (similarity >= 85) return 65103;
    if (similarity >= 70) return 65104;
    if (similarity >= 60) return 65105;
    return 65106;
}

// Offsets of a text after each LF has become lineEnd.
class LineEndShift {
  public:
    // The line end must have at least one character, as the unsigned subtraction would wrap for an
    // empty one. With a single character extra_ is 0 and offsets stay as they are.
    LineEndShift(std::u16string_view text, std::size_t lineEndLength) : extra_(lineEndLength - 1) {
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == u'\n') lineFeeds_.push_back(static_cast<std::uint32_t>(i));
    }
    // Counts the line feeds strictly before the offset, so a line feed keeps its own start and
    // only what follows moves. In "a\nb" with CR LF, offset 1 stays 1 and offset 2 becomes 3.
    std::uint32_t operator()(std::uint32_t offset) const {
        const auto before =
            std::lower_bound(lineFeeds_.begin(), lineFeeds_.end(), offset) - lineFeeds_.begin();
        return offset + static_cast<std::uint32_t>(before * extra_);
    }

  private:
    std::size_t extra_;
    // Ascending, as the text is scanned from the front; the binary search relies on it.
    std::vector<std::uint32_t> lineFeeds_;
};

}  // namespace

// ---- EJSinkConsumerPolicies

EJSinkConsumerPolicies::EJSinkConsumerPolicies(const ChainPreferences& preferences,
                                               BasicTranslator* chain, const PreEditRecord* preEdit)
    : chain_(chain), preEdit_(preEdit), clientIds_(preferences.clientDictionaryIds) {
    if (!preferences.postEditFile.empty()) postEdit_.PPED_LoadEntries(preferences.postEditFile);
}

// Configure and the pull run under one hold of the engine lock, so no other holder can get in
// between the chain's settings and the token made with them. The guard also lets go when the pull
// throws, as it does on a cancel.
Token EJSinkConsumerPolicies::PullToken(const std::function<Token()>& pull) {
    std::lock_guard guard(EngineLock());
    if (chain_) chain_->Configure();
    return pull();
}

bool EJSinkConsumerPolicies::PostEditSegment(const std::u16string& segment,
                                             std::u16string* edited) const {
    return postEdit_.ApplyEntriesToSource(segment, edited);
}

// A true result doubles as the sign that pre-edit changed this sentence; the callers then count
// the length of the unedited text instead of the chain's.
bool EJSinkConsumerPolicies::UneditedSource(Token end, std::u16string* unedited) const {
    return preEdit_ && preEdit_->Get(end, unedited);
}

// Replaces the earlier list. Empty handles are skipped, so the list may be shorter than the one
// given.
void EJSinkConsumerPolicies::SetArchives(const TBEArchiveList& archives) {
    archiveNumbers_.clear();
    for (const TBEArchiveHandle& archive : archives)
        if (archive.rep()) archiveNumbers_.push_back(archive.rep()->Number());
}

// Expects *dictionaryId to hold the record's own number already, since one path leaves it as it
// is. For an archive's word the part of speech is replaced whichever way the dictionary is
// numbered.
void EJSinkConsumerPolicies::NumberWord(const AlignmentRecord& record, Token end,
                                        std::int32_t* dictionaryId,
                                        std::int32_t* sourcePartOfSpeech) const {
    if (IsArchiveId(record.dictionaryId)) *sourcePartOfSpeech = ExampleMatchPartOfSpeech(end);
    // A map from the client settles the number alone: what it doesn't list becomes 99999, archives
    // included.
    if (clientIds_) {
        const auto known = clientIds_->find(record.dictionaryId);
        *dictionaryId = known != clientIds_->end() ? known->second : 99999;
        return;
    }
    // An archive of this request goes out under its own number; other ids are mapped through the
    // dictionary list.
    const bool listedArchive = std::find(archiveNumbers_.begin(), archiveNumbers_.end(),
                                         record.dictionaryId) != archiveNumbers_.end();
    if (!listedArchive)
        *dictionaryId = MapAlignmentDictionaryId(dictionaries_, record.dictionaryId);
}

// What an example archive's word reports as its part of speech: the similarity band of a
// relaxed or similar match, else that the example matched.
std::int32_t EJSinkConsumerPolicies::ExampleMatchPartOfSpeech(Token end) const {
    ExampleMatch match;
    if (exampleMatches_) {
        // Matches are kept by the serial of the token that ends the sentence. Without an entry the
        // default ExampleMatch decides.
        const auto m = exampleMatches_->find(SerialOf(end));
        if (m != exampleMatches_->end()) match = m->second;
    }
    return match.kind == ej::TMASearch::kRelaxedOrSimilar ? SimilarityBand(match.similarity)
                                                          : kExampleMatch;
}

// ---- TerminalConsumerFromITranslationSink

TerminalConsumerFromITranslationSink::TerminalConsumerFromITranslationSink(
    IUnknown* sink, ProducerFromITranslationSource* sourceAdapter, IUnknown* progress,
    SinkConsumerPolicies* policies)
    : sourceAdapter_(sourceAdapter), policies_(policies ? policies : &defaultPolicies_) {
    // Whether the object answers the fancy interface decides the path for each sentence later on.
    // Having neither interface is not an error yet; it becomes one when the first sentence is
    // written.
    if (sink) {
        ComPtr<IUnknown> object(sink);
        sink_ = object.As<ITranslationSink>();
        fancySink_ = object.As<IFancyTranslationSink>();
    }
    if (progress) {
        progress_ = ComPtr<IUnknown>(progress).As<ISimpleTranslationProgress>();
        float seconds = 0;
        // The test is written as a negation so that NaN is refused along with negative values.
        // Otherwise seconds become milliseconds, 0.5 giving 500, capped before the cast because a
        // double too large for 32 bits has no defined result there.
        if (progress_ &&
            (FAILED(progress_->get_NotificationFrequency(&seconds)) || !(seconds >= 0)))
            progress_.reset();
        else
            intervalMs_ =
                static_cast<std::uint32_t>(std::min<double>(seconds * 1000.0, 0xFFFFFFFFu));
    }
}

// One call works through the whole text: it returns false at the end of the file and otherwise
// leaves by an exception, never with true.
bool TerminalConsumerFromITranslationSink::ProcessNext() {
    std::vector<Token> tokens;
    tokens.reserve(100);
    while (!cancel_) {
        const Token t = policies_->PullToken([this] {
            // Asked again here because the policy may have waited for the engine lock since the
            // loop's own check.
            if (cancel_) throw UserCanceledException();
            return source_->GetNextToken();
        });
        tokens.push_back(t);
        if (KindOf(t) == kEOF) {
            // What has gathered since the last sentence goes out as plain text, without alignment.
            WriteTrailingText(tokens);
            return false;
        }
        if (KindOf(t) == kEndOfSentence) {
            WriteSentenceTokens(tokens);
            // The next sentence starts with an empty list; tokens.back() is then its end token
            // again when it is written.
            tokens.clear();
        }
    }
    throw UserCanceledException();
}

// A token made from character references is written as its parts, in their order. A token whose
// text isn't found in the store adds nothing instead of failing.
std::u16string TerminalConsumerFromITranslationSink::TextOf(Token token) const {
    std::vector<Token> parts;
    if (characterReferences_ && characterReferences_->GetParts(token, &parts)) {
        std::u16string written;
        std::u16string_view part;
        for (Token t : parts)
            if (store_ && store_->FindView(t, &part)) written += part;
        return written;
    }
    std::u16string_view text;
    if (store_ && store_->FindView(token, &text)) return std::u16string(text);
    return {};
}

// Puts the parts in the place of each kNoTranslate token, one level deep. Such a token without
// known parts stays in the list, and other tokens keep their order.
std::vector<Token> TerminalConsumerFromITranslationSink::ExpandNoTranslate(
    const std::vector<Token>& tokens) const {
    std::vector<Token> out;
    std::vector<Token> parts;
    for (Token t : tokens) {
        if (KindOf(t) == kNoTranslate && noTranslate_ && noTranslate_->GetParts(t, &parts))
            out.insert(out.end(), parts.begin(), parts.end());
        else
            out.push_back(t);
    }
    return out;
}

// Touches *text only when a rule applied, so the caller can pass the unedited text and use it
// either way.
bool TerminalConsumerFromITranslationSink::ApplyPostEdit(const std::vector<Token>& output,
                                                         std::u16string* text) const {
    if (!policies_->HasPostEdit()) return false;
    std::u16string result;
    std::u16string segment;
    bool changed = false;
    // Closes the run of text gathered so far and adds it, edited or as it was. An empty run, as
    // between two adjacent tags, is not offered to the rules.
    auto flush = [&] {
        std::u16string edited;
        if (!segment.empty() && policies_->PostEditSegment(segment, &edited)) {
            changed = true;
            result += edited;
        } else {
            result += segment;
        }
        segment.clear();
    };
    for (Token t : output) {
        // Tags and character references pass unedited and end the run, so a rule can neither
        // change them nor match across them.
        if (IsMarkupKind(KindOf(t))) {
            flush();
            result += TextOf(t);
        } else {
            segment += TextOf(t);
        }
    }
    // The text after the last tag has no tag to close it.
    flush();
    if (changed) *text = std::move(result);
    return changed;
}

// Moves the running total past this sentence and rewrites the spans in place, from offsets in the
// converted sentence to offsets in the client's. Take a CR LF text whose second sentence starts at
// 15 with two line breaks: the word after them moves from 2 to 4, as client(17) is 19 and the base
// 15.
std::uint32_t TerminalConsumerFromITranslationSink::ConsumeSource(std::size_t sourceLength,
                                                                  std::vector<Span*> spans) {
    const std::uint64_t base = convertedConsumed_;
    convertedConsumed_ += sourceLength;
    auto client = [&](std::uint64_t converted) {
        return sourceAdapter_ ? sourceAdapter_->ClientOffset(converted) : converted;
    };
    // Results are relative to the sentence's start in the client's text, not to the whole text.
    const std::uint64_t clientBase = client(base);
    for (Span* span : spans) {
        // Both ends are mapped, not the start alone, so a span that holds a line break grows by
        // the character the conversion took out.
        const std::uint64_t start = client(base + span->start) - clientBase;
        const std::uint64_t end = client(base + span->start + span->length) - clientBase;
        span->start = static_cast<std::uint32_t>(start);
        span->length = static_cast<std::uint32_t>(end - start);
    }
    // The client length includes line ends in full, so these results add up over the sentences.
    return static_cast<std::uint32_t>(client(base + sourceLength) - clientBase);
}

void TerminalConsumerFromITranslationSink::WriteTrailingText(const std::vector<Token>& tokens) {
    // What follows the last sentence (its line breaks, blank lines and blanks) is the client's
    // text too. A fancy sink counts what each sentence consumed and gets sentences only.
    if (fancySink_ || !sink_) return;
    std::u16string text;
    for (Token t : ExpandNoTranslate(tokens)) text += TextOf(t);
    // The end-of-file token alone may leave nothing to write; the sink isn't called for that.
    if (text.empty()) return;
    const std::u16string_view lineEnd = sourceAdapter_ ? sourceAdapter_->ClientLineEnd() : u"\n";
    BStr data(lineEnd == u"\n" ? text : ExpandLineFeeds(text, nullptr, lineEnd));
    check_hr(sink_->WriteCharacters(data.get()));
}

// The last token must be the end of the sentence: the sentence database and the pre-edit record
// are both looked up by it.
void TerminalConsumerFromITranslationSink::WriteSentenceTokens(const std::vector<Token>& tokens) {
    if (fancySink_) {
        WriteFancySentence(tokens);
    } else {
        if (!sink_) throw HResultError(E_NOINTERFACE);
        const std::vector<Token> out = ExpandNoTranslate(tokens);
        std::u16string text;
        for (Token t : out) text += TextOf(t);
        // Only a plain sink gets here, so the new text can simply replace the old; there is no
        // alignment to keep in step.
        ApplyPostEdit(out, &text);
        std::u16string source;
        std::vector<Token> parts;
        if (sentences_ && sentences_->GetParts(tokens.back(), &parts))
            for (Token t : ExpandNoTranslate(parts)) source += TextOf(t);
        std::u16string unedited;
        // Called for the running total alone, with no spans and the result unused. After pre-edit
        // the unedited length counts, or the offsets of later sentences would drift by what the
        // rules added or removed.
        ConsumeSource(
            policies_->UneditedSource(tokens.back(), &unedited) ? unedited.size() : source.size(),
            {});
        // Line breaks go back to the client as its text wrote them (CR LF, CR or LF).
        const std::u16string_view lineEnd =
            sourceAdapter_ ? sourceAdapter_->ClientLineEnd() : u"\n";
        BStr data(lineEnd == u"\n" ? text : ExpandLineFeeds(text, nullptr, lineEnd));
        check_hr(sink_->WriteCharacters(data.get()));
    }
    NoteProgress();
}

void TerminalConsumerFromITranslationSink::NoteProgress() {
    // Brought up to date even when nobody listens. The count is what the source has produced,
    // mapped to client characters, and not the total that ConsumeSource keeps.
    if (sourceAdapter_)
        reported_ = clientOffsetBase_ +
                    sourceAdapter_->ClientOffset(sourceAdapter_->GetCharactersProduced());
    if (!progress_) return;
    const std::uint32_t now = GetTickCount();
    // The first note is never held back. The unsigned difference stays right when the tick count
    // wraps: from 0xFFFFFFF0 to 0x10 it gives 32.
    if (notifiedOnce_ && now - lastTick_ < intervalMs_) return;
    lastTick_ = now;
    notifiedOnce_ = true;
    HRESULT hr = E_FAIL;
    // Exceptions from the client end here and leave hr at E_FAIL, so they are treated like a
    // failed call.
    try {
        hr = progress_->NoteBytesProcessed(
            static_cast<LONG>(std::min<std::uint64_t>(reported_, 0x7FFFFFFF)));
    } catch (...) {
    }
    // A client that cannot hear progress does not stop the translation.
    if (FAILED(hr)) progress_.reset();
}

// One entry of the word alignment the client gets.
struct TerminalConsumerFromITranslationSink::Word {
    // Both spans begin as offsets in the chain's LF text and are moved to the client's just before
    // writing.
    Span source;
    Span target;
    std::int32_t dictionaryId;
    std::int32_t dictionaryWordLength;
    std::int32_t sourcePartOfSpeech;
    std::int32_t targetPartOfSpeech;
};

// The order matters. The alignment is read off the layout before post-edit, which replaces
// output.text but leaves the spans describing the old one.
void TerminalConsumerFromITranslationSink::WriteFancySentence(const std::vector<Token>& tokens) {
    const Token end = tokens.back();
    const std::vector<Token> out = ExpandNoTranslate(tokens);
    LaidOutText output = LayOutOutput(out);
    const LaidOutText source = LayOutSource(end);
    std::vector<Word> words = AlignedWords(end, source, output);
    const bool postEdited = ApplyPostEdit(out, &output.text);
    std::u16string unedited;
    const bool preEdited = policies_->UneditedSource(end, &unedited);

    const std::u16string_view lineEnd = sourceAdapter_ ? sourceAdapter_->ClientLineEnd() : u"\n";
    // Built after post-edit, so it counts the line feeds of the text that is really sent.
    const LineEndShift shift(output.text, lineEnd.size());
    std::uint32_t consumed = 0;
    if (preEdited || postEdited) {
        // The edited texts no longer match the alignment: the sentence is one entry.
        consumed = ConsumeSource(preEdited ? unedited.size() : source.text.size(), {});
        // The consumed length is in client characters already, while the target length still has
        // to grow by its line ends.
        const Word whole = WholeSentenceWord(words, consumed,
                                             shift(static_cast<std::uint32_t>(output.text.size())),
                                             preEdited, postEdited);
        words.assign(1, whole);
    } else {
        // Holds pointers into words, which must not grow until ConsumeSource has written through
        // them.
        std::vector<Span*> spans;
        for (Word& w : words) {
            spans.push_back(&w.source);
            const std::uint32_t start = shift(w.target.start);
            // The end is shifted on its own and the start taken off again, so a target with a line
            // break inside gets longer. The right side still reads the unshifted start.
            w.target = {start, shift(w.target.start + w.target.length) - start};
        }
        consumed = ConsumeSource(source.text.size(), spans);
    }
    WriteWords(words, consumed, ExpandLineFeeds(output.text, nullptr, lineEnd));
}

// The output text of the tokens, "NoTranslate" tokens already expanded.
TerminalConsumerFromITranslationSink::LaidOutText
TerminalConsumerFromITranslationSink::LayOutOutput(const std::vector<Token>& output) const {
    // Spans are kept by token serial, so the parts of an expanded token have places here but the
    // token itself has none.
    LaidOutText laidOut;
    for (Token t : output) {
        const std::u16string text = TextOf(t);
        laidOut.spans[SerialOf(t)] = {static_cast<std::uint32_t>(laidOut.text.size()),
                                      static_cast<std::uint32_t>(text.size())};
        laidOut.text += text;
    }
    return laidOut;
}

// The source text of the sentence that ends with `end`, "NoTranslate" tokens written as their
// parts but placed as one.
TerminalConsumerFromITranslationSink::LaidOutText
TerminalConsumerFromITranslationSink::LayOutSource(Token end) const {
    LaidOutText laidOut;
    std::vector<Token> parts;
    std::vector<Token> inner;
    // With no database or no entry the parts stay empty, and the sentence counts as zero source
    // characters unless pre-edit kept its text.
    if (sentences_) sentences_->GetParts(end, &parts);
    for (Token t : parts) {
        std::u16string text;
        if (noTranslate_ && noTranslate_->GetParts(t, &inner))
            for (Token p : inner) text += TextOf(p);
        else
            text = TextOf(t);
        // One span under the outer token's serial covers all its inner text, so an alignment
        // record that names that token finds the whole of it.
        laidOut.spans[SerialOf(t)] = {static_cast<std::uint32_t>(laidOut.text.size()),
                                      static_cast<std::uint32_t>(text.size())};
        laidOut.text += text;
    }
    return laidOut;
}

// The sentence's alignment records as words in converted offsets, with the dictionary numbers
// the client knows.
std::vector<TerminalConsumerFromITranslationSink::Word>
TerminalConsumerFromITranslationSink::AlignedWords(Token end, const LaidOutText& source,
                                                   const LaidOutText& output) const {
    std::vector<Word> words;
    // Without alignment the sentence is still written, with empty word arrays.
    if (!alignments_) return words;
    const auto alignment = alignments_->find(SerialOf(end));
    if (alignment == alignments_->end()) return words;
    // Smallest range that covers the tokens found, gaps included: spans at 4 with length 3 and at
    // 8 with length 4 give start 4, length 8. Tokens without a span are passed over; if none has
    // one, from stays above to and the result is an empty span.
    auto unite = [](const std::map<std::uint32_t, Span>& spans, const std::vector<Token>& of) {
        std::uint32_t from = std::numeric_limits<std::uint32_t>::max(), to = 0;
        for (Token t : of) {
            const auto it = spans.find(SerialOf(t));
            if (it == spans.end()) continue;
            from = std::min(from, it->second.start);
            to = std::max(to, it->second.start + it->second.length);
        }
        return from > to ? Span{} : Span{from, to - from};
    };
    for (const AlignmentRecord& r : alignment->second) {
        Word w{unite(source.spans, r.sourceTokens),
               unite(output.spans, r.targetTokens),
               r.dictionaryId,
               static_cast<std::int32_t>(r.dictionaryWordLength & 0xFFFF),
               static_cast<std::int32_t>(r.sourcePartOfSpeech),
               r.targetPartOfSpeech};
        // Comes after the word is filled from the record, as NumberWord may leave either value as
        // it finds it.
        policies_->NumberWord(r, end, &w.dictionaryId, &w.sourcePartOfSpeech);
        words.push_back(w);
    }
    return words;
}

// The one entry of an edited sentence; an example that gave the whole sentence keeps its
// archive and match.
TerminalConsumerFromITranslationSink::Word TerminalConsumerFromITranslationSink::WholeSentenceWord(
    const std::vector<Word>& aligned, std::uint32_t sourceLength, std::uint32_t targetLength,
    bool preEdited, bool postEdited) {
    // Covers both texts from their first character. With both edits the target part of speech is
    // 65003, with post-edit alone 65002.
    Word whole{{0, sourceLength},
               {0, targetLength},
               kUnlistedDictionary,
               0,
               0,
               kCollapsedSentence + (preEdited ? 1 : 0) + (postEdited ? 2 : 0)};
    // Values from 65001 up are what NumberWord gives to archive words, exact matches and
    // similarity bands alike. More than one entry means no single example gave the sentence, so
    // the defaults stand.
    if (aligned.size() == 1 && aligned[0].sourcePartOfSpeech >= kExampleMatch) {
        whole.sourcePartOfSpeech = aligned[0].sourcePartOfSpeech;
        whole.dictionaryId = aligned[0].dictionaryId;
    }
    return whole;
}

// Turns the words into ten parallel arrays in which index i describes the same word throughout.
void TerminalConsumerFromITranslationSink::WriteWords(const std::vector<Word>& words,
                                                      std::uint32_t consumed,
                                                      const std::u16string& text) {
    std::vector<std::int32_t> ids, lengths, sourceStarts, sourceLengths, sourcePOS, sourceEntries,
        targetStarts, targetLengths, targetPOS, targetEntries;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const Word& w = words[i];
        ids.push_back(w.dictionaryId);
        lengths.push_back(w.dictionaryWordLength);
        sourceStarts.push_back(static_cast<std::int32_t>(w.source.start));
        sourceLengths.push_back(static_cast<std::int32_t>(w.source.length));
        sourcePOS.push_back(w.sourcePartOfSpeech);
        // Source and target entry carry the same index, which pairs them one to one.
        sourceEntries.push_back(static_cast<std::int32_t>(i));
        targetStarts.push_back(static_cast<std::int32_t>(w.target.start));
        targetLengths.push_back(static_cast<std::int32_t>(w.target.length));
        targetPOS.push_back(w.targetPartOfSpeech);
        targetEntries.push_back(static_cast<std::int32_t>(i));
    }
    BStr data(text);
    // A failure the sink returns is raised here and ends the run, unlike one from the progress
    // object.
    check_hr(fancySink_->WriteSentence(
        MakeIntArray(ids), MakeIntArray(lengths), MakeIntArray(sourceStarts),
        MakeIntArray(sourceLengths), MakeIntArray(sourcePOS), MakeIntArray(sourceEntries),
        MakeIntArray(targetStarts), MakeIntArray(targetLengths), MakeIntArray(targetPOS),
        MakeIntArray(targetEntries), static_cast<LONG>(consumed), data.get()));
}
