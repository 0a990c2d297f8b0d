/*
 * Turns the caller's bytes into one analysed sentence per call. morph_driver runs the loop:
 * read_input_char decodes a character, store_input_char puts it in the shared text buffer and says
 * whether the sentence ended, and then the surface changes, the label marking and the analysis run
 * on the finished buffer in that order. Decoding mode, tag depths and a pushed-back byte live in
 * the reader between calls, so a sentence can start where the last one stopped. In cut mode
 * nothing is read and a prefix of the buffer already there is analysed.
 */
#include "je-engine/translation/sentence_reader.h"

#include <algorithm>
#include <array>

#include "je-engine/base/char_codes.h"
#include "je-engine/base/engine_modes.h"
#include "je-engine/rules/property_area.h"

namespace je {

namespace {

constexpr int kEscape = 0x1B;
constexpr std::uint16_t kIdeographicSpace = 0xA1A1;
constexpr std::uint16_t kFullStop = 0xA1A3;          // 。
constexpr std::uint16_t kIdeographicComma = 0xA1A2;  // 、
constexpr std::uint16_t kQuestion = 0xA1A9;          // ？
constexpr std::uint16_t kExclamation = 0xA1AA;       // ！
constexpr std::uint16_t kCloseLenticular = 0xA1DB;   // 】
constexpr std::uint16_t kMinusSign = 0xA1DD;         // −
constexpr std::uint16_t kHorizontalBar = 0xA1BD;     // ―
constexpr std::uint16_t kLongMark = 0xA1BC;          // ー

// The caller's tag markers of each code set, in the order of their control
// characters 1 to 6.
constexpr std::array<std::array<std::uint16_t, 6>, 2> kTagMarkers = {{
    {0xA2F4, 0xA2F6, 0xA2E7, 0xA2E8, 0xA2F7, 0xA2F8},  // ♯ ♪ ∝ ∵ † ‡
    {0xA2B2, 0xA2B3, 0xA2B0, 0xA2B1, 0xA2B4, 0xA2B5},
}};
// Line markers are dropped at the start of a line. Further on they end the sentence, but only when
// the analysis flags are 0.
constexpr std::array<std::uint16_t, 4> kLineMarkers0 = {0xADA3, 0xA2F9, 0xA2FA, 0xADA4};
constexpr std::array<std::uint16_t, 2> kLineMarkers1 = {0xA2B6, 0xA2B7};

// A byte that cannot be the second byte of a character: the reader takes it
// up again as a character of its own.
bool BreaksCharacter(int byte, bool twoByte) {
    // In two-byte mode a second byte below 0x80 is normal, so only outside it does such a byte
    // break the character. There 0xA4 followed by "A" gives a blank and then the "A" on its own.
    return byte == kInputEnd || byte == 0xFF || byte == '\r' || byte == '\n' || byte == 0 ||
           byte == kEscape || (!twoByte && byte < 0x80);
}

// The analysis reads a control character as a marker word: a lead byte
// below 0xA0 with the top bit set, a second byte of row 1.
void AppendForAnalysis(std::string& euc, std::uint16_t ch) {
    // Control character 1 becomes the bytes 0x81 0xA1. Each character thus takes two bytes, which
    // keeps the flags of analyze_sentence, one per character, in step with the text.
    if (IsControlChar(ch)) {
        euc += static_cast<char>(0x80 | ch);
        euc += static_cast<char>(0xA1);
        return;
    }
    euc += static_cast<char>(ch >> 8);
    euc += static_cast<char>(ch & 0xFF);
}

bool IsFullwidthAlnum(std::uint16_t ch) {
    return (ch >= 0xA3B0 && ch <= 0xA3B9) || (ch >= 0xA3C1 && ch <= 0xA3DA) ||
           (ch >= 0xA3E1 && ch <= 0xA3FA);
}

// A control character has a zero high byte and fails this test, so a sentence with a tag in it is
// never taken whole as a heading.
bool IsHeadingChar(std::uint16_t ch) {
    const int lead = ch >> 8;
    return IsFullwidthAlnum(ch) || lead == 0xA1 || lead == 0xA2;
}

// Separators that end a leading label: ． ） ： 、 ， ］ 〕 】 ・
bool IsLabelSeparator(std::uint16_t ch) {
    constexpr std::array<std::uint16_t, 9> kSeparators = {0xA1A5, 0xA1CB, 0xA1A7, 0xA1A2, 0xA1A4,
                                                          0xA1CF, 0xA1CD, 0xA1DB, 0xA1A6};
    return std::find(kSeparators.begin(), kSeparators.end(), ch) != kSeparators.end();
}

}  // namespace

// The analyser, dictionaries, surface, state and surface changes are held by reference and must
// outlive the reader; the input function is the reader's own.
SentenceReader::SentenceReader(MorphAnalyzer& analyzer, const TranslationDictionaries& dictionaries,
                               LogicalSurfaceBuffer& surface, BconState& state,
                               InputByteReader input, const JapaneseSurfaceChanges& surfaceChanges)
    : analyzer_(analyzer),
      dictionaries_(dictionaries),
      lookup_(dictionaries),
      surface_(surface),
      state_(state),
      input_(std::move(input)),
      surfaceChanges_(surfaceChanges),
      results_(kMaxLookupHits + 1) {}

int SentenceReader::NextByte() {
    // There is room for one pushed-back byte, and -1 means none. Whoever pushes a byte back also
    // takes it off bytesRead_, so counting it again here keeps the offsets right. The end of input
    // can be pushed back too, as 0x100.
    if (pushedBack_ >= 0) {
        const int byte = pushedBack_;
        pushedBack_ = -1;
        ++bytesRead_;
        return byte;
    }
    const int byte = surface_.pysurface_charget(input_);
    if (byte >= 0) ++bytesRead_;
    return byte > 0xFF ? kInputEnd : byte;
}

int SentenceReader::read_input_char(std::uint16_t& ch, int& kind) {
    kind = 0;
    for (;;) {
        if (inputEnded_) return -1;
        // Taken anew on each turn of the loop, so the offset of a character is that of its own
        // first byte and not of an escape sequence or line feed before it.
        const std::int32_t at = bytesRead_;
        const int byte = NextByte();
        if (byte < 0) return -2;
        if (byte == kInputEnd) {
            inputEnded_ = true;
            return -1;
        }
        if (byte == '\r') return -1;
        // Only the carriage return ends a line. A line feed is passed over, so CR LF makes one
        // line end.
        if (byte == '\n' || byte == 0) continue;
        if (byte == kEscape) {
            const int letter = NextByte();
            if (letter < 0) return -2;
            if (letter < 0x20 || letter > 0x7E) {
                // ESC alone: what follows is read as it comes.
                pushedBack_ = letter;
                --bytesRead_;
                continue;
            }
            int skip = 0;
            if (letter == '$')
                twoByte_ = true;
            else if (letter == '+')
                twoByte_ = false;
            else if (letter == '[')
                skip = 4;
            else if (letter == 'W' || letter == 'Y')
                skip = 2;
            // Any other letter, listed or not, is passed over and the text read on.
            for (; skip > 0; --skip) {
                const int skipped = NextByte();
                if (skipped < 0) return -2;
                // An end of line or of input inside the skipped bytes is put back, so a cut-off
                // sequence cannot swallow the end that follows it.
                if (skipped == kInputEnd || skipped == '\r') {
                    pushedBack_ = skipped;
                    --bytesRead_;
                    break;
                }
            }
            continue;
        }
        offset_ = at;
        // Outside two-byte mode an ASCII byte is a whole character and is widened, so the rest of
        // the reader sees two-byte characters only. Kind 64 marks these; the others have kind 0.
        if (!twoByte_ && byte < 0x80) {
            Byte wide[2];
            ascii_char_to_fullwidth(static_cast<Byte>(byte), wide);
            ch = static_cast<std::uint16_t>(wide[0] << 8 | wide[1]);
            kind = 64;
            return 0;
        }
        const int second = NextByte();
        if (second < 0) return -2;
        // The lone first byte becomes a blank and the second is read again, so a line end, an
        // escape or an ASCII letter after a broken character is not lost.
        if (BreaksCharacter(second, twoByte_)) {
            pushedBack_ = second;
            --bytesRead_;
            ch = kIdeographicSpace;
            return 0;
        }
        // These lead bytes start no character: both bytes are used up and one blank stands for
        // them.
        if ((byte >= 0x80 && byte <= 0xA0) || byte == 0xFF) {
            ch = kIdeographicSpace;
            return 0;
        }
        // Setting both top bits brings seven-bit pairs and EUC-JP to the same code: 0x24 0x22 in
        // two-byte mode and 0xA4 0xA2 both give 0xA4A2.
        ch = static_cast<std::uint16_t>((byte | 0x80) << 8 | (second | 0x80));
        return 0;
    }
}

bool SentenceReader::IsLineMarker(std::uint16_t ch) const {
    if (get_control_char_code() == 1)
        return std::find(kLineMarkers1.begin(), kLineMarkers1.end(), ch) != kLineMarkers1.end();
    return std::find(kLineMarkers0.begin(), kLineMarkers0.end(), ch) != kLineMarkers0.end();
}

std::uint16_t SentenceReader::ControlOf(std::uint16_t ch) const {
    // The control character code indexes the table and must be 0 or 1. In set 0 the marker 0xA2E7
    // is third and becomes control 3; CallerFormOf turns 3 back into 0xA2E7.
    const auto& markers = kTagMarkers[static_cast<std::size_t>(get_control_char_code())];
    const auto found = std::find(markers.begin(), markers.end(), ch);
    return found == markers.end() ? 0 : static_cast<std::uint16_t>(found - markers.begin() + 1);
}

std::uint16_t SentenceReader::CallerFormOf(std::uint16_t control) const {
    // The control must be 1 to 6, since 0 would index before the row.
    return kTagMarkers[static_cast<std::size_t>(get_control_char_code())]
                      [static_cast<std::size_t>(control - 1)];
}

bool SentenceReader::IsSentenceEnd(std::uint16_t ch) const {
    return ch == kFullStop || (commaEnds_ && ch == kIdeographicComma);
}

int SentenceReader::store_input_char(std::uint16_t ch, std::int32_t offset) {
    // lineStart_ stays set until a character is stored, so a whole run of leading blanks and
    // markers is dropped.
    if (lineStart_ && (ch == kIdeographicSpace || IsLineMarker(ch))) return 0;
    if (analysisFlags_ == 0 && IsLineMarker(ch)) return 1;
    const std::uint16_t control = ControlOf(ch);
    // Two depths are kept: bracketDepth_ counts every kind of span and holds back the sentence
    // end, while spanDepth_ counts only untranslated spans and sets the attribute.
    if (OpensSpan(control)) {
        ++bracketDepth_;
        if (control == kControlOpenUntranslated) ++spanDepth_;
    }
    // The span's markers belong to it: they are kept out of the translation too.
    const std::uint16_t attr = spanDepth_ > 0 ? kAttrUntranslated : 0;
    // Closing comes after the attribute is taken, so the closing marker still counts as inside. A
    // closing marker with no opening one leaves the depths at 0.
    if (ClosesSpan(control)) {
        if (bracketDepth_ > 0) --bracketDepth_;
        if (control == kControlCloseUntranslated && spanDepth_ > 0) --spanDepth_;
    }
    lineStart_ = false;
    BconText& text = state_.text;
    const auto at = static_cast<std::size_t>(stored_);
    const std::uint16_t before = stored_ > 0 ? text.chars[at - 1] : 0;
    text.chars[at] = control != 0 ? control : ch;
    text.attrs[at] = attr;
    text.offsets[at] = offset;
    ++stored_;
    // The surface holds the bytes read since the sentence began.
    surface_.pysurface_set_element(stored_ - 1, offset - surfaceBase_,
                                   bytesRead_ - 1 - surfaceBase_);
    // A full stop inside a tag span does not end the sentence, nor does any of these tests when
    // the analysis flags are not 0.
    if (analysisFlags_ == 0 && bracketDepth_ == 0) {
        if (IsSentenceEnd(ch)) return 1;
        if (stored_ > 1 && ch == kIdeographicSpace &&
            (before == kQuestion || before == kExclamation)) {
            // The blank that ends the sentence is not part of it.
            --stored_;
            text.chars[at] = 0;
            text.attrs[at] = 0;
            text.offsets[at] = 0;
            return 1;
        }
        if (stored_ > 1 && ch == kCloseLenticular && state_.patent) return 1;
        // The delimiter is optional: a null pointer or a zero value means there is none.
        if (state_.delimiter && *state_.delimiter != 0 && ch == *state_.delimiter) return 1;
    }
    // Tested last, so a sentence whose end mark is the character that reaches the limit counts as
    // ended and is still analysed.
    if (stored_ >= BconText::kReaderLimit) return -1;
    return 0;
}

void SentenceReader::ApplySurfaceChanges(int length) {
    if (!surfaceChanges_.ChouonEnabled() && !surfaceChanges_.BunritangoEnabled()) return;
    BconText& text = state_.text;
    std::string euc;
    for (int i = 0; i < length; ++i) {
        const std::uint16_t ch = text.chars[static_cast<std::size_t>(i)];
        // Control characters go in as one byte here, unlike in AppendForAnalysis, and the loop
        // that reads the result back relies on the clear top bit to tell them from two-byte
        // characters.
        if (IsControlChar(ch)) {
            euc += static_cast<char>(ch);
        } else {
            euc += static_cast<char>(ch >> 8);
            euc += static_cast<char>(ch & 0xFF);
        }
    }
    // A zero result leaves the buffer as it is.
    if (surfaceChanges_.jp_surface_change(euc) == 0) return;
    // The changes turn a dash into the long mark and take blanks out: the
    // characters that stay keep their attributes and offsets.
    BconText changed;
    int out = 0;
    std::size_t at = 0;
    // Old characters are walked against the changed text. If カ, a minus sign and a blank become
    // カー, the minus sign matches the long mark and takes its place with the old offset, and the
    // blank matches nothing and is left out.
    for (int i = 0; i < length && at < euc.size(); ++i) {
        const std::uint16_t old = text.chars[static_cast<std::size_t>(i)];
        std::uint16_t now = static_cast<std::uint8_t>(euc[at]);
        const bool single = (now & 0x80) == 0;
        if (!single)
            now = static_cast<std::uint16_t>(now << 8 | static_cast<std::uint8_t>(euc[at + 1]));
        // A dash must match the long mark it became. Otherwise it would be skipped like a blank,
        // the position in the changed text would stand still, and the characters after it would be
        // lost.
        const bool same =
            now == old || (now == kLongMark && (old == kMinusSign || old == kHorizontalBar));
        if (!same) continue;  // a blank taken out
        changed.chars[static_cast<std::size_t>(out)] = now;
        changed.attrs[static_cast<std::size_t>(out)] = text.attrs[static_cast<std::size_t>(i)];
        changed.offsets[static_cast<std::size_t>(out)] = text.offsets[static_cast<std::size_t>(i)];
        ++out;
        at += single ? 1 : 2;
    }
    text = changed;
    // Both lengths must follow the shorter text, because the driver analyses stored_ characters.
    stored_ = out;
    state_.sentenceLength = out;
}

int SentenceReader::LabelLength(int length) const {
    const BconText& text = state_.text;
    // Reading past the end gives 0, which is neither a letter nor a separator, so the steps below
    // need no bounds checks.
    const auto ch = [&](int i) { return i < length ? text.chars[static_cast<std::size_t>(i)] : 0; };
    constexpr int kLongestLabel = 4;
    int i = 0;
    if (IsFullwidthAlnum(ch(0))) {
        while (i < kLongestLabel && IsFullwidthAlnum(ch(i))) ++i;
    } else if ((ch(0) >> 8) == 0xA4 || (ch(0) >> 8) == 0xA5) {
        i = 1;  // a kana list mark: "ア．", "い）"
    }
    if (i == 0 || !IsLabelSeparator(ch(i))) return 0;
    ++i;
    if (ch(i) == kIdeographicSpace) ++i;
    // A label with nothing after it is no label.
    return i < length ? i : 0;
}

bool SentenceReader::TextAfterIsWord(int from, int length) {
    constexpr int kLongestWord = 20;
    std::string euc;
    for (int i = from; i < length && i < from + kLongestWord; ++i) {
        const std::uint16_t ch = state_.text.chars[static_cast<std::size_t>(i)];
        // The lookup text stops at a tag, so the marker bytes of a control character do not reach
        // the dictionaries.
        if (IsControlChar(ch)) break;
        AppendForAnalysis(euc, ch);
    }
    if (euc.empty()) return false;
    // Every open dictionary, as the analysis searches them.
    const std::uint8_t open = dictionaries_.State();
    std::uint32_t kinds =
        0xFFFFFF00u | DictionaryLookup::kFunctionWords | DictionaryLookup::kCommon;
    if (!(open & TranslationDictionaries::kStateNoTechnical)) kinds |= DictionaryLookup::kTechnical;
    if (!(open & TranslationDictionaries::kStateNoUser)) kinds |= DictionaryLookup::kUser;
    // One hit is enough; which word it is does not matter.
    return lookup_.multidic_search(kinds, euc, true, results_.data(), 1) > 0;
}

void SentenceReader::mark_leading_label() {
    BconText& text = state_.text;
    const int length = text.Length();
    if (length == 0) return;
    // ASCII input was widened when read, so a line of plain letters such as "ABC" also counts as a
    // heading and is kept out of the translation.
    if (std::all_of(text.chars.begin(), text.chars.begin() + length, IsHeadingChar)) {
        for (int i = 0; i < length; ++i)
            text.attrs[static_cast<std::size_t>(i)] |= kAttrUntranslated | kAttrLabel;
        return;
    }
    const int label = LabelLength(length);
    if (label == 0 || !TextAfterIsWord(label, length)) return;
    for (int i = 0; i < label; ++i) {
        auto& attr = text.attrs[static_cast<std::size_t>(i)];
        // The attributes are added to those the tag spans set. The label's letters are only marked
        // as a label; its blank is also kept out of the translation.
        attr |= kAttrLabel;
        if (text.chars[static_cast<std::size_t>(i)] == kIdeographicSpace) attr |= kAttrUntranslated;
    }
}

void SentenceReader::BuildNumberedText(int length) {
    numbered_.clear();
    for (int i = 0; i < length; ++i) {
        std::uint16_t ch = state_.text.chars[static_cast<std::size_t>(i)];
        // Tags go back to the caller's markers, so a first character あ (0xA4A2) is written as 01
        // A4 A2, and a tag is shown as it came in.
        if (IsControlChar(ch)) ch = CallerFormOf(ch);
        numbered_ += static_cast<char>(i + 1);
        numbered_ += static_cast<char>(ch >> 8);
        numbered_ += static_cast<char>(ch & 0xFF);
    }
    numbered_ += static_cast<char>(0xFF);
}

std::int16_t SentenceReader::analyze_sentence(int length, bool temporaryEnd) {
    analyzer_.ResetProperties();
    const BconText& text = state_.text;
    std::string euc;
    std::vector<std::uint16_t> flags;
    for (int i = 0; i < length; ++i) {
        AppendForAnalysis(euc, text.chars[static_cast<std::size_t>(i)]);
        flags.push_back(text.attrs[static_cast<std::size_t>(i)]);
    }
    // The delimiter is added for the analysis only: it is not in the buffer or in the numbered
    // text, and kAttrCutEnd tells it from a delimiter the caller wrote.
    if (temporaryEnd && state_.delimiter && *state_.delimiter != 0) {
        AppendForAnalysis(euc, *state_.delimiter);
        flags.push_back(kAttrCutEnd);
    }
    BuildNumberedText(length);
    suggestedCut_ = 0;
    // Cleared before anything can fail, so an early return does not pass off the lattice of an
    // earlier sentence as this one's.
    analysed_ = false;
    if (euc.empty() || !analyzer_.SetSentence(euc)) return -1;
    analyzer_.Sentence().sentence_char_flags = std::move(flags);
    // Flag 0x01 adds the bit 0x2000 and flag 0x02 adds 0x80, which neither base value has; both
    // together give 0x3FFF.
    std::uint16_t mode = (analysisFlags_ & 0x01) != 0 ? 0x3F7F : 0x1F7F;
    if ((analysisFlags_ & 0x02) != 0) mode |= 0x80;
    const std::int16_t result = analyzer_.morph_analyze(0, mode);
    analysed_ = true;
    // The raw result is kept because the return value folds it: apart from 0 and -2, each result
    // comes back as -1.
    suggestedCut_ = result;
    if (result == 0) return 0;
    return result == -2 ? -2 : -1;
}

std::int16_t SentenceReader::morph_driver(std::uint8_t flags, std::uint8_t argument) {
    // Tested before the new-input bits, so a cut neither resets the reader nor clears the buffer.
    // commaEnds_ still holds what the last reading call set.
    if ((flags & kReadCutMode) != 0) {
        const int length = state_.text.Length();
        int end = state_.requestedCut;
        bool temporaryEnd = end > 0;
        if (end > 0) {
            end = std::min(end, length);
        } else {
            end = length;
            // The end mark belongs to the prefix: in "Ａ。Ｂ" the full stop is seen at p = 2, and two
            // characters are analysed.
            for (int p = 1; p < length && p < BconText::kReaderLimit; ++p) {
                const std::uint16_t before = state_.text.chars[static_cast<std::size_t>(p - 1)];
                if (IsSentenceEnd(before) ||
                    (state_.delimiter && *state_.delimiter != 0 && before == *state_.delimiter)) {
                    end = p;
                    break;
                }
            }
        }
        // The sentence length changes only after a successful analysis.
        if (analyze_sentence(end, temporaryEnd) != 0) return -1;
        state_.sentenceLength = end;
        return 0;
    }
    if ((flags & kReadNewInput) != 0) {
        // The argument counts only when a new text starts. Later calls keep the flags, the
        // decoding mode and the open spans, so a span may run over several sentences.
        analysisFlags_ = argument;
        twoByte_ = false;
        bracketDepth_ = 0;
        spanDepth_ = 0;
        lineStart_ = true;
        inputEnded_ = false;
        pushedBack_ = -1;
        bytesRead_ = 0;
    }
    commaEnds_ = (flags & kReadCommaEnds) != 0;
    state_.text.Clear();
    stored_ = 0;
    analysed_ = false;
    // A pushed-back byte is not in bytesRead_ at this point, so it belongs to the new sentence.
    surfaceBase_ = bytesRead_;
    bool limit = false;
    for (;;) {
        std::uint16_t ch = 0;
        int kind = 0;
        const int read = read_input_char(ch, kind);
        if (read == -2) return -2;
        if (read == -1) {
            // Text before the end of input is still returned as a sentence. The next call finds
            // inputEnded_ set, stores nothing and returns 1.
            if (inputEnded_) {
                if (stored_ == 0) return 1;
                break;
            }
            lineStart_ = true;
            // Empty lines are passed over and do not come back as empty sentences.
            if (stored_ == 0) continue;
            break;
        }
        const int stored = store_input_char(ch, offset_);
        if (stored == -1) {
            limit = true;
            break;
        }
        // A line marker can report an end before anything is stored, for instance right after a
        // full stop; reading then goes on.
        if (stored == 1 && stored_ > 0) break;
    }
    state_.sentenceLength = stored_;
    // The surface changes must come before the label marking, since they move characters and the
    // label is found and marked by position.
    ApplySurfaceChanges(stored_);
    mark_leading_label();
    // A sentence the limit ended is not analysed: the cutter splits it.
    if (limit) return -1;
    return analyze_sentence(stored_) == 0 ? 0 : -1;
}

}  // namespace je
