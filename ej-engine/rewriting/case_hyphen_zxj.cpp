#include "ej-engine/rewriting/case_hyphen_zxj.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "ej-engine/base/sjis_text.h"
#include "ej-engine/dictionary/eight_byte_text.h"
#include "ej-engine/rewriting/entry_headword.h"

namespace ej {

namespace {

constexpr std::string_view kHardHyphen = "zxqHYPHEN";

constexpr std::array<std::pair<std::string_view, std::string_view>, 6> kZxjPlaceholders{{
    {"zxjDASH", "--"},
    {"zxjOPENQ", "\""},
    {"zxjCLOSEQ", "\""},
    {"zxjBULLET", "*"},
    {"zxjMINUS", "-"},
    {"zxjPLUS", "+"},
}};

bool IsAsciiLetter(char c) {
    return ej::IsAsciiLower(ej::FoldAsciiLower(static_cast<unsigned char>(c)));
}
bool IsWhiteSpace(char c) { return ej::IsAsciiSpace(static_cast<unsigned char>(c)); }

// Every occurrence of from replaced by to; both forms made here only shorten
// the word, so the result always fits.
void ReplaceAll(RewrittenWord& out, std::string_view text, std::string_view from,
                std::string_view to) {
    out.Clear();
    for (std::size_t start = 0;;) {
        const std::size_t found = text.find(from, start);
        if (found == std::string_view::npos) {
            out.Append(text.substr(start));
            return;
        }
        out.Append(text.substr(start, found - start));
        out.Append(to);
        start = found + from.size();
    }
}

// Whether the text holds either byte (neither 0): most words hold no hyphen and no 'z',
// which every hard hyphen and placeholder begins with, and are told so here
// faster than by searching for each.
bool HoldsEither(std::string_view text, char a, char b) {
    using eight_bytes::HasZeroByte;
    const std::uint64_t as = static_cast<unsigned char>(a) * eight_bytes::kOnes;
    const std::uint64_t bs = static_cast<unsigned char>(b) * eight_bytes::kOnes;
    const auto holds = [&](std::uint64_t bytes) {
        return HasZeroByte(bytes ^ as) || HasZeroByte(bytes ^ bs);
    };
    // The padding of a short load is neither byte.
    return eight_bytes::AnyWindow(text, eight_bytes::kBytes, holds);
}
bool MayHoldHyphen(std::string_view word) { return HoldsEither(word, '-', kHardHyphen.front()); }

void ReplaceHardHyphensInto(RewrittenWord& out, std::string_view word) {
    ReplaceAll(out, word, kHardHyphen, "-");
}

void MapZxjInto(RewrittenWord& out, std::string_view word) {
    out.Assign(word);
    if (word.find("zxj") == std::string_view::npos) return;
    RewrittenWord mapped;
    for (const auto& [placeholder, replacement] : kZxjPlaceholders) {
        ReplaceAll(mapped, out.View(), placeholder, replacement);
        out = mapped;
    }
}

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.front())) text.remove_prefix(1);
    return text;
}
std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsWhiteSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The joined form (separator empty) or the spaced form (a space) of a word
// with hyphens; false when a hyphen does not stand between two letters.
bool JoinAtHyphens(RewrittenWord& out, std::string_view word, std::string_view separator) {
    out.Clear();
    std::size_t hyphen = word.find('-');
    std::size_t segmentStart = 0;
    while (hyphen != std::string_view::npos) {
        const std::size_t next = word.find('-', hyphen + 1);
        RewrittenWord left, right;
        ReplaceHardHyphensInto(left, TrimRight(word.substr(segmentStart, hyphen - segmentStart)));
        const std::size_t rightEnd = next == std::string_view::npos ? word.size() : next;
        ReplaceHardHyphensInto(right, TrimLeft(word.substr(hyphen + 1, rightEnd - hyphen - 1)));
        if (left.Length() == 0 || right.Length() == 0 || !IsAsciiLetter(left.View().back()) ||
            !IsAsciiLetter(right.View().front())) {
            return false;
        }
        if (out.Length() == 0) out = left;
        if (!out.Append(separator) || !out.Append(right.View())) return false;
        segmentStart = hyphen + 1;
        hyphen = next;
    }
    return true;
}

}  // namespace

bool HeadwordMatchesCase(std::string_view word, std::string_view headword) {
    if (word.size() != headword.size()) return false;
    // Most headwords found are the word as written: equal ASCII eight bytes
    // at a time, in which no two-byte character starts.
    std::size_t i = 0;
    for (; i + eight_bytes::kBytes <= word.size(); i += eight_bytes::kBytes) {
        const std::uint64_t w = eight_bytes::Load(word.data() + i);
        if (w != eight_bytes::Load(headword.data() + i) || !eight_bytes::AllAscii(w)) break;
    }
    for (; i < word.size(); ++i) {
        const auto w = static_cast<unsigned char>(word[i]);
        const auto h = static_cast<unsigned char>(headword[i]);
        if (w == h) {
            // A two-byte character matches as a whole: its second byte exactly,
            // never as a letter of another case.
            if (ej::IsSJISLeadByte(w) && ++i < word.size() && word[i] != headword[i]) return false;
            continue;
        }
        if (w >= 'A' && w <= 'Z' && h == w + ('a' - 'A')) continue;
        return false;
    }
    return true;
}

std::string ReplaceHardHyphens(std::string_view word) {
    RewrittenWord out;
    ReplaceHardHyphensInto(out, word.substr(0, kMaxRewrittenWordLength));
    return std::string(out.View());
}

std::string MapZxjPlaceholders(std::string_view word) {
    RewrittenWord out;
    MapZxjInto(out, word.substr(0, kMaxRewrittenWordLength));
    return std::string(out.View());
}

void CaseMatchingAcceptor_EX_RewriterRuleSetRep::First(RuleCursor& cursor, std::string_view word,
                                                       MaybeAnyLongerCallback*) const {
    cursor.word.Assign(word);
}

void CaseMatchingAcceptor_EX_RewriterRuleSetRep::Next(RuleCursor& cursor, std::string_view) const {
    cursor.done = true;
}

bool CaseMatchingAcceptor_EX_RewriterRuleSetRep::Accept(const RuleCursor& cursor, std::string_view,
                                                        Entry_EX& entry, AcceptContext&) const {
    return HeadwordMatchesCase(cursor.word.View(), EntryHeadword(*entry.rep()).View());
}

// Steps: 0 the word, 1 joined, 2 spaced.
void HyphenRewriter_EX_RewriterRuleSetRep::First(RuleCursor& cursor, std::string_view word,
                                                 MaybeAnyLongerCallback* callback) const {
    if (!MayHoldHyphen(word)) {
        cursor.word.Assign(word);
        cursor.step = 2;  // the word is the only result
        return;
    }
    ReplaceHardHyphensInto(cursor.word, word);
    cursor.step = 0;
    const std::size_t hyphen = word.find('-');
    if (hyphen != std::string_view::npos && hyphen + 1 == word.size() && callback)
        callback->MaybeAnyLonger();
}

void HyphenRewriter_EX_RewriterRuleSetRep::Next(RuleCursor& cursor, std::string_view word) const {
    if (cursor.step >= 2 || word.find('-') == std::string_view::npos ||
        !JoinAtHyphens(cursor.word, word, cursor.step == 0 ? "" : " ")) {
        cursor.done = true;
        return;
    }
    ++cursor.step;
}

std::size_t HyphenRewriter_EX_RewriterRuleSetRep::KeptBeginning(std::string_view word,
                                                                std::size_t laterEnd) const {
    if (MayHoldHyphen(word) && (word.find('-') != std::string_view::npos ||
                                word.find(kHardHyphen) != std::string_view::npos))
        return 0;
    // Without hyphens the word is the only result.
    return KeptThrough(word.size(), word.size(), laterEnd);
}

void ZXJRewriter_EX_RewriterRuleSetRep::First(RuleCursor& cursor, std::string_view word,
                                              MaybeAnyLongerCallback*) const {
    MapZxjInto(cursor.word, word);
}

void ZXJRewriter_EX_RewriterRuleSetRep::Next(RuleCursor& cursor, std::string_view) const {
    cursor.done = true;
}

RuleSet<Entry_EX> MakeCaseMatchingRuleSet() {
    return RuleSet<Entry_EX>(std::make_unique<CaseMatchingAcceptor_EX_RewriterRuleSetRep>());
}
RuleSet<Entry_EX> MakeHyphenRuleSet() {
    return RuleSet<Entry_EX>(std::make_unique<HyphenRewriter_EX_RewriterRuleSetRep>());
}
RuleSet<Entry_EX> MakeZxjRuleSet() {
    return RuleSet<Entry_EX>(std::make_unique<ZXJRewriter_EX_RewriterRuleSetRep>());
}

}  // namespace ej
