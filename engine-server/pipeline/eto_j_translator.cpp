/*
 * Pulls tokens from a source one sentence at a time and hands them out again, translated into
 * Japanese or as they came, through a queue. GetNextToken refills that queue through FillQueue,
 * which reads a sentence and then replays a cached result, translates the sentence whole, cuts an
 * over-long one into pieces or passes it on. A whole translation tries the example archives first,
 * then an analysis session whose parse, generation and emission turn byte offsets into tokens and
 * alignment records. Marked parts of speech, word notes and the learning context live in members
 * between these steps, so ReadSentence has to run before analysis, and notes have to be recorded
 * before the next sentence is read.
 */
#include "engine-server/pipeline/eto_j_translator.h"

#include <algorithm>
#include <optional>

#include "ej-engine/dictionary/tbe_dictionary.h"
#include "ej-engine/dictionary/tma_search.h"
#include "engine-server/pipeline/compound_token_database.h"
#include "engine-server/pipeline/pos_setting_kinds.h"
#include "engine-server/pipeline/sjis_offsets.h"
#include "engine-server/pipeline/token_classes.h"
#include "engine-server/pipeline/token_text_store.h"

namespace {

// Works as a flag bit as well as a code of its own: two settings on one span are merged by OR when
// either is exactly this value, so 0x8000 and 0x0002 become 0x8002.
constexpr std::uint16_t kPOSLiteralCode = 0x8000;
// Speed of the second attempt, which is made only when the configured speed is 0.
constexpr std::int16_t kRetrySpeed = 25;

// These kinds drive the word limit, the test for a sentence without words and the cutting into
// pieces, so a kind added here changes all three.
bool IsWordCountingKind(unsigned kind) {
    return kind == kSeparator || kind == kNumber || kind == kWord || kind == kNumberSequence ||
           kind == kPhoneNumber || kind == kInternetName;
}

// Tokens of other kinds, such as the part-of-speech markers, are dropped while reading and so do
// not come out even when the sentence passes untranslated.
bool KeptInSentence(unsigned kind) {
    return IsTextTokenKind(kind) || kind == kEOF || kind == kEndOfSentence ||
           kind == kIgnoredEndOfSentence || kind == kUserCancel || kind == kNoTranslate ||
           kind == kSkippedSent;
}

// ReadSentence loops until it has kept a token of one of these kinds, so each of them must also be
// accepted by KeptInSentence.
bool EndsSentence(unsigned kind) {
    return kind == kEOF || kind == kEndOfSentence || kind == kSkippedSent;
}

constexpr int kExactSimilarity = 100;
// The token count includes the sentence's end token, so at most seven others fit. The second limit
// stops new entries at 256 sentences but leaves the stored ones usable.
constexpr std::size_t kMarksOnlyTokens = 8;
constexpr std::size_t kMarksOnlyLimit = 256;

// The politeness kind first; the other two only when any formality may stand in.
std::vector<int> ExampleKindsToTry(int first, const ej::TMASearch& search) {
    // The requested kind must stay first: the caller uses the front element for the similarity
    // search and to tell a match of another kind. With both options on, 22 gives 22, 23, 21; any
    // other code outside 21 to 23 gives itself alone.
    std::vector<int> kinds{first};
    if (!search.useSimilarSearch || !search.tryOtherKinds) return kinds;
    switch (first) {
        case 21:
            kinds.insert(kinds.end(), {22, 23});
            break;
        case 22:
            kinds.insert(kinds.end(), {23, 21});
            break;
        case 23:
            kinds.insert(kinds.end(), {22, 21});
            break;
        default:
            break;
    }
    return kinds;
}

// The record's target for the kind or, when any formality may stand in, its first target.
const std::string& ChooseExampleTarget(const ej::TBERecord& record, int kind, bool tryOtherKinds) {
    // The result refers into the record, so the record must outlive its use. It is an empty string
    // when no target qualifies, which callers take as no match.
    const std::string& target = record.TargetOfKind(kind);
    if (!target.empty() || !tryOtherKinds) return target;
    for (const std::string& other : record.targets)
        if (!other.empty()) return other;
    return target;
}

// Looks for Shift-JIS lead bytes. Single-byte half-width katakana (0xA1 to 0xDF) do not count.
// Trail bytes are tested too, but one occurs only after a lead byte that has already decided the
// answer.
bool HasDoubleByteCharacter(std::string_view sjis) {
    return std::any_of(sjis.begin(), sjis.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    });
}

// Saturates instead of wrapping: 70000 becomes 65535, where a plain cast would give 4464.
std::uint16_t Clamp16(std::size_t value) {
    return static_cast<std::uint16_t>(std::min<std::size_t>(value, 0xFFFF));
}

}  // namespace

EtoJTranslator::EtoJTranslator(Producer* source, TokenIdCounter* counter, TokenTextStore* store)
    : Filter(source, counter, store) {}

void EtoJTranslator::SetFlags(bool honourPriority1, bool honourPriority2, bool technical) {
    honourPriority1_ = honourPriority1;
    honourPriority2_ = honourPriority2;
    technical_ = technical;
}

// Relies on FillQueue leaving at least one token behind. An override that returns with the queue
// empty would make front() undefined.
Token EtoJTranslator::GetNextToken() {
    if (queue_.empty()) FillQueue();
    const Token t = queue_.front();
    queue_.pop_front();
    return t;
}

// Gives 0 for a token without stored text or when there is no store, so such tokens do not move
// the character positions summed from it.
std::size_t EtoJTranslator::TextLength(Token token) const {
    std::u16string_view text;
    return store_ && store_->FindView(token, &text) ? text.size() : 0;
}

// Fills the sentence up to and including its end token, so back() is valid afterwards. Both the
// marked parts of speech and the over-limit flag are replaced on each call and describe only the
// sentence just read.
void EtoJTranslator::ReadSentence(std::vector<Token>* sentence, bool* translate, bool* isLong) {
    *translate = true;
    *isLong = false;
    overWordLimit_ = false;
    posSettings_.clear();
    sentence->clear();
    std::uint32_t position = 0;
    // Settings started but not yet ended, used as a stack: an end marker closes the latest start,
    // whatever its kind.
    std::vector<POSSettingRecord> open;
    for (;;) {
        const Token t = source_->GetNextToken();
        const unsigned kind = KindOf(t);
        // A marker claimed by the subclass skips all handling below but is still kept if its kind
        // belongs in a sentence. Unclaimed continuation and ignored-end markers are dropped here,
        // and reading goes on across them.
        if (!IsConsumedMarker(t, position)) {
            if (kind == kContinueSentence || kind == kIgnoredEndOfSentence) continue;
            if (kind == kSeparator) {
                *translate = false;
                // The sentence is now barred from being translated whole, yet reading continues,
                // because the remaining tokens up to its end must still be collected and passed
                // on.
                OnSentenceState(4);
            } else if (IsPOSSettingStartKind(kind)) {
                open.push_back(
                    {POSSettingKindToPOSCode(kind), static_cast<std::uint16_t>(position), 0});
            } else if (IsPOSSettingEndKind(kind)) {
                // An end marker without a start is ignored, and a start that is never ended
                // produces no record.
                if (!open.empty()) {
                    POSSettingRecord record = open.back();
                    open.pop_back();
                    record.end = static_cast<std::uint16_t>(position);
                    // Comparing with the last record is enough for nested markers: the inner pair
                    // closes first, so it is at the back when the outer pair around the same
                    // characters closes.
                    POSSettingRecord* last = posSettings_.empty() ? nullptr : &posSettings_.back();
                    if (last && last->start == record.start && last->end == record.end &&
                        (last->code == kPOSLiteralCode || record.code == kPOSLiteralCode))
                        last->code |= record.code;
                    else
                        posSettings_.push_back(record);
                }
            } else {
                // Only text moves the position, so the settings hold character offsets into the
                // sentence, independent of the markers between the words. A word of 80 characters
                // is still accepted; one of 81 is not.
                const std::size_t length = TextLength(t);
                if (IsTextTokenKind(kind) && kind != kNewline && kind != kSpace && kind != kTab &&
                    length > kLongestWord) {
                    *translate = false;
                    OnSentenceState(3);
                }
                position += static_cast<std::uint32_t>(length);
            }
        }
        if (KeptInSentence(kind)) sentence->push_back(t);
        if (!sentence->empty() && EndsSentence(KindOf(sentence->back()))) break;
    }
    // The count comes after the whole sentence is read: 120 words are still translated in one go,
    // 121 set the flag that lets FillQueue try pieces. An end token alone, or a sentence with no
    // counted word, is passed through.
    const auto words = std::count_if(sentence->begin(), sentence->end(),
                                     [](Token t) { return IsWordCountingKind(KindOf(t)); });
    if (words > kWordLimit) {
        *translate = false;
        overWordLimit_ = true;
        OnSentenceState(2);
    } else if (sentence->size() < 2 || words == 0) {
        *translate = false;
    } else if (words > kLongSentenceLimit) {
        *isLong = true;
    }
}

void EtoJTranslator::FillQueue() {
    if (!queue_.empty()) return;
    std::vector<Token> sentence;
    bool translate = false;
    bool isLong = false;
    ReadSentence(&sentence, &translate, &isLong);
    // Notes left by a cancelled sentence must not be attached to this one.
    notes_.clear();
    std::vector<Token> result;
    std::vector<AlignmentRecord> alignment;
    // An empty key means the sentence may not use the cache, either for lookup or for storing.
    const std::u16string key = translate ? MarksOnlyKey(sentence) : std::u16string();
    const auto known = key.empty() ? marksOnly_.end() : marksOnly_.find(key);
    bool translated = false;
    if (known != marksOnly_.end()) {
        // No session exists on a replay, so the text is emitted as stored, with new tokens and
        // with alignment built against this sentence's own source tokens.
        EmitTokens(&result, &alignment, known->second.japanese, known->second.records, sentence);
        notes_ = known->second.notes;
        translated = true;
    } else if (translate) {
        const std::size_t lostBefore = lostCharacters_;
        const LearningContext learningBefore = learning_;
        // Only EmitGenerated sets this, so a sentence answered by an example match leaves it empty
        // and is not cached.
        lastGenerated_.reset();
        translated = TranslateWithRetry(&result, &alignment, sentence);
        // Kept only when the sentence left nothing behind that a repeat would have to redo.
        if (translated && !key.empty() && lastGenerated_ && lostCharacters_ == lostBefore &&
            learning_ == learningBefore && marksOnly_.size() < kMarksOnlyLimit) {
            // The notes must be copied before RecordWordNotes below empties them.
            lastGenerated_->notes = notes_;
            marksOnly_.emplace(key, std::move(*lastGenerated_));
        }
    } else {
        translated = overWordLimit_ && TranslateInPieces(&result, &alignment, sentence);
    }
    // The cache lasts for one document. The clearing follows the lookup and storing above, so an
    // entry made by the final sentence goes as well.
    if (KindOf(sentence.back()) == kEOF) marksOnly_.clear();
    if (translated) {
        RecordWordNotes(sentence);
        StoreAlignment(sentence.back(), std::move(alignment));
        // The translation starts after the sentence's leading blanks, so these are queued ahead of
        // it, and the original end token closes it. In token detection the result is empty, and
        // only the blanks and the end token come out.
        QueueLeadingWhitespace(sentence);
        queue_.insert(queue_.end(), result.begin(), result.end());
        queue_.push_back(sentence.back());
        return;
    }
    // After a cancelled parse the cancel token replaces the whole sentence, and neither notes nor
    // alignment are recorded.
    if (!result.empty() && KindOf(result.front()) == kUserCancel) {
        queue_.push_back(result.front());
        return;
    }
    RecordWordNotes(sentence);
    // The empty entry marks the sentence as seen but without aligned words.
    if (!tokenDetection_) StoreAlignment(sentence.back(), {});
    queue_.insert(queue_.end(), sentence.begin(), sentence.end());
}

// Tries the example archives, then the core, and with speed 0 the core a second time. False leaves
// the caller to pass the source on; only SilentExitException escapes from the core's attempts.
bool EtoJTranslator::TranslateWithRetry(std::vector<Token>* result,
                                        std::vector<AlignmentRecord>* alignment,
                                        const std::vector<Token>& sentence) {
    // Failures of the archives are not the core's: they reach the caller.
    if (TryExampleMatch(result, alignment, sentence)) return true;
    const bool firstAttempt = settings_.firstAttempt;
    const bool best = settings_.speed == 0;
    if (best) settings_.firstAttempt = false;
    auto secondAttempt = [&] {
        settings_.firstAttempt = firstAttempt;
        settings_.speed = kRetrySpeed;
        // The guard sets the speed back to 0 even when the second attempt throws; otherwise later
        // sentences would run at 25 and lose their own second attempt.
        struct RestoreSpeed {
            EJAnalysisSettings& s;
            ~RestoreSpeed() { s.speed = 0; }
        } restore{settings_};
        // The failed attempt may have left tokens or alignment behind, which would be mixed into
        // this one's output.
        result->clear();
        alignment->clear();
        return TranslateSentence(result, alignment, sentence);
    };
    try {
        try {
            if (TranslateSentence(result, alignment, sentence)) return true;
        } catch (const ej::HitLimitException&) {
            // handled like a failed first attempt
        }
        // With any speed other than 0 there is no second attempt. A hit limit during the second
        // one lands in the outer handler and counts as failure.
        return best && secondAttempt();
    } catch (const SilentExitException&) {
        throw;
    } catch (...) {
        return false;
    }
}

// Pieces lack the end token, so the example search, which asks for one, never matches a piece, and
// each goes to the core.
bool EtoJTranslator::TranslateInPieces(std::vector<Token>* result,
                                       std::vector<AlignmentRecord>* alignment,
                                       const std::vector<Token>& sentence) {
    if (tokenDetection_ || sentence.size() < 2) return false;
    // The sentence's last token (its end) stays the chain's; the pieces are the tokens before it.
    std::vector<std::vector<Token>> pieces(1);
    std::size_t words = 0;
    for (std::size_t i = 0; i + 1 < sentence.size(); ++i) {
        const Token t = sentence[i];
        // The check precedes the push: the 41st counted word since the last cut opens a new piece,
        // so a piece never holds more than 40.
        if (IsWordCountingKind(KindOf(t)) && words == kLongestPiece) {
            pieces.emplace_back();
            words = 0;
        }
        pieces.back().push_back(t);
        if (IsWordCountingKind(KindOf(t))) ++words;
        std::u16string_view text;
        const bool clauseEnd = IsTextTokenKind(KindOf(t)) && store_->FindView(t, &text) &&
                               (text == u"," || text == u";" || text == u":");
        // The mark has already been pushed and so stays at the end of its clause. After six
        // counted words a comma cuts; after fewer the clause runs on, which avoids tiny fragments.
        if (clauseEnd && words >= kShortestPiece) {
            pieces.emplace_back();
            words = 0;
        }
    }
    auto blank = [this](Token t) {
        const unsigned kind = KindOf(t);
        return kind == kNewline || kind == kSpace || kind == kTab ||
               (kind == kWord && IsBlankToken(t, store_));
    };
    bool any = false;
    std::uint32_t pieceOffset = 0;  // characters of the sentence before the piece
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const std::vector<Token>& piece = pieces[p];
        // The notes of a piece are at offsets in the piece; the chain's are in the sentence.
        const std::size_t notesBefore = notes_.size();
        struct PieceNotes {
            std::vector<WordNote>& notes;
            std::size_t from;
            std::uint32_t offset;
            ~PieceNotes() {
                for (std::size_t i = from; i < notes.size(); ++i) notes[i].offset += offset;
            }
        };
        // Takes the offset before the loop below advances it. The shift happens in the destructor,
        // so it covers success, failure and exceptions alike: a note at 3 in a piece that starts
        // at 50 ends up at 53.
        const PieceNotes pieceNotes{notes_, notesBefore, pieceOffset};
        for (Token t : piece) {
            if (IsTextTokenKind(KindOf(t)))
                pieceOffset += static_cast<std::uint32_t>(TextLength(t));
        }
        std::vector<Token> pieceResult;
        std::vector<AlignmentRecord> pieceAlignment;
        const bool hasWords = std::any_of(piece.begin(), piece.end(),
                                          [](Token t) { return IsWordCountingKind(KindOf(t)); });
        // A piece with no blank between its tokens is one run of characters (encoded data, a
        // long identifier), not a clause: it stays as written.
        const auto firstText = std::find_if_not(piece.begin(), piece.end(), blank);
        // Counts from the first non-blank token, so leading blanks do not make a run of characters
        // look like a clause. Blank tokens with no text are ignored.
        const bool hasInnerBlank = std::any_of(
            firstText, piece.end(), [&](Token t) { return blank(t) && TextLength(t) > 0; });
        if (hasWords && hasInnerBlank && TranslateWithRetry(&pieceResult, &pieceAlignment, piece)) {
            any = true;
            // The alignment records need no shift like the notes, because they name tokens rather
            // than offsets.
            result->insert(result->end(), pieceResult.begin(), pieceResult.end());
            alignment->insert(alignment->end(), std::make_move_iterator(pieceAlignment.begin()),
                              std::make_move_iterator(pieceAlignment.end()));
            continue;
        }
        // As written; the sentence's leading blanks are queued apart.
        auto from = piece.begin();
        // Only the first piece drops its leading blanks, since FillQueue queues those itself.
        // Blanks in front of a later piece left as written are part of the output and must stay.
        if (p == 0) from = std::find_if_not(piece.begin(), piece.end(), blank);
        result->insert(result->end(), from, piece.end());
    }
    return any;
}

std::unique_ptr<EJAnalysisSession> EtoJTranslator::NewSession(const ej::Dictionary_EX& dictionary,
                                                              const EJAnalysisSettings& settings) {
    auto session = core_->NewSession(settings, dictionary);
    session->SetFlags(honourPriority1_, honourPriority2_, technical_);
    session->SetLearningContext(learning_);
    return session;
}

bool EtoJTranslator::TranslateSentence(std::vector<Token>* result,
                                       std::vector<AlignmentRecord>* alignment,
                                       const std::vector<Token>& sentence) {
    // Without a core the attempt fails, and the sentence is passed on as it came.
    if (!core_) return false;
    // The lease is declared before the session so that it is released after it; the session is
    // created on the leased dictionary.
    const CompositeDictionaryLease dictionary =
        CompositeDictionaryPool::Lease(composites_, dictionaries_);
    const auto session = NewSession(dictionary.get(), settings_);
    if (!Analyze(*session, sentence)) return false;
    // Detection needs the analysis only, so it succeeds with no tokens emitted and leaves the
    // learning context alone.
    if (tokenDetection_) return true;
    const bool emitted = EmitTranslation(result, alignment, *session, sentence);
    // Taken over even when emission returned false, so the next session, including a second
    // attempt, starts from it. An exception or a failed analysis keeps the previous context.
    learning_ = session->GetLearningContext();
    return emitted;
}

// Every failure becomes false, including one raised while reading; only SilentExitException
// reaches the caller.
bool EtoJTranslator::AnalyzeNextSentence(EJAnalysisSession& session) {
    std::vector<Token> sentence;
    bool translate = false;
    bool isLong = false;
    try {
        ReadSentence(&sentence, &translate, &isLong);
        return translate && Analyze(session, sentence);
    } catch (const SilentExitException&) {
        throw;
    } catch (...) {
        return false;
    }
}

// Loads the sentence, applies the marked parts of speech to it and then asks for the state, in
// that order, so that the state is read with the settings in place. State 1 without lexical tokens
// is accepted with no notes; state 0 needs lexical tokens.
bool EtoJTranslator::Analyze(EJAnalysisSession& session, const std::vector<Token>& sentence) {
    const bool withTokens = !sentence.empty() && KindOf(sentence.back()) == kEndOfSentence;
    session.LoadSentence(*store_, sentence, withTokens, numberingPeriods_);
    // A second attempt at the same sentence loses the same characters again: counted once.
    if (!sentence.empty() && sentence.front() != lostCountedFor_) {
        lostCharacters_ += session.LostCharacters();
        lostCountedFor_ = sentence.front();
    }
    POSSettingRecord conflicting;
    for (const POSSettingRecord& record : posSettings_)
        session.ApplyPOSSetting(record, &conflicting);
    const int state = session.State();
    if ((state == 0 || state == 1) && session.LexicalTokenCount() > 0)
        return CollectWordNotes(session);
    return state == 1;
}

// Fails only on the refusal code. Notes are appended, so a second attempt may add the same ones
// again; RecordWordNotes then writes the same entry twice, without harm.
bool EtoJTranslator::CollectWordNotes(EJAnalysisSession& session) {
    const int code =
        session.CollectWordNotes([this, &session](std::string_view note, std::uint32_t offset) {
            notes_.push_back({session.RestoreSourceCharacters(FromSjis(note)), offset});
        });
    return code != kWordNotesRefuse;
}

int EtoJTranslator::ParseSentence(EJAnalysisSession& session) { return session.Parse(); }

bool EtoJTranslator::EmitTranslation(std::vector<Token>* result,
                                     std::vector<AlignmentRecord>* alignment,
                                     EJAnalysisSession& session,
                                     const std::vector<Token>& sentence) {
    // A hit limit has to pass through, as TranslateWithRetry handles it, and so does a silent
    // exit. Any other exception from parsing or generating is reported as a failed translation.
    try {
        const int code = ParseSentence(session);
        if (IsUsableParse(code)) {
            Generate(result, alignment, session, sentence);
            return true;
        }
        // FillQueue recognises cancellation by this token at the front of an otherwise failed
        // result.
        if (code == kParseCancelled) result->push_back(counter_->NewToken(kUserCancel));
        return false;
    } catch (const ej::HitLimitException&) {
        throw;
    } catch (const SilentExitException&) {
        throw;
    } catch (...) {
        return false;
    }
}

void EtoJTranslator::Generate(std::vector<Token>* result, std::vector<AlignmentRecord>* alignment,
                              EJAnalysisSession& session, const std::vector<Token>& sentence) {
    session.ResetTransferState();
    std::string japanese;
    std::vector<GenerationRecord> records;
    session.GenerateJapanese(&japanese, &records);
    EmitGenerated(result, alignment, japanese, std::move(records), sentence, session);
}

void EtoJTranslator::EmitGenerated(std::vector<Token>* result,
                                   std::vector<AlignmentRecord>* alignment,
                                   const std::string& japanese,
                                   std::vector<GenerationRecord> records,
                                   const std::vector<Token>& sentence,
                                   const EJAnalysisSession& session) {
    const std::u16string source = SentenceTokensText(sentence);
    const auto sourceChars = ByteToCharOffsets(source);
    const auto targetChars = ByteToCharOffsetsOfSjis(japanese);
    // Maps both ends and takes the difference, since the width per character varies. In a text of
    // three double-byte characters, start 2 and length 4 become start 1 and length 2. Offsets past
    // the end are held at the map's last entry.
    auto convert = [](const std::vector<std::uint32_t>& map, std::uint16_t& start,
                      std::uint16_t& length) {
        const std::size_t from = std::min<std::size_t>(start, map.size() - 1);
        const std::size_t to = std::min<std::size_t>(from + length, map.size() - 1);
        start = static_cast<std::uint16_t>(map[from]);
        length = static_cast<std::uint16_t>(map[to] - map[from]);
    };
    for (GenerationRecord& r : records) {
        convert(sourceChars, r.sourceStart, r.sourceLength);
        convert(targetChars, r.targetStart, r.targetLength);
    }
    std::u16string text = FromSjis(japanese);
    // Saved with character offsets and before the source's characters are put back, so a later
    // EmitTokens call can use it directly. The notes are added by FillQueue.
    lastGenerated_ = GeneratedSentence{text, records, {}};
    EmitTokens(result, alignment, text, std::move(records), sentence, &session);
}

std::u16string EtoJTranslator::MarksOnlyKey(const std::vector<Token>& sentence) const {
    // What else goes into the analysis besides the text: marked parts of speech, numbering
    // periods (known by token) and the previous sentence's context.
    if (tokenDetection_ || sentence.size() > kMarksOnlyTokens || !posSettings_.empty()) return {};
    // The context comes first in the key, each 32-bit part as two 16-bit units, so the same marks
    // after a different context get an entry of their own.
    std::u16string key;
    for (std::uint32_t part : learning_) {
        key += static_cast<char16_t>(part >> 16);
        key += static_cast<char16_t>(part & 0xFFFF);
    }
    for (Token t : sentence) {
        if (numberingPeriods_ && numberingPeriods_->count(SerialOf(t))) return {};
        std::u16string_view text;
        if (IsTextTokenKind(KindOf(t)) && store_ && store_->FindView(t, &text)) {
            for (char16_t c : text) {
                const bool alnum = (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') ||
                                   (c >= u'a' && c <= u'z');
                // One letter, digit or character outside printable ASCII rules out the whole
                // sentence.
                if (c < 0x20 || c > 0x7E || alnum) return {};
            }
        } else {
            text = {};
        }
        // The kind is stored plus one so that kind 0 cannot look like the terminating zero. Kind
        // and terminator keep token borders apart: "--" as one token and as two give different
        // keys.
        key += static_cast<char16_t>(KindOf(t) + 1);
        key += text;
        key += u'\0';
    }
    return key;
}

void EtoJTranslator::EmitTokens(std::vector<Token>* result, std::vector<AlignmentRecord>* alignment,
                                const std::u16string& japanese,
                                std::vector<GenerationRecord> records,
                                const std::vector<Token>& sentence,
                                const EJAnalysisSession* session) {
    result->clear();
    alignment->clear();
    // The walk below moves only forward through the text, so the records must be in target order;
    // those with equal starts keep the order they came in.
    std::stable_sort(records.begin(), records.end(),
                     [](const auto& a, const auto& b) { return a.targetStart < b.targetStart; });
    auto emitWord = [&](std::size_t from, std::size_t length) {
        const Token t = counter_->NewToken(kWord);
        const std::u16string_view piece = std::u16string_view(japanese).substr(from, length);
        // Characters are put back per piece, after cutting, so a change of length there cannot
        // upset the offsets of later records.
        store_->Store(t, session ? session->RestoreSourceCharacters(piece) : std::u16string(piece));
        result->push_back(t);
        return t;
    };
    std::size_t pos = 0;
    for (const GenerationRecord& r : records) {
        // With ten characters and records 0 to 4 and 3 to 6, the second is cut to 4 to 6, and the
        // tail 6 to 10 becomes a word without alignment. Text between records is emitted the same
        // way.
        AlignmentRecord a;
        // Records that overlap text already emitted keep only what lies beyond it.
        const std::size_t start =
            std::min<std::size_t>(std::max<std::size_t>(r.targetStart, pos), japanese.size());
        const std::size_t end =
            std::min<std::size_t>(r.targetStart + r.targetLength, japanese.size());
        if (r.targetLength != 0 && end > start) {
            if (pos < start) emitWord(pos, start - pos);
            a.targetTokens.push_back(emitWord(start, end - start));
            pos = end;
        }
        // A record of length zero, or one wholly covered by earlier text, still gets an entry; its
        // target token list is then empty.
        if (alignments_) {
            a.dictionaryId = r.dictionaryId;
            a.targetPartOfSpeech = r.targetPartOfSpeech;
            a.dictionaryWordLength = r.dictionaryWordLength;
            a.sourcePartOfSpeech = r.sourcePartOfSpeech;
            a.fourth = r.fourth;
            a.sourceTokens = SourceTokensInSpan(sentence, r.sourceStart, r.sourceLength);
            alignment->push_back(std::move(a));
        }
    }
    if (pos < japanese.size()) emitWord(pos, japanese.size() - pos);
}

std::u16string EtoJTranslator::SentenceTokensText(const std::vector<Token>& sentence) const {
    std::u16string text;
    for (Token t : sentence) {
        std::u16string_view piece;
        if (IsTextTokenKind(KindOf(t)) && store_->FindView(t, &piece)) text += piece;
    }
    return text;
}

// Returns the token holding the start and those that begin before the end. With lengths 3, 1 and
// 4, start 1 and length 3 give the first two tokens. A zero length still gives the token at the
// start, and a start beyond the text gives none.
std::vector<Token> EtoJTranslator::SourceTokensInSpan(const std::vector<Token>& sentence,
                                                      std::uint32_t start,
                                                      std::uint32_t length) const {
    std::vector<Token> tokens;
    const std::uint32_t end = start + length;
    std::uint32_t at = 0;
    for (Token t : sentence) {
        if (!IsTextTokenKind(KindOf(t))) continue;
        const auto n = static_cast<std::uint32_t>(TextLength(t));
        const bool containsStart = start >= at && start < at + n;
        if (containsStart || (!tokens.empty() && at < end)) tokens.push_back(t);
        at += n;
        if (at >= end && !tokens.empty()) break;
    }
    return tokens;
}

void EtoJTranslator::RecordWordNotes(const std::vector<Token>& sentence) {
    if (wordNotes_) {
        for (const WordNote& note : notes_) {
            std::uint32_t at = 0;
            for (Token t : sentence) {
                if (!IsTextTokenKind(KindOf(t))) continue;
                // A note is attached only where a token begins exactly at its offset; one that
                // falls inside a token is dropped.
                if (at == note.offset) {
                    (*wordNotes_)[SerialOf(t)] = note.text;
                    break;
                }
                at += static_cast<std::uint32_t>(TextLength(t));
            }
        }
    }
    // Emptied even when no map is set, so notes do not pile up from sentence to sentence.
    notes_.clear();
}

// Keyed by the end token, which is the one source token that reaches the output in both the
// translated and the untranslated case.
void EtoJTranslator::StoreAlignment(Token last, std::vector<AlignmentRecord> alignment) {
    if (alignments_) (*alignments_)[SerialOf(last)] = std::move(alignment);
}

void EtoJTranslator::QueueLeadingWhitespace(const std::vector<Token>& sentence) {
    for (Token t : sentence) {
        const unsigned kind = KindOf(t);
        if (kind == kNewline || kind == kSpace || kind == kTab ||
            (kind == kWord && IsBlankToken(t, store_)))
            queue_.push_back(t);
        else
            break;
    }
}

// A blank run is written only when more text follows, so trailing blanks vanish. Two leading
// blanks, "a", three blanks, "b" and a blank give "a b" with a leading count of 2.
std::u16string EtoJTranslator::BuildSentenceText(const std::vector<Token>& sentence,
                                                 std::size_t* leading) const {
    std::u16string text;
    *leading = 0;
    bool blankRun = false;
    for (Token t : sentence) {
        std::u16string_view piece;
        if (!IsTextTokenKind(KindOf(t)) || !store_->FindView(t, &piece)) continue;
        if (IsBlankToken(t, store_)) {
            if (text.empty())
                *leading += piece.size();
            else
                blankRun = true;
            continue;
        }
        if (blankRun) text += u' ';
        blankRun = false;
        text += piece;
    }
    return text;
}

// Looks the sentence up exactly under each permitted kind, then by similarity. Marked parts of
// speech rule a match out, since a stored example could not honour them.
bool EtoJTranslator::TryExampleMatch(std::vector<Token>* result,
                                     std::vector<AlignmentRecord>* alignment,
                                     const std::vector<Token>& sentence) {
    ej::TMASearch& search = ej::TMASearch::Instance();
    if (search.Archives().empty() || !posSettings_.empty() || sentence.empty() ||
        KindOf(sentence.back()) != kEndOfSentence)
        return false;
    std::size_t leading = 0;
    const std::string text = ToSjis(BuildSentenceText(sentence, &leading));

    struct Match {
        std::string target;
        std::uint16_t archive = 0;
        int kind = ej::TMASearch::kNone;
        int similarity = 0;
    };
    std::optional<Match> match;
    // The search object is shared, so its match kind is reset on every way out, exceptions
    // included. The kind must therefore be copied into the match before returning.
    struct ResetMatchKind {
        ej::TMASearch& search;
        ~ResetMatchKind() { search.SetMatchKind(ej::TMASearch::kNone); }
    } resetMatchKind{search};

    search.ClearResults();
    const std::vector<int> kinds = ExampleKindsToTry(settings_.styleCode, search);
    for (int kind : kinds) {
        // Each try gets its own copy of the text and an empty record, so nothing from a failed
        // lookup carries over.
        std::string key = text;
        ej::TBERecord record;
        if (!search.FindExact(key, record, kind, search.useSimilarSearch)) continue;
        const std::string& target = ChooseExampleTarget(record, kind, search.tryOtherKinds);
        if (target.empty() || !record.owner) continue;
        // The target is copied because it refers into a record that ends with this loop pass. A
        // hit under any but the first kind is reported as relaxed, whatever the search itself
        // says.
        match =
            Match{target, record.owner->Number(),
                  kind != kinds.front() ? ej::TMASearch::kRelaxedOrSimilar : search.GetMatchKind(),
                  kExactSimilarity};
        break;
    }
    // Runs only when no exact match gave a usable target, and takes the first result that has both
    // a target and an owner.
    if (!match && search.useSimilarSearch && !HasDoubleByteCharacter(text)) {
        ej::TBERecordArray results;
        if (search.FindSimilarSentences(text, results, kinds.front(), search.minimumSimilarity)) {
            for (const ej::TBERecord& record : results) {
                const std::string& target =
                    ChooseExampleTarget(record, kinds.front(), search.tryOtherKinds);
                if (target.empty() || !record.owner) continue;
                match = Match{target, record.owner->Number(), search.GetMatchKind(),
                              search.BestScore()};
                break;
            }
        }
    }
    if (!match) return false;

    if (exampleMatches_)
        (*exampleMatches_)[SerialOf(sentence.back())] = {match->kind, match->similarity};
    // The example stands for the whole sentence after its leading blanks.
    const std::u16string japanese = FromSjis(match->target);
    std::size_t sentenceLength = 0;
    for (Token t : sentence)
        if (IsTextTokenKind(KindOf(t))) sentenceLength += TextLength(t);
    GenerationRecord record;
    // One record aligns the example with the source: 20 characters with 2 leading blanks give
    // start 2 and length 18. A target beyond 65535 characters is still emitted in full, its excess
    // as an unaligned word.
    record.targetLength = Clamp16(japanese.size());
    record.sourceStart = Clamp16(leading);
    record.sourceLength = Clamp16(sentenceLength - std::min(leading, sentenceLength));
    record.dictionaryId = match->archive;
    record.sourcePartOfSpeech = static_cast<std::uint32_t>(match->similarity);
    EmitTokens(result, alignment, japanese, {record}, sentence);
    return true;
}
